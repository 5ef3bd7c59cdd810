/*
 * Checks the plan area, volume, face areas, wall pairing, inside test and distance functions of
 * Acustica on small shapes whose results can be worked out by hand. The rooms come from the
 * helpers in Salas.h, and each test then changes faces, vertices or openings to reach an edge
 * case. The class holds no state, so the tests can run in any order.
 */
#include "Dominio/Acustica/Medidas.h"
#include "Salas.h"

#include <QTest>

#include <cmath>

class Medidas : public QObject {
    Q_OBJECT
private slots:
    void rectangulo_data();
    void rectangulo();
    void carasEnCualquierOrden();
    void murosDeDosVertices();
    void caraSinMuro();
    void areaNetaNuncaNegativa();
    void adentro_data();
    void adentro();
    void distancias();
};

void Medidas::rectangulo_data()
{
    QTest::addColumn<bool>("invertido");
    QTest::newRow("horario") << false;
    QTest::newRow("antihorario") << true;
}

void Medidas::rectangulo()
{
    QFETCH(bool, invertido);
    // The leading :: reaches the helper from Salas.h; inside the class the plain name means this
    // slot.
    Recinto r = ::rectangulo(4, 3, 2.5);
    if (invertido)
        std::reverse(r.vertices.begin(), r.vertices.end());
    QCOMPARE(Acustica::areaEnPlanta(r.vertices), 12.0);
    QCOMPARE(Acustica::volumen(r), 30.0);
    QCOMPARE(Acustica::areaBruta(r.caras[0], r), 10.0);
    QCOMPARE(Acustica::areaBruta(r.caras[1], r), 7.5);
    QCOMPARE(Acustica::areaBruta(r.caras[5], r), 12.0);  // the ceiling has the floor's area
    // Floor and ceiling give 2 × 12 and the walls 14 × 2.5, so 24 + 35 = 59, whichever way the
    // corners turn.
    QCOMPARE(Acustica::superficieTotal(r), 59.0);
}

void Medidas::carasEnCualquierOrden()
{
    Recinto r = ::rectangulo(4, 3, 2.5);
    // Floor and ceiling sit between the walls on purpose: a wall takes its side by its rank among
    // the walls, not by its index in caras. So m2, at index 3, still gets side 1.
    r.caras = {cara("piso", Cara::Tipo::piso), cara("m1"), cara("techo", Cara::Tipo::techo), cara("m2"), cara("m3"),
               cara("m4")};
    const auto muros = Acustica::muros(r);
    QCOMPARE(muros.size(), size_t(4));
    const QStringList ids{"m1", "m2", "m3", "m4"};
    for (size_t k = 0; k < 4; ++k) {
        QCOMPARE(muros[k].cara.id, ids[qsizetype(k)]);
        QCOMPARE(muros[k].desde, r.vertices[k]);
        // The modulo closes the outline: the fourth wall ends at vertex 0.
        QCOMPARE(muros[k].hasta, r.vertices[(k + 1) % 4]);
    }
}

void Medidas::murosDeDosVertices()
{
    Recinto r = sala({{0, 0}, {3, 0}}, 2.5);
    QCOMPARE(Acustica::areaEnPlanta(r.vertices), 0.0);
    QCOMPARE(Acustica::volumen(r), 0.0);
    const auto muros = Acustica::muros(r);
    // Two vertices make two sides, there and back along the same line, so the room has walls but
    // no area.
    QCOMPARE(muros.size(), size_t(2));
    QCOMPARE(muros[1].desde, (Punto{3, 0}));
    QCOMPARE(muros[1].hasta, (Punto{0, 0}));
    r.caras.clear();
    QVERIFY(Acustica::muros(r).empty());
}

void Medidas::caraSinMuro()
{
    Recinto r = ::rectangulo(4, 3, 2.5);
    // Four corners leave no side for a fifth wall: it is missing from muros and measures 0, as
    // does a face that is not in the room.
    r.caras.push_back(cara("quinto"));
    QCOMPARE(Acustica::muros(r).size(), size_t(4));
    QCOMPARE(Acustica::areaBruta(r.caras.back(), r), 0.0);
    QCOMPARE(Acustica::areaBruta(cara("nadie"), r), 0.0);
}

void Medidas::areaNetaNuncaNegativa()
{
    Recinto r = ::rectangulo(4, 3, 2.5);
    Abertura puerta;
    puerta.cara = "muro-2";
    puerta.ancho = 1;
    puerta.alto = 2;
    r.aberturas = {puerta};
    QCOMPARE(Acustica::areaNeta(r.caras[1], r), 5.5);
    puerta.ancho = 3;
    // Two doors of 3 × 2 take 12 from a wall of 7.5, and the result stops at 0 instead of going to
    // -4.5.
    r.aberturas = {puerta, puerta};
    QCOMPARE(Acustica::areaNeta(r.caras[1], r), 0.0);
    QCOMPARE(Acustica::areaNeta(r.caras[0], r), 10.0);
}

void Medidas::adentro_data()
{
    QTest::addColumn<Punto>("p");
    QTest::addColumn<bool>("dentro");
    QTest::newRow("centro") << Punto{1, 1} << true;
    QTest::newRow("hueco de la L") << Punto{3, 3} << false;
    QTest::newRow("brazo de la L") << Punto{1, 3} << true;
    QTest::newRow("fuera") << Punto{-1, 1} << false;
}

void Medidas::adentro()
{
    QFETCH(Punto, p);
    QFETCH(bool, dentro);
    const std::vector<Punto> ele{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    QCOMPARE(Acustica::adentro(p, ele), dentro);
    // An empty outline contains no point.
    QVERIFY(!Acustica::adentro(p, {}));
}

void Medidas::distancias()
{
    // Both ends coincide, so this is the distance to a point: 3, 4, 5.
    QCOMPARE(Acustica::distanciaASegmento({3, 4}, {0, 0}, {0, 0}), 5.0);
    QCOMPARE(Acustica::distanciaASegmento({2, 1}, {0, 0}, {4, 0}), 1.0);
    // The point lies beyond the end of the segment, so the distance goes to (3, 0) and not to the
    // endless line, which would give 3.
    QCOMPARE(Acustica::distanciaASegmento({6, 3}, {0, 0}, {3, 0}), std::hypot(3.0, 3.0));
    Recinto r = ::rectangulo(4, 3, 2.5);
    QCOMPARE(Acustica::distanciaAMuros({1, 2.5}, r), 0.5);
    r.caras.clear();  // edges count whether or not a wall covers them
    QCOMPARE(Acustica::distanciaAMuros({1, 2.5}, r), 0.5);
    r.vertices.clear();
    QVERIFY(std::isinf(Acustica::distanciaAMuros({1, 1}, r)));
    // A single vertex still counts as a side of no length: from (4, 5) to (1, 1) is 5.
    r.vertices = {{1, 1}};
    QCOMPARE(Acustica::distanciaAMuros({4, 5}, r), 5.0);
}

QTEST_APPLESS_MAIN(Medidas)
#include "tst_medidas.moc"
