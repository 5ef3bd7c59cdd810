/*
 * Exercises the functions that drop, edit and remove openings in the walls of a room. Most tests
 * build the same 5 × 4 m room, either seed an opening straight on its north wall or drop one at a
 * point, and then look at which alternative of the returned variant they got: a changed room or a
 * Rechazo. Results are read from the returned value, and the room passed in serves as the unedited
 * reference. Sizes in the tables lean on the window's defaults (1.2 m wide, 1.5 m high, sill at
 * 0.9 m) and on a ceiling of 2.7 m.
 */
#include "Negocio/Medicion/Aberturas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Pasos/Plantilla.h"

#include <QTest>

using namespace Medicion;
using T = Abertura::Tipo;

namespace {

// The wall along y = 0 comes first and is the one the tests call "norte", so drops with a small y
// land there. Changing the height of 2.7 breaks the ceiling rows of ediciones and the text
// expected in laAlturaTieneMotivo.
Recinto sala(double largo = 5, double ancho = 4)
{
    Recinto r;
    r.vertices = {{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}};
    r.alto = 2.7;
    r.caras = carasDeRectangulo({QStringLiteral("tablaroca-13"), QStringLiteral("duela"), QStringLiteral("tablaroca-13")});
    return r;
}

// Grid step in metres for drops. It is optional because passing no value turns the snapping off,
// as solapes does.
const std::optional<double> iman = 0.1;

// Puts the opening on the wall by hand, with no snapping, limits or overlap check. The distance
// runs from the corner to the near edge, so a window at 1.0 ends at 2.2.
Abertura enNorte(T tipo, double desde)
{
    Abertura a = aberturaDeTipo(tipo);
    a.cara = QStringLiteral("norte");
    a.aLaEsquina = desde;
    return a;
}

} // namespace

// Lets a whole room travel as a test column. It has to stand at global scope and before
// addColumn<Recinto> is used.
Q_DECLARE_METATYPE(Recinto)

class PruebaAberturas : public QObject {
    Q_OBJECT
private slots:
    void porOmision_data()
    {
        QTest::addColumn<T>("tipo");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("alto");
        QTest::addColumn<double>("alfeizar");
        QTest::addColumn<QString>("material");
        QTest::newRow("window") << T::ventana << 1.2 << 1.5 << 0.9 << "vidrio";
        QTest::newRow("door") << T::puerta << 0.9 << 2.1 << 0.0 << "puerta-madera";
        QTest::newRow("passage") << T::vano << 1.0 << 2.1 << 0.0 << "vano";
        QTest::newRow("skylight") << T::domo << 1.0 << 1.0 << 2.0 << "vidrio";
    }
    void porOmision()
    {
        QFETCH(T, tipo);
        QFETCH(double, ancho);
        QFETCH(double, alto);
        QFETCH(double, alfeizar);
        QFETCH(QString, material);
        const Abertura a = aberturaDeTipo(tipo);
        QCOMPARE(a.tipo, tipo);
        QCOMPARE(a.ancho, ancho);
        QCOMPARE(a.alto, alto);
        QCOMPARE(a.alfeizar, alfeizar);
        QCOMPARE(a.material, material);
        // A fresh opening belongs to no wall yet: the wall and the distance are filled in when it
        // is dropped.
        QVERIFY(a.cara.isEmpty());
        QCOMPARE(a.aLaEsquina, 0.0);
    }

    void muroCorto_data()
    {
        QTest::addColumn<double>("largo");
        QTest::addColumn<bool>("cabe");
        // A window needs 1.2 m plus 0.05 m free at each end, 1.30 m in all: 1.25 is too short and
        // 1.31 leaves 1 cm to spare.
        QTest::newRow("1.25 m") << 1.25 << false;
        QTest::newRow("1.31 m") << 1.31 << true;
    }
    void muroCorto()
    {
        QFETCH(double, largo);
        QFETCH(bool, cabe);
        const Recinto r = sala(largo, 4);
        const Abertura ventana = aberturaDeTipo(T::ventana);
        QCOMPARE(aberturaCabe(r, ventana, Punto{largo / 2, 0.05}, iman), cabe);
        // Aimed at the far corner, so the place must be pushed back. On 1.31 m the near edge can
        // only lie between 0.05 and 1.31 − 1.2 − 0.05 = 0.06; no multiple of 0.1 falls there, so
        // the limits have to win over the grid.
        const auto hecho = soltarAbertura(r, ventana, Punto{largo - 0.1, 0.05}, iman);
        QCOMPARE(std::holds_alternative<AberturaPuesta>(hecho), cabe);
        if (cabe) {
            const double e = std::get<AberturaPuesta>(hecho).abertura.aLaEsquina;
            QVERIFY(e >= 0.05 - 1e-12 && e <= 0.06 + 1e-12);
        }
    }

