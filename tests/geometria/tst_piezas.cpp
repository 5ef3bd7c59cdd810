/*
 * Checks how pieces are placed on a wall: the height of their base, whether two of them overlap,
 * how much of their edges stays exposed, and where a dropped piece ends up when its place is
 * taken. The pieces come from piezaEnElMuro, which fixes the thickness and lets each row vary
 * position, size, height, type and face. The overlap test is also used to confirm the place that
 * acomodar finds.
 */
#include "Dominio/Acustica/Piezas.h"
#include "Salas.h"

#include <QTest>

#include <cmath>

using ListaDePiezas = std::vector<Pieza>;
Q_DECLARE_METATYPE(ListaDePiezas)

namespace {
// Without an elevacion the field stays empty and the library chooses the base height.
Pieza piezaEnElMuro(double posicion, double ancho, double alto, std::optional<double> elevacion = std::nullopt,
                    Pieza::Tipo tipo = Pieza::Tipo::panel, const QString& cara = QStringLiteral("muro-1"))
{
    Pieza p;
    p.tipo = tipo;
    p.cara = cara;
    p.posicion = posicion;
    p.ancho = ancho;
    p.alto = alto;
    p.elevacion = elevacion;
    // The expected edge areas depend on this thickness: each exposed metre of edge counts 0.05 m².
    p.espesorMM = 50;
    return p;
}
} // namespace

class Piezas : public QObject {
    Q_OBJECT
private slots:
    void alturaDeBase();
    void seEnciman_data();
    void seEnciman();
    void cantos_data();
    void cantos();
    void acomodarYaCabe();
    void acomodar_data();
    void acomodar();
    void acomodarSinLugar();
    void acomodarNoMueveTrampasNiNubes();
};

void Piezas::alturaDeBase()
{
    // A base of 0.6 puts the middle of a 1.2 m piece at 1.2 m. Centred there, a 3 m piece would
    // start at -0.3, so the next line expects the floor instead.
    QCOMPARE(Acustica::alturaDeBase(piezaEnElMuro(0, 0.6, 1.2)), 0.6);
    QCOMPARE(Acustica::alturaDeBase(piezaEnElMuro(0, 0.6, 3)), 0.0);
    QCOMPARE(Acustica::alturaDeBase(piezaEnElMuro(0, 0.6, 1.2, 0.2)), 0.2);
}

void Piezas::seEnciman_data()
{
    QTest::addColumn<Pieza>("a");
    QTest::addColumn<Pieza>("b");
    QTest::addColumn<double>("hueco");
    QTest::addColumn<bool>("enciman");
    // The pieces span 0 to 0.6 and 0.65 to 1.25. A gap of 0.05 is too small when 0.1 is asked, but
    // enough in the next row, where it equals the hueco.
    QTest::newRow("5 cm de separación, hueco 0.1") << piezaEnElMuro(0, 0.6, 1.2) << piezaEnElMuro(0.65, 0.6, 1.2) << 0.1 << true;
    QTest::newRow("5 cm de separación, hueco 0.05") << piezaEnElMuro(0, 0.6, 1.2) << piezaEnElMuro(0.65, 0.6, 1.2) << 0.05 << false;
    QTest::newRow("trampa encima de un panel") << piezaEnElMuro(0, 0.6, 1.2) << piezaEnElMuro(0, 0.6, 1.2, std::nullopt, Pieza::Tipo::trampa)
                                               << 0.0 << false;
    QTest::newRow("nube") << piezaEnElMuro(0, 0.6, 1.2, std::nullopt, Pieza::Tipo::nube) << piezaEnElMuro(0, 0.6, 1.2) << 0.0 << false;
    QTest::newRow("otra cara") << piezaEnElMuro(0, 0.6, 1.2) << piezaEnElMuro(0, 0.6, 1.2, std::nullopt, Pieza::Tipo::panel, "muro-2")
                               << 0.0 << false;
    QTest::newRow("difusor sobre panel") << piezaEnElMuro(0, 0.6, 1.2) << piezaEnElMuro(0.3, 0.6, 1.2, std::nullopt, Pieza::Tipo::difusor)
                                         << 0.0 << true;
    // They share the same 0.6 m of wall, but 0.05 of vertical gap is enough: being apart in one
    // direction suffices.
    QTest::newRow("uno encima del otro") << piezaEnElMuro(0, 0.6, 1.0, 0.0) << piezaEnElMuro(0, 0.6, 1.0, 1.05) << 0.05 << false;
}

void Piezas::seEnciman()
{
    QFETCH(Pieza, a);
    QFETCH(Pieza, b);
    QFETCH(double, hueco);
    QFETCH(bool, enciman);
    QCOMPARE(Acustica::seEnciman(a, b, hueco), enciman);
    // The answer must not depend on the order of the two pieces.
    QCOMPARE(Acustica::seEnciman(b, a, hueco), enciman);
}

