/*
 * Checks the icon set from two sides: the path data each icon carries, and the pixels it leaves
 * when painted. A table of expected piece classes drives a data test that rebuilds the same text
 * from the real pieces, while other tests paint into transparent images and measure alpha. The
 * lazy-reading test depends on state shared by the whole process, whether an icon's pieces have
 * been read yet, so it must run before the tests that paint the full list. Qt Test runs slots in
 * declaration order, which makes the position of that slot part of its logic.
 */
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Icono.h"
#include "SistemaDeDiseno/RutaSVG.h"
#include "SistemaDeDiseno/RutasDeIconos.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

// The pieces of each icon: F filled (non-zero), E filled (even-odd), S<w> outlined.
const std::vector<std::pair<const char*, const char*>> piezas{
    {"mic", "S1.5 S1.5 S1.5"}, {"spk", "E"}, {"hp", "E"}, {"lap", "E F"}, {"mon", "E"}, {"chev", "S1.5"},
    {"check", "F"}, {"x", "F"}, {"plus", "F"}, {"gear", "E E"}, {"vol", "E"}, {"mute", "S1.5"},
    {"clock", "F E"}, {"power", "F F"}, {"shield", "F E"}, {"lock", "E"}, {"key", "E E"}, {"info", "F F E"},
    {"sliders", "E F F E"}, {"grid", "E E E E"}, {"play", "E"}, {"undo", "E"},
    {"kbd", "F F F F F F F F F F E"}, {"wifi", "F F F F"}, {"batt", "S1.5 S1.5"}, {"search", "E"},
    {"import", "F F"}, {"sun", "E"}, {"moon", "E"}, {"dots", "F F F"}, {"edit", "S1.5 S1.5 S1.5"},
    {"copy", "E"}, {"export", "F F"}, {"trash", "E"}, {"chevr", "S1.5"}, {"bars", "F F F F F"},
    {"curve", "F E"}, {"chevl", "S1.5"}, {"settings2", "E E"}, {"contraer", "F F"}, {"expandir", "F F"},
    {"pin", "E"}, {"cursor", "E"}, {"mano", "S1.5 S1.5 S1.5 S1.5"}, {"pluma", "E"}, {"ventana", "F F F E"},
    {"regla", "E"}, {"diana", "F E"}, {"onda", "F"}, {"caja", "E"}, {"capas", "E"}, {"cuadros", "E"},
    {"marco", "S1.5 S1.5"}, {"minus", "F"}, {"lupamas", "E"}, {"lupamenos", "E"}, {"menoscirculo", "F E"},
    {"mascirculo", "F E"}, {"plumilla", "S1.5 S1.5 S1.5 S1.5 S1.5 S1.5 S1.5 S1.5"},
    {"plumamas", "S1.5 S1.5 S1.5 S1.5 S1.5 S1.5 S1.5"}, {"plumamenos", "S1.5 S1.5 S1.5 S1.5 S1.5 S1.5"},
    {"texto", "F"}, {"recibo", "F F F E"}, {"casa", "F E"}, {"trazo", "E E"}, {"pincel", "S1.5 S1.5 S1.5"},
    {"quilvano", "F"}, {"panelmuro", "S2 S1.5 S1.5 S1.5 S1.5 S1.5"}, {"trampaesquina", "S2 S1.5 S1.5 S1.5"},
    {"difusorqrd", "S2 S1.5"}, {"cobertura", "S1.2 S3.5 S3.5 S3.5"},
};

// Turns one piece into the notation of the table above, so the two can be compared as plain text.
// QString::number drops trailing zeros: a width of 1.5 gives "S1.5" and 2.0 gives "S2", which is
// how the table must spell them.
QString clase(const TrazoDeIcono& t)
{
    // The even-odd flag is looked at for filled pieces alone, so an outlined piece that carries it
    // would go unseen here; trazos() checks that case separately.
    if (t.relleno)
        return t.parImpar ? QStringLiteral("E") : QStringLiteral("F");
    return QStringLiteral("S") + QString::number(t.grosor);
}

} // namespace

class IconosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Drawing an icon reads its own pieces and no other icon's: the first frame shows a
    // handful of the icons. First here, before the tests below draw every icon.
    void dibujarUnIconoLeeSoloEse()
    {
        std::vector<Icono> sinLeer;
        for (const Icono icono : Icono::todos())
            if (!piezasLeidas(icono))
                sinLeer.push_back(icono);
        // Two unread icons are the minimum: the front one is drawn and the back one must still be
        // unread for the second half. With one, front and back would be the same icon and the loop
        // below would check nothing.
        QVERIFY2(sinLeer.size() >= 2, "every icon was read before this test");
        const Icono dibujado = sinLeer.front();
        QImage lienzo(24, 24, QImage::Format_ARGB32_Premultiplied);
        // QImage leaves its pixels uninitialised, so they are cleared before painting.
        lienzo.fill(Qt::transparent);
        {
            QPainter pintor(&lienzo);
            EqIcono{dibujado, 24}.dibujar(pintor, QPointF(0, 0), Qt::black);
        }
        QVERIFY(piezasLeidas(dibujado));
        // Starts at 1 because index 0 is the icon just drawn.
        for (size_t i = 1; i < sinLeer.size(); ++i)
            QVERIFY2(!piezasLeidas(sinLeer[i]), qPrintable(sinLeer[i].nombre()));
        // Read late, an icon's pieces are those its path data gives.
        const Icono otro = sinLeer.back();
        // This local hides the table of the same name. Asking for the pieces is what reads this
        // icon, and the result is checked against paths parsed afresh from the text of trazos().
        const std::vector<PiezaDeIcono>& piezas = piezasDe(otro);
        const std::vector<TrazoDeIcono> trazos = otro.trazos();
        // The sizes are compared first because QCOMPARE leaves the function on a mismatch, so the
        // loop never indexes trazos past its end.
        QCOMPARE(piezas.size(), trazos.size());
        for (size_t i = 0; i < piezas.size(); ++i) {
            QCOMPARE(piezas[i].trazo, trazos[i]);
            // Flattening both paths to polygons compares their geometry; the fill rule is not part
            // of a polygon, hence the separate check after it.
            QCOMPARE(piezas[i].ruta.toFillPolygon(), RutaSVG::path(trazos[i].d).toFillPolygon());
            QCOMPARE(piezas[i].ruta.fillRule(), trazos[i].parImpar ? Qt::OddEvenFill : Qt::WindingFill);
        }
    }

    // Ties the table to the icon list by size and by order. Both sizes are checked before the loop
    // indexes the two lists with the same i, so an icon added to one side must be added at the
    // same place in the other.
    void lista()
    {
        QCOMPARE(int(Icono::todos().size()), Icono::cuantos);
        QCOMPARE(int(piezas.size()), Icono::cuantos);
        for (int i = 0; i < Icono::cuantos; ++i)
            QCOMPARE(Icono::todos()[i].nombre(), QString::fromLatin1(piezas[i].first));
        // The text name and the C++ name differ here: "import" is the name that is found, and
        // "importar" finds nothing. "export" maps to export_ because export is a C++ keyword, and
        // "Mic" fails because the lookup is case-sensitive.
        QCOMPARE(Icono::deTexto(QStringLiteral("import")), std::optional<Icono>(Icono::importar));
        QCOMPARE(Icono::deTexto(QStringLiteral("importar")), std::nullopt);
        QCOMPARE(Icono::deTexto(QStringLiteral("export")), std::optional<Icono>(Icono::export_));
        QCOMPARE(Icono::deTexto(QStringLiteral("Mic")), std::nullopt);
    }

    void trazos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("clases");
        // The icon's name serves both as the row's tag and as its first column, so a failure names
        // the icon.
        for (const auto& [nombre, clases] : piezas)
            QTest::newRow(nombre) << QString::fromLatin1(nombre) << QString::fromLatin1(clases);
    }
    void trazos()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, clases);
        const std::optional<Icono> icono = Icono::deTexto(nombre);
        QVERIFY(icono);
        const std::vector<TrazoDeIcono> trazos = icono->trazos();
        QStringList vistas;
        // Allows absolute M, L, C and Z with plain numbers. Relative commands, arcs, commas and
        // exponents such as 1e-3 all fail it. Being static, the expression is built once for all
        // rows.
        static const QRegularExpression soloMLCZ(QStringLiteral("^[MLCZ0-9 .\\-]+$"));
        // A point followed by four digits anywhere in the text: 1.234 passes and 1.2345 does not.
        static const QRegularExpression muchosDecimales(QStringLiteral("\\.\\d{4}"));
        for (const TrazoDeIcono& t : trazos) {
            vistas << clase(t);
            QVERIFY2(soloMLCZ.match(t.d).hasMatch(), qPrintable(t.d));
            QVERIFY2(!muchosDecimales.match(t.d).hasMatch(), qPrintable(t.d));
            if (t.relleno) {
                QCOMPARE(t.remate, Qt::FlatCap);
                QCOMPARE(t.union_, Qt::MiterJoin);
            } else {
                QVERIFY(!t.parImpar);
                QCOMPARE(t.remate, Qt::RoundCap);
                QCOMPARE(t.union_, Qt::RoundJoin);
            }
            const QPainterPath ruta = RutaSVG::path(t.d);
            QVERIFY(ruta.elementCount() > 1);
            // The rectangle covers the control points too, so it encloses the curve and may be
            // larger than it. The width of an outline is not counted here; dibujoDentroDeSuCaja()
            // checks the painted result.
            const QRectF caja = ruta.controlPointRect();
            QVERIFY2(caja.left() >= 0 && caja.top() >= 0 && caja.right() <= 24 && caja.bottom() <= 24,
                     qPrintable(QStringLiteral("%1,%2 %3×%4").arg(caja.x()).arg(caja.y()).arg(caja.width()).arg(caja.height())));
            // The whole text is read: no stray token stops the parse early.
            const qsizetype leidos = t.d.count(u'M') + t.d.count(u'L') + 3 * t.d.count(u'C');
            // QPainterPath stores a cubic as three elements, so C counts three. The count is a
            // lower bound because Z can add a line back to the start: "M0 0 L5 5 Z" has two
            // counted letters but three elements.
            QVERIFY2(ruta.elementCount() >= leidos, qPrintable(t.d));
        }
        // One comparison covers the number of pieces, their order and their classes.
        QCOMPARE(vistas.join(u' '), clases);
    }

    // Every icon paints inside its own square and nowhere else.
    void dibujoDentroDeSuCaja()
    {
        for (const Icono icono : Icono::todos()) {
            QImage lienzo(48, 48, QImage::Format_ARGB32_Premultiplied);
            lienzo.fill(Qt::transparent);
            {
                QPainter pintor(&lienzo);
                // A 24-pt icon at (12, 12) covers pixels 12 to 35 on both axes. The test below
                // accepts 11 to 36, one extra pixel per side for antialiased edges.
                EqIcono{icono, 24}.dibujar(pintor, QPointF(12, 12), Qt::black);
            }
            int dentro = 0, fuera = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    if (qAlpha(lienzo.pixel(x, y)) == 0)
                        continue;
                    (x >= 11 && x < 37 && y >= 11 && y < 37) ? ++dentro : ++fuera;
                }
            // Guards against an icon that paints nothing and would pass the outside check
            // trivially.
            QVERIFY2(dentro > 10, qPrintable(icono.nombre()));
            QVERIFY2(fuera == 0, qPrintable(icono.nombre()));
        }
    }

    // A 12-pt chevron is drawn with a 0.75-pt outline: half the ink of the 24-pt one
    // scaled down, so it covers about a quarter of the pixels.
    void grosorEscalaConElLado()
    {
        // Measures ink as the sum of alpha from 0 to 1, so a half-covered edge pixel counts as
        // half and antialiasing does not distort the ratio.
        const auto tinta = [](double lado) {
            QImage lienzo(32, 32, QImage::Format_ARGB32_Premultiplied);
            lienzo.fill(Qt::transparent);
            {
                QPainter pintor(&lienzo);
                EqIcono{Icono::chev, lado}.dibujar(pintor, QPointF(0, 0), Qt::black);
            }
            double suma = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    suma += qAlpha(lienzo.pixel(x, y)) / 255.0;
            return suma;
        };
        // Half the length times half the width gives 0.25. If the outline kept its full width at
        // 12 pt the ratio would be near 0.5, which the upper limit rejects.
        const double proporcion = tinta(12) / tinta(24);
        QVERIFY2(proporcion > 0.18 && proporcion < 0.35, qPrintable(QString::number(proporcion)));
    }
};

// The class is declared in a .cpp, so its moc output has to be included here; without it the
// Q_OBJECT members would have no definitions.
QTEST_MAIN(IconosTest)
#include "tst_iconos.moc"