    void soltarEnElMuroNorte()
    {
        // The point lies 0.2 m inside the room, not on the wall line: the drop finds the wall by
        // itself and takes x as the middle of the door.
        const auto hecho = soltarAbertura(sala(), aberturaDeTipo(T::puerta), Punto{2.03, 0.2}, iman);
        QVERIFY(std::holds_alternative<AberturaPuesta>(hecho));
        const AberturaPuesta& p = std::get<AberturaPuesta>(hecho);
        QCOMPARE(p.abertura.cara, QStringLiteral("norte"));
        QVERIFY(qFuzzyCompare(p.abertura.aLaEsquina, 1.6));  // 2.03 − 0.45 on the 0.1 m grid
        QCOMPARE(p.recinto.aberturas.size(), std::size_t(1));
        QCOMPARE(p.titulo, QStringLiteral("Puerta en el muro norte"));
        QCOMPARE(p.detalle, QStringLiteral("0.90 × 2.10 m"));
        QCOMPARE(tituloDeAberturaQuitada(T::puerta), QStringLiteral("Quitó la puerta"));
    }

    void solapes_data()
    {
        QTest::addColumn<double>("segunda");
        QTest::addColumn<bool>("puesta");
        QTest::newRow("touching") << 2.2 << true;
        // Overlaps up to a millimetre count as touching, which absorbs rounding: 2.2 − 2.1995 is
        // 0.5 mm and passes, 2.2 − 2.198 is 2 mm and does not.
        QTest::newRow("overlap under 1 mm") << 2.1995 << true;
        QTest::newRow("overlap of 2 mm") << 2.198 << false;
    }
    void solapes()
    {
        QFETCH(double, segunda);
        QFETCH(bool, puesta);
        Recinto r = sala();
        r.aberturas = {enNorte(T::ventana, 1.0)};  // ends at 2.2
        // The same pair is judged twice, directly and through a drop, and both must agree. The
        // drop point is the middle of the window, so adding half its width, 0.6, puts the near
        // edge at segunda.
        Abertura b = enNorte(T::ventana, segunda);
        QCOMPARE(seSolapan(r.aberturas[0], b), !puesta);
        // Dropped without a grid so the place stays where it was asked for.
        const auto hecho = soltarAbertura(r, aberturaDeTipo(T::ventana), Punto{segunda + 0.6, 0.1}, std::nullopt);
        QCOMPARE(std::holds_alternative<AberturaPuesta>(hecho), puesta);
        // A refusal for overlap carries no text, unlike those for height. The variant may only be
        // read as Rechazo when the drop failed, since std::get throws on the other alternative.
        if (!puesta)
            QVERIFY(std::get<Rechazo>(hecho).motivo.isEmpty());
    }

