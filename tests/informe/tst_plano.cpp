/*
 * Draws small floor plans onto a one-page PDF, reads the PDF back and checks what landed on paper:
 * pixel colours, vector paths, text and word boxes. Tests take the room from sala(), hang
 * openings, pieces or dimensions on it and hand the plan to enPagina(), which draws it in a fixed
 * frame. Pixel checks find their spot through pixel(), so the frame and margin used there must
 * agree with those used for drawing. The unit setting in Formato outlives a test, so whoever
 * switches it has to switch it back.
 */
#include "LecturaDePdf.h"

#include "Dominio/Comun/Formato.h"
#include "Pantallas/Informe/Informe.h"
#include "Pantallas/Informe/PlanoDePapel.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Corner and size of the frame in page points. enPagina() draws with them and pixel() and
// rotulosLibres() look things up with them; if the two sides differ, the probes miss the drawing.
const QPointF esquinaDelMarco(50, 50);
const QSizeF marco(400, 300);

// Walls m1 to m4 follow the vertices in order: m1 is the edge from vertex 0 to vertex 1, and m4
// closes the loop from vertex 3 back to 0. Pieces and openings refer to walls by these ids,
// dimensions to corners by vertex index.
Recinto sala()
{
    Recinto r;
    r.vertices = {{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
    r.caras = {Cara{QStringLiteral("piso"), {}, Cara::Tipo::piso, {}, {}},
               Cara{QStringLiteral("m1"), {}, Cara::Tipo::muro, {}, {}},
               Cara{QStringLiteral("m2"), {}, Cara::Tipo::muro, {}, {}},
               Cara{QStringLiteral("m3"), {}, Cara::Tipo::muro, {}, {}},
               Cara{QStringLiteral("m4"), {}, Cara::Tipo::muro, {}, {}}};
    return r;
}

// A 0.90 m door 1 m along the first wall.
Abertura puertaEnM1()
{
    Abertura puerta;
    puerta.cara = QStringLiteral("m1");
    puerta.aLaEsquina = 1;
    puerta.ancho = 0.9;
    return puerta;
}

// The piece takes up `posicion` to `posicion` + `ancho` metres along the wall, counted from the
// wall's first vertex: position 1 and width 1 put its centre at 1.5.
Pieza enMuro(Pieza::Tipo tipo, const QString& cara, double posicion, double ancho)
{
    Pieza p;
    p.tipo = tipo;
    p.cara = cara;
    p.posicion = posicion;
    p.ancho = ancho;
    return p;
}

// The page function keeps its own copy of the plan, so it does not depend on the caller's object,
// which is often a temporary. It ignores the page size because the frame is fixed.
QByteArray enPagina(const PlanoDePapel& plano)
{
    return Informe::renderizar({[plano](QPainter& p, QSizeF) {
                                    p.translate(esquinaDelMarco);
                                    plano.dibujar(p, marco);
                                }},
                               QStringLiteral("A4"));
}

// The page pixel of a plan point, at 72 dpi × `escala`.
QPoint pixel(const Recinto& r, Punto p, int escala = 1)
{
    const QPointF enPagina = esquinaDelMarco + Transformacion(r, marco, PlanoDePapel::margen).enPantalla(p);
    // Scaled first, rounded last: at `escala` 4 a coordinate of 100.4 becomes pixel 402, while
    // rounding first would give 400 and could miss a thin line.
    return (enPagina * escala).toPoint();
}

// A channel may differ by up to 39 steps, which leaves room for antialiasing in the rendered page.
bool parecido(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

// Lets the optional travel through QTest's data table. It has to stand at global scope, ahead of
// the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(std::optional<Abertura::Tipo>)

class PlanoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void piezas()
    {
        PlanoDePapel plano{sala(), {}};
        // m1 runs from (0, 0) to (5.4, 0); m3 from (5.4, 4.1) to (0, 4.1).
        plano.piezas = {enMuro(Pieza::Tipo::trampa, QStringLiteral("m1"), 1, 1),
                        enMuro(Pieza::Tipo::panel, QStringLiteral("m3"), 1, 1),
                        enMuro(Pieza::Tipo::panel, QStringLiteral("borrada"), 1, 1)};
        // At 72 dpi one pixel is one point, so pixel() is right with its default scale.
        const QImage imagen = LecturaDePdf::imagen(enPagina(plano), 1, 72);
        QVERIFY(!imagen.isNull());
        // The trap covers 1 to 2 m of m1, hence the centre at 1.5. The shift of 2 px takes the
        // sample off the wall's own 3 pt stroke, which reaches 1.5 pt to either side.
        const QColor trampa = imagen.pixelColor(pixel(plano.recinto, {1.5, 0}) + QPoint(0, 2));
        QVERIFY2(parecido(trampa, PlanoDePapel::colorDeTrampa), qPrintable(trampa.name()));
        // m3 runs towards smaller x, so a panel starting 1 m along it spans x = 4.4 to 3.4, with
        // its centre at 3.9.
        const QColor panel = imagen.pixelColor(pixel(plano.recinto, {3.9, 4.1}) + QPoint(0, -2));
        QVERIFY2(parecido(panel, Fichas::Papel::marca()), qPrintable(panel.name()));
        // Nothing coloured where a piece of a missing face would have gone.
        for (const Punto p : {Punto{1.5, 4.1}, Punto{3.9, 0}}) {
            const QColor c = imagen.pixelColor(pixel(plano.recinto, p) + QPoint(0, p.y > 0 ? -2 : 2));
            QVERIFY2(!parecido(c, Fichas::Papel::marca()) && !parecido(c, PlanoDePapel::colorDeTrampa), qPrintable(c.name()));
        }
    }

    // A ceiling cloud is a dashed brand-colour outline: brand and paper alternate along its edge.
    void nube()
    {
        Pieza nube;
        nube.tipo = Pieza::Tipo::nube;
        nube.centro = Punto{2.7, 2};
        nube.ancho = 2;
        nube.alto = 1.2;
        const PlanoDePapel plano{sala(), {nube}};
        const QImage imagen = LecturaDePdf::imagen(enPagina(plano), 1, 288);
        // The cloud's top edge lies at 2 - 1.2 / 2 = 1.4. At 288 dpi there are four pixels to a
        // point, hence the scale of 4.
        const int y = pixel(plano.recinto, {2.7, 1.4}, 4).y();
        int tintados = 0, cambios = 0;
        bool previo = false;
        // The edge spans x = 1.7 to 3.7; the scan keeps 0.2 m away from both ends so that the
        // corners do not count as ink.
        for (int x = pixel(plano.recinto, {1.9, 1.4}, 4).x(); x < pixel(plano.recinto, {3.5, 1.4}, 4).x(); ++x) {
            bool tinta = false;
            // Looks two rows up and down, since rounding may put `y` beside the line instead of on
            // it.
            for (int dy = -2; dy <= 2; ++dy)
                tinta = tinta || parecido(imagen.pixelColor(x, y + dy), Fichas::Papel::marca());
            tintados += tinta;
            // Counts switches between paper and ink. A solid edge would give a single switch, on
            // entering it; ten take at least five dashes.
            cambios += tinta != previo;
            previo = tinta;
        }
        QVERIFY2(tintados > 20 && cambios >= 10, qPrintable(QStringLiteral("%1 %2").arg(tintados).arg(cambios)));
        // Not filled inside.
        QVERIFY(qGray(imagen.pixel(pixel(plano.recinto, {2.7, 2}, 4))) > 240);
    }

    void escuchaYBocinas()
    {
        Recinto r = sala();
        const QImage sinEscucha = LecturaDePdf::imagen(enPagina({r, {}}), 1, 288);
        r.escucha = Punto{2.7, 2};
        Bocina b;
        b.x = 1;
        b.y = 1;
        r.bocinas = {b};
        const QImage conEscucha = LecturaDePdf::imagen(enPagina({r, {}}), 1, 288);
        // 24 px at four per point is 6 pt to the right of the listening point. The same spot is
        // read on the plan without it, so the colour found must come from what was added.
        const QPoint borde = pixel(r, *r.escucha, 4) + QPoint(24, 0);
        QVERIFY(qGray(sinEscucha.pixel(borde)) > 240);
        QVERIFY(parecido(conEscucha.pixelColor(borde), Fichas::Papel::marca()));
        QVERIFY(parecido(conEscucha.pixelColor(pixel(r, {1, 1}, 4)), Fichas::Papel::tinta2()));
    }

    // An opening breaks the wall's outline where it stands, as on screen; a door adds its
    // swing (a dashed arc), a window its glass line. Read back from the page's paths.
    void aberturas_data()
    {
        QTest::addColumn<std::optional<Abertura::Tipo>>("tipo");
        QTest::newRow("sin aberturas") << std::optional<Abertura::Tipo>();
        QTest::newRow("puerta") << std::optional(Abertura::Tipo::puerta);
        QTest::newRow("ventana") << std::optional(Abertura::Tipo::ventana);
    }
    void aberturas()
    {
        QFETCH(std::optional<Abertura::Tipo>, tipo);
        Recinto r = sala();
        if (tipo) {
            Abertura a = puertaEnM1();
            a.tipo = *tipo;
            r.aberturas = {a};
        }
        const std::vector<LecturaDePdf::Trazo> trazos = LecturaDePdf::trazos(enPagina({r, {}}));
        QVERIFY(!trazos.empty());
        std::vector<LecturaDePdf::Trazo> muros, arcos, rectas;
        for (const LecturaDePdf::Trazo& t : trazos) {
            // The pen width is tested first, so the wall outline is set apart whatever its path
            // holds. Of the rest, a curve command marks an arc and everything else counts as
            // straight.
            if (std::abs(t.ancho - 3) < 0.01)
                muros.push_back(t);
            else if (t.cuantas(u'C') > 0)
                arcos.push_back(t);
            else
                rectas.push_back(t);
        }
        QCOMPARE(muros.size(), size_t(1));
        // Closed all round without an opening; open where one stands.
        QCOMPARE(muros.front().cuantas(u'Z') > 0, !tipo);
        // An empty optional equals neither type, so the row without openings expects no arc here
        // and no straight line below.
        QCOMPARE(arcos.size(), size_t(tipo == Abertura::Tipo::puerta ? 1 : 0));
        if (!arcos.empty())
            QVERIFY2(!arcos.front().guiones.isEmpty(), qPrintable(arcos.front().d));
        QCOMPARE(rectas.size(), size_t(tipo == Abertura::Tipo::ventana ? 1 : 0));
    }

    void cotas_data()
    {
        QTest::addColumn<bool>("enPies");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("metros") << false << "5.40 m";
        // 5.4 / 0.3048 = 17.717, shown with two decimals.
        QTest::newRow("pies") << true << "17.72 ft";
    }
    void cotas()
    {
        QFETCH(bool, enPies);
        QFETCH(QString, rotulo);
        Formato::ponerEnPies(enPies);
        Recinto r = sala();
        Cota larga;
        larga.puntos = {Cota::Ancla::vertice(0), Cota::Ancla::vertice(1)};
        Cota diminuta;  // under 2 pt on paper: left out entirely
        diminuta.puntos = {Cota::Ancla::libre({1, 1}), Cota::Ancla::libre({1.01, 1})};
        // The room has vertices 0 to 3, so the anchor on vertex 9 finds nothing and one point is
        // left.
        Cota rota;  // a single resolvable point draws nothing
        rota.puntos = {Cota::Ancla::vertice(0), Cota::Ancla::vertice(9)};
        r.cotas = {larga, diminuta, rota};
        const LecturaDePdf::Resultado l = LecturaDePdf::leer(enPagina({r, {}}));
        // Put back before the checks: a failing QVERIFY leaves the function at once, and later
        // tests such as anclas() expect metres.
        Formato::ponerEnPies(false);
        QVERIFY(l.valido);
        QCOMPARE(l.texto.count(rotulo), 1);
        QVERIFY(!l.texto.contains(QStringLiteral("0.01")));
        QVERIFY(!l.texto.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }

    // Anchors on openings, loudspeakers and the listening point resolve through the room.
    void anclas()
    {
        Recinto r = sala();
        const Abertura puerta = puertaEnM1();
        r.aberturas = {puerta};
        Bocina b;
        b.x = 4;
        b.y = 3;
        r.bocinas = {b};
        r.escucha = Punto{4, 1};
        Cota c;
        c.tipo = Cota::Tipo::encadenada;
        // The anchor on loudspeaker `ed` has to drop out without breaking the chain: only then
        // does the door end join the listening point directly, hypot(4 - 1.9, 1) = 2.326, printed
        // as 2.33.
        c.puntos = {Cota::Ancla::abertura(puerta.id, true), Cota::Ancla::abertura(puerta.id, false),
                    Cota::Ancla::bocina(Bocina::Letra::ed), Cota::Ancla::escucha(), Cota::Ancla::bocina(b.letra)};
        r.cotas = {c};
        const LecturaDePdf::Resultado l = LecturaDePdf::leer(enPagina({r, {}}));
        QVERIFY(l.texto.contains(QStringLiteral("0.90 m")));  // the opening's two ends
        QVERIFY(l.texto.contains(QStringLiteral("2.00 m")));  // listening point to loudspeaker
        QVERIFY(l.texto.contains(QStringLiteral("2.33 m")));  // door end (1.9, 0) to listening point
    }

    // Dimension labels stand clear of the walls, of 6-pt pieces on them, of their own
    // lines and of each other, whichever way the lines run.
    void rotulosLibres_data()
    {
        QTest::addColumn<bool>("alReves");
        QTest::addColumn<bool>("encadenada");
        QTest::newRow("muros en su sentido") << false << false;
        QTest::newRow("muros al reves") << true << false;
        QTest::newRow("cadena por la puerta") << false << true;
        QTest::newRow("cadena al reves") << true << true;
    }
    void rotulosLibres()
    {
        QFETCH(bool, alReves);
        QFETCH(bool, encadenada);
        Recinto r = sala();
        const Abertura puerta = puertaEnM1();
        r.aberturas = {puerta};
        std::vector<Pieza> piezas;
        // Each panel covers 0.2 to 3.8 m of its wall and so the wall's middle, at 2.7 or 2.05 m,
        // where a label would naturally sit.
        for (const char* cara : {"m1", "m2", "m3", "m4"})
            piezas.push_back(enMuro(Pieza::Tipo::panel, QString::fromLatin1(cara), 0.2, 3.6));
        // Reversed anchors turn the line's direction round, which would expose a label placed
        // always on the same hand of its line.
        const auto cota = [&](std::vector<Cota::Ancla> puntos) {
            if (alReves)
                std::reverse(puntos.begin(), puntos.end());
            Cota c;
            c.tipo = puntos.size() > 2 ? Cota::Tipo::encadenada : Cota::Tipo::lineal;
            c.puntos = std::move(puntos);
            return c;
        };
        // The chain along m1 has three spans, 0 to 1, 1 to 1.9 and 1.9 to 5.4 m, and m2 adds a
        // fourth. The other branch measures each wall once, so both give four labels.
        if (encadenada)
            r.cotas = {cota({Cota::Ancla::vertice(0), Cota::Ancla::abertura(puerta.id, true),
                             Cota::Ancla::abertura(puerta.id, false), Cota::Ancla::vertice(1)}),
                       cota({Cota::Ancla::vertice(1), Cota::Ancla::vertice(2)})};
        else
            for (int i = 0; i < 4; ++i)
                r.cotas.push_back(cota({Cota::Ancla::vertice(i), Cota::Ancla::vertice((i + 1) % 4)}));

        const auto paginas = LecturaDePdf::palabras(enPagina({r, piezas}));
        QCOMPARE(paginas.size(), size_t(1));
        const auto& palabras = paginas.front();
        QCOMPARE(int(palabras.size()), 8);  // four labels, each a number and "m"
        const QStringList encima = LecturaDePdf::solapes(palabras, 0);
        QVERIFY2(encima.isEmpty(), qPrintable(encima.join(u'\n')));

        // Like pixel() but unrounded and in points, to compare with the word boxes. The 20 has to
        // stay in step with PlanoDePapel::margen.
        const auto enLaPagina = [&](Punto p) { return esquinaDelMarco + Transformacion(r, marco, 20).enPantalla(p); };
        // Shortest distance from segment a-b to the box, 0 where they touch. For a box from (10,
        // 10) to (30, 20), the point (5, 15) gives dx = 5 and dy = 0, so 5.
        const auto distancia = [](QPointF a, QPointF b, const QRectF& caja) {
            // Sampled along the segment: plenty for straight walls a few hundred points long.
            double menor = 1e9;
            for (int i = 0; i <= 400; ++i) {
                const QPointF p = a + (b - a) * (i / 400.0);
                const double dx = std::max({caja.left() - p.x(), 0.0, p.x() - caja.right()});
                const double dy = std::max({caja.top() - p.y(), 0.0, p.y() - caja.bottom()});
                menor = std::min(menor, std::hypot(dx, dy));
            }
            return menor;
        };
        for (const LecturaDePdf::Palabra& palabra : palabras)
            for (size_t i = 0; i < r.vertices.size(); ++i) {
                const double d = distancia(enLaPagina(r.vertices[i]), enLaPagina(r.vertices[(i + 1) % 4]), palabra.caja);
                // Measured from the wall's centre line: 3 pt leaves 1.5 pt of paper beyond the
                // edge of the 3 pt stroke.
                QVERIFY2(d >= 3, qPrintable(QStringLiteral("«%1» a %2 pt del muro %3").arg(palabra.texto).arg(d).arg(i)));
            }
    }

    // A room without vertices has no extent to scale to the frame, yet the page must still come
    // out readable.
    void salaVacia()
    {
        const LecturaDePdf::Resultado l = LecturaDePdf::leer(enPagina({Recinto{}, {}}));
        QVERIFY(l.valido);
        QCOMPARE(l.paginas, 1);
    }
};

QTEST_MAIN(PlanoTest)
#include "tst_plano.moc"