void Piezas::cantos_data()
{
    QTest::addColumn<Pieza>("p");
    QTest::addColumn<ListaDePiezas>("otras");
    QTest::addColumn<double>("area");
    const Pieza sola = piezaEnElMuro(1, 0.6, 1.2);
    // The list holds the piece itself, which must not count as its own neighbour. The full
    // perimeter is exposed: 0.05 × 3.6 = 0.18.
    QTest::newRow("sola") << sola << std::vector<Pieza>{sola} << 0.18;
    const Pieza enElPiso = piezaEnElMuro(1, 0.6, 1.2, 0.0);
    // The floor hides the bottom edge: 0.05 × (3.6 - 0.6) = 0.15.
    QTest::newRow("en el piso") << enElPiso << std::vector<Pieza>{} << 0.15;
    // The neighbour is 0.8 m tall, yet it takes away the whole right edge of 1.2 m: 0.05 × (0.6 +
    // 1.2) = 0.09.
    QTest::newRow("en el piso con vecina a la derecha")
        << enElPiso << std::vector<Pieza>{enElPiso, piezaEnElMuro(1.6, 0.6, 0.8, 0.2)} << 0.09;
    // The start of the wall hides nothing: the left edge still counts.
    QTest::newRow("pegada al inicio del muro") << piezaEnElMuro(0, 0.6, 1.2, 0.0) << std::vector<Pieza>{} << 0.15;
    QTest::newRow("difusor encima") << enElPiso
                                   << std::vector<Pieza>{piezaEnElMuro(1, 0.6, 0.6, 1.2, Pieza::Tipo::difusor)} << 0.12;
    // Floor and ceiling hide bottom and top, leaving two sides of 2.7 m.
    QTest::newRow("hasta el techo") << piezaEnElMuro(1, 0.6, 2.7, 0.0) << std::vector<Pieza>{} << 0.05 * 5.4;
    QTest::newRow("difusor no tiene cantos") << piezaEnElMuro(1, 0.6, 1.2, std::nullopt, Pieza::Tipo::difusor)
                                            << std::vector<Pieza>{} << 0.0;
}

void Piezas::cantos()
{
    QFETCH(Pieza, p);
    QFETCH(ListaDePiezas, otras);
    QFETCH(double, area);
    QVERIFY2(cerca(Acustica::cantosExpuestos(p, otras, 2.7), area),
             qPrintable(QString::number(Acustica::cantosExpuestos(p, otras, 2.7))));
}

void Piezas::acomodarYaCabe()
{
    // The uneven decimals show that a piece which already fits comes back unchanged, not rounded
    // to a step.
    const Pieza p = piezaEnElMuro(1.234567, 0.6, 1.2, 0.333333);
    QCOMPARE(Acustica::acomodar(p, {piezaEnElMuro(3, 0.6, 1.2)}, 2.7, 4, 0.05), p);
}

void Piezas::acomodar_data()
{
    // The costs quoted below fit a sideways move charged 1 more than its length: the 0.6 m piece
    // would pay 1.6 + g beside against 1.2 + g above. With its base at 0.6, it goes to 0.6 + 1.2 +
    // 0.05 = 1.85.
    QTest::addColumn<Pieza>("p");
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("posicion");
    // A negative value means that the elevation must stay as it was in p.
    QTest::addColumn<double>("elevacion");
    // Same size dropped on another: above it (cost 1.2 + g) beats below and beside.
    QTest::newRow("encima") << piezaEnElMuro(1, 0.6, 1.2) << 3.5 << 1.0 << 1.85;
    // Tall and narrow: beside, to the right (1.3 + g), not above (2 + g); left costs the same, later.
    QTest::newRow("al lado") << piezaEnElMuro(1, 0.3, 2.0) << 3.5 << 1.35 << -1.0;
}

void Piezas::acomodar()
{
    QFETCH(Pieza, p);
    QFETCH(double, alto);
    QFETCH(double, posicion);
    QFETCH(double, elevacion);
    Pieza puesta = p;  // dropped exactly onto one of its own size
    // The copy shares p's id; a new one makes it another piece.
    puesta.id = QUuid::createUuid();
    const auto acomodada = Acustica::acomodar(p, {puesta}, alto, 6, 0.05);
    QVERIFY(acomodada);
    QVERIFY(cerca(acomodada->posicion, posicion));
    if (elevacion < 0)
        QCOMPARE(acomodada->elevacion, p.elevacion);
    else
        QVERIFY(acomodada->elevacion && cerca(*acomodada->elevacion, elevacion));
    QVERIFY(!Acustica::seEnciman(*acomodada, puesta, 0.05));
}

void Piezas::acomodarSinLugar()
{
    // A piece of 4.2 m cannot fit a 4 m wall even when it is empty, so there is no result.
    QVERIFY(!Acustica::acomodar(piezaEnElMuro(0, 4.2, 1.2), {}, 2.7, 4, 0.05));
}

void Piezas::acomodarNoMueveTrampasNiNubes()
{
    const Pieza trampa = piezaEnElMuro(1, 0.6, 1.2, std::nullopt, Pieza::Tipo::trampa);
    // Traps and clouds do not collide with panels, so they come back untouched from the very spot
    // a panel occupies.
    QCOMPARE(Acustica::acomodar(trampa, {piezaEnElMuro(1, 0.6, 1.2)}, 2.7, 4, 0.05), trampa);
    const Pieza nube = piezaEnElMuro(1, 0.6, 1.2, std::nullopt, Pieza::Tipo::nube);
    QCOMPARE(Acustica::acomodar(nube, {piezaEnElMuro(1, 0.6, 1.2)}, 2.7, 4, 0.05), nube);
}

QTEST_APPLESS_MAIN(Piezas)
#include "tst_piezas.moc"