    void ediciones_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("aplicada");
        // Width and distance expected after the edit. In refused rows they are the starting
        // values, 1.2 and 1.0.
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("desde");
        QTest::addColumn<bool>("vecina");  // a door on the same wall from 3.0 m
        // Fields: 0 width, 1 height, 2 sill, 3 distance from the corner.
        QTest::newRow("wider than the wall") << 0 << 9.0 << true << 4.9 << 0.05 << false;
        // Widths out of range are adjusted, not refused: 0.1 is raised to 0.3, and the 9.0 of the
        // row above is cut to 5 − 2 × 0.05 = 4.9, which also moves the start from 1.0 to 0.05.
        QTest::newRow("narrower than 0.3 m") << 0 << 0.1 << true << 0.3 << 1.0 << true;
        // The window is slid back until it fits: 5 − 1.2 − 0.05 = 3.75.
        QTest::newRow("past the wall's end") << 3 << 4.5 << true << 1.2 << 3.75 << false;
        // From 2.5 the window would end at 3.7, over the door that starts at 3.0. A collision is
        // refused rather than resolved by moving either one.
        QTest::newRow("onto the neighbour") << 3 << 2.5 << false << 1.2 << 1.0 << true;
        QTest::newRow("same value") << 1 << 1.5 << false << 1.2 << 1.0 << true;
        QTest::newRow("zero height") << 1 << 0.0 << false << 1.2 << 1.0 << true;
        // 0.9 + 1.9 = 2.8 passes the ceiling of 2.7; the next row reaches it exactly and is
        // accepted.
        QTest::newRow("top above the ceiling") << 1 << 1.9 << false << 1.2 << 1.0 << true;
        QTest::newRow("top at the ceiling") << 1 << 1.8 << true << 1.2 << 1.0 << true;
        QTest::newRow("negative sill is 0") << 2 << -0.3 << true << 1.2 << 1.0 << true;
    }
    void ediciones()
    {
        QFETCH(int, campo);
        QFETCH(double, valor);
        QFETCH(bool, aplicada);
        QFETCH(double, ancho);
        QFETCH(double, desde);
        QFETCH(bool, vecina);
        Recinto r = sala();
        r.aberturas = {enNorte(T::ventana, 1.0)};
        if (vecina)
            r.aberturas.push_back(enNorte(T::puerta, 3.0));
        const QUuid id = r.aberturas[0].id;
        // The sill goes through conAlfeizar, which turns −0.3 into 0. The other fields are written
        // raw, so it is cambiarAbertura that limits or refuses them.
        const auto hecho = cambiarAbertura(r, id, [&](Abertura& a) {
            switch (campo) {
            case 0: a.ancho = valor; break;
            case 1: a.alto = valor; break;
            case 2: a = conAlfeizar(a, valor); break;
            case 3: a.aLaEsquina = valor; break;
            }
        });
        QCOMPARE(std::holds_alternative<Recinto>(hecho), aplicada);
        // A refusal holds no room, so the expected values are then checked against the input,
        // which must be untouched.
        const Abertura& a = aplicada ? std::get<Recinto>(hecho).aberturas[0] : r.aberturas[0];
        QVERIFY(qFuzzyCompare(a.ancho, ancho));
        QVERIFY(qFuzzyCompare(a.aLaEsquina, desde));
        if (aplicada && campo == 2)
            QCOMPARE(a.alfeizar, 0.0);
    }

    void laAlturaTieneMotivo()
    {
        Recinto r = sala();
        r.aberturas = {enNorte(T::ventana, 1.0)};
        const auto cero = cambiarAbertura(r, r.aberturas[0].id, [](Abertura& a) { a.alto = 0; });
        QCOMPARE(std::get<Rechazo>(cero).motivo, QStringLiteral("La abertura necesita una altura mayor que cero."));
        // Written without conAlfeizar: 2 + 1.5 = 3.5 is over the ceiling, and the text quotes the
        // room's own height.
        const auto techo = cambiarAbertura(r, r.aberturas[0].id, [](Abertura& a) { a.alfeizar = 2; });
        QCOMPARE(std::get<Rechazo>(techo).motivo, QStringLiteral("El alféizar más la altura pasan del techo (2.70 m)."));
    }

    // The skylight's sill of 2.0 m plus its 1.0 m would pass most ceilings: placed, it
    // rises to the ceiling of the room it goes into, in every factory template.
    void elDomoCabeEnCadaPlantilla_data()
    {
        QTest::addColumn<Recinto>("recinto");
        // Templates without walls are left out because the test takes the first wall, and front()
        // on an empty list is undefined.
        for (const Plantilla& p : Plantilla::deFabrica())
            if (!Acustica::muros(p.recinto()).empty())
                QTest::newRow(qPrintable(p.nombre)) << p.recinto();
        // Lower than the skylight's own 1.0 m, so moving the sill is not enough: the height itself
        // must shrink to 0.8 and the sill go down to 0.
        Recinto bajo = sala();
        bajo.alto = 0.8;
        QTest::newRow("techo de 0.8 m") << bajo;
    }
    void elDomoCabeEnCadaPlantilla()
    {
        QFETCH(Recinto, recinto);
        QVERIFY(recinto.alto > 0);
        const Acustica::Muro muro = Acustica::muros(recinto).front();
        const Punto en{(muro.desde.x + muro.hasta.x) / 2, (muro.desde.y + muro.hasta.y) / 2};
        QVERIFY(aberturaCabe(recinto, aberturaDeTipo(T::domo), en, iman));
        const auto puesta = soltarAbertura(recinto, aberturaDeTipo(T::domo), en, iman);
        QVERIFY(std::holds_alternative<AberturaPuesta>(puesta));
        const Abertura& domo = std::get<AberturaPuesta>(puesta).abertura;
        QVERIFY(domo.alto > 0);
        QVERIFY(domo.alfeizar >= 0);
        QVERIFY(domo.alfeizar + domo.alto <= recinto.alto + 1e-9);
        QCOMPARE(domo.alto, std::min(1.0, recinto.alto));
        // Its height is not held against the ceiling afterwards either.
        Recinto r = std::get<AberturaPuesta>(puesta).recinto;
        // With the sill at ceiling height the top is well above it, an edit that is refused for a
        // window.
        const auto subido = cambiarAbertura(r, domo.id, [&](Abertura& a) { a.alfeizar = recinto.alto; });
        QVERIFY(std::holds_alternative<Recinto>(subido));
    }

    void medidasQueNoSonNumeros()
    {
        Recinto r = sala();
        r.aberturas = {enNorte(T::ventana, 1.0)};
        for (double v : {qQNaN(), qInf()}) {
            // Infinity is refused with a reason, not cut to the wall as 9.0 is in ediciones.
            const auto ancho = cambiarAbertura(r, r.aberturas[0].id, [&](Abertura& a) { a.ancho = v; });
            QVERIFY(std::holds_alternative<Rechazo>(ancho));
            QVERIFY(!std::get<Rechazo>(ancho).motivo.isEmpty());
            // conAlfeizar turns both values into 0, so this edit goes through while the width's is
            // refused.
            const auto alfeizar = cambiarAbertura(r, r.aberturas[0].id, [&](Abertura& a) { a = conAlfeizar(a, v); });
            QCOMPARE(std::get<Recinto>(alfeizar).aberturas[0].alfeizar, 0.0);
        }
        QVERIFY(std::holds_alternative<Rechazo>(soltarAbertura(r, aberturaDeTipo(T::puerta), Punto{qQNaN(), 0}, iman)));
    }

    void ventanaAPuerta()
    {
        Recinto r = sala();
        r.aberturas = {enNorte(T::ventana, 1.0)};
        // Changing the type takes height, sill and material from the new type but keeps width and
        // place: the door stays 1.2 m wide, not its default 0.9.
        const auto hecho = cambiarAbertura(r, r.aberturas[0].id, [](Abertura& a) { a = conTipo(a, T::puerta); });
        const Abertura& a = std::get<Recinto>(hecho).aberturas[0];
        QCOMPARE(a.tipo, T::puerta);
        QCOMPARE(a.alto, 2.1);
        QCOMPARE(a.alfeizar, 0.0);
        QCOMPARE(a.material, QStringLiteral("puerta-madera"));
        QCOMPARE(a.ancho, 1.2);
        QCOMPARE(a.aLaEsquina, 1.0);
    }

    void quitar()
    {
        Recinto r = sala();
        r.aberturas = {enNorte(T::ventana, 1.0)};
        QVERIFY(!quitarAbertura(r, QUuid::createUuid()));
        // The room is returned with the opening gone, while an unknown id gives no room at all.
        QVERIFY(quitarAbertura(r, r.aberturas[0].id)->aberturas.empty());
        QVERIFY(std::holds_alternative<Rechazo>(cambiarAbertura(r, QUuid::createUuid(), [](Abertura&) {})));
    }
};

QTEST_GUILESS_MAIN(PruebaAberturas)
#include "tst_aberturas.moc"
