/*
 * Checks how the anchors of a dimension line resolve against a room and how they follow changes to
 * it. Slots that need a room build their own copy with conCosas, so they share no changing state
 * and can run in any order. The tests go from a single anchor, turned into a point or a name, to
 * whole lines with their text, points, spans and length. Corner anchors are also renumbered after
 * a corner is removed or inserted.
 */
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Anclas.h"
#include "Salas.h"

#include <QTest>

#include <cmath>

using Ancla = Cota::Ancla;

namespace {
Recinto conCosas()
{
    Recinto r = rectangulo(4, 3, 2.5);
    Abertura ventana;
    ventana.id = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    ventana.cara = "muro-2";  // (4, 0) to (4, 3)
    ventana.aLaEsquina = 0;
    ventana.ancho = 1.2;
    Abertura hueco = ventana;
    hueco.id = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
    hueco.tipo = Abertura::Tipo::vano;
    // No face has this id, so the opening exists but has no place on a wall.
    hueco.cara = "nadie";
    r.aberturas = {ventana, hueco};
    Bocina a1;
    a1.letra = Bocina::Letra::a;
    a1.x = 1;
    a1.y = 0.5;
    // A second speaker with the same letter, 2 m further along, shows which one an anchor by
    // letter finds.
    Bocina a2 = a1;
    a2.x = 3;
    r.bocinas = {a1, a2};
    return r;
}

// Must equal the ids set in conCosas, since an anchor refers to its opening by id.
const QUuid ventana = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
const QUuid hueco = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
} // namespace

class Anclas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Idioma::ponerTabla({}); }
    void puntos();
    void nombres();
    void pegadaA();
    void verticesQueVienenYVan();
    void tramosSinLoQueSeFue();
};

void Anclas::puntos()
{
    const Recinto r = conCosas();
    QCOMPARE(Geometria::punto(Ancla::libre({7, 8}), r), (Punto{7, 8}));
    QCOMPARE(Geometria::punto(Ancla::vertice(2), r), (Punto{4, 3}));
    QVERIFY(!Geometria::punto(Ancla::vertice(-1), r));
    QVERIFY(!Geometria::punto(Ancla::vertice(4), r));
    QCOMPARE(Geometria::punto(Ancla::abertura(ventana, true), r), (Punto{4, 0}));
    // The window starts at (4, 0) and is 1.2 m wide along muro-2, so its far end is (4, 1.2).
    const auto fin = Geometria::punto(Ancla::abertura(ventana, false), r);
    QVERIFY(fin && std::abs(fin->x - 4) < 1e-12 && std::abs(fin->y - 1.2) < 1e-12);
    QVERIFY(!Geometria::punto(Ancla::abertura(hueco, true), r));
    QVERIFY(!Geometria::punto(Ancla::abertura(QUuid::createUuid(), true), r));
    // Two speakers carry this letter; the first in the list wins, at x = 1 and not 3.
    QCOMPARE(Geometria::punto(Ancla::bocina(Bocina::Letra::a), r), (Punto{1, 0.5}));
    QVERIFY(!Geometria::punto(Ancla::bocina(Bocina::Letra::c), r));
    QVERIFY(!Geometria::punto(Ancla::escucha(), r));
    Recinto conEscucha = r;
    conEscucha.escucha = Punto{2, 2};
    QCOMPARE(Geometria::punto(Ancla::escucha(), conEscucha), (Punto{2, 2}));
}

void Anclas::nombres()
{
    const Recinto r = conCosas();
    QVERIFY(!Geometria::nombre(Ancla::libre({1, 1}), r));
    // Corners, speakers and the listener are named even when the room lacks them. An opening must
    // exist to get a name, but its wall need not.
    QCOMPARE(Geometria::nombre(Ancla::vertice(99), r), QStringLiteral("esquina"));
    QCOMPARE(Geometria::nombre(Ancla::abertura(ventana, true), r), QStringLiteral("ventana"));
    QCOMPARE(Geometria::nombre(Ancla::abertura(hueco, false), r), QStringLiteral("hueco"));
    QVERIFY(!Geometria::nombre(Ancla::abertura(QUuid::createUuid(), true), r));
    QCOMPARE(Geometria::nombre(Ancla::bocina(Bocina::Letra::ed), r), QStringLiteral("bocina EnvDer"));
    QCOMPARE(Geometria::nombre(Ancla::escucha(), r), QStringLiteral("escucha"));
}

void Anclas::pegadaA()
{
    const Recinto r = conCosas();
    Cota cadena;
    cadena.tipo = Cota::Tipo::encadenada;
    cadena.puntos = {Ancla::vertice(0), Ancla::libre({2, 2}), Ancla::bocina(Bocina::Letra::a), Ancla::escucha()};
    QCOMPARE(Geometria::pegadaA(cadena, r), QStringLiteral("esquina → punto → bocina Izq → escucha"));
    // The room has no listener, so the fourth anchor appears in the text above but gives no point.
    QCOMPARE(Geometria::resueltos(cadena, r), (std::vector<Punto>{{0, 0}, {2, 2}, {1, 0.5}}));
    Cota libre;
    libre.puntos = {Ancla::libre({0, 0}), Ancla::libre({1, 1})};
    QVERIFY(!Geometria::pegadaA(libre, r));
    QCOMPARE(Geometria::resueltos(libre, r).size(), size_t(2));
    // A free point and a lost opening leave nothing to be attached to, so there is no text.
    Cota perdida;
    perdida.puntos = {Ancla::libre({0, 0}), Ancla::abertura(QUuid::createUuid(), true)};
    QVERIFY(!Geometria::pegadaA(perdida, r));
}

void Anclas::verticesQueVienenYVan()
{
    Cota c;
    c.puntos = {Ancla::vertice(1), Ancla::vertice(2), Ancla::vertice(4), Ancla::escucha()};
    // The anchor on the removed corner becomes a free point at the position passed in, 4 drops to
    // 3, and 1 stays because it lies before the removed corner.
    const auto quitada = Geometria::trasQuitarVertice({c}, 2, {5, 5});
    QCOMPARE(quitada[0].puntos,
             (std::vector<Ancla>{Ancla::vertice(1), Ancla::libre({5, 5}), Ancla::vertice(3), Ancla::escucha()}));
    // Starts again from the unchanged c: anchors at or after index 2 move up by one, so 2 becomes
    // 3 and 4 becomes 5.
    const auto insertada = Geometria::trasInsertarVertice({c}, 2);
    QCOMPARE(insertada[0].puntos,
             (std::vector<Ancla>{Ancla::vertice(1), Ancla::vertice(3), Ancla::vertice(5), Ancla::escucha()}));
}

// A line keeps an anchor whose object is gone; its spans count only what resolves.
void Anclas::tramosSinLoQueSeFue()
{
    Recinto r = conCosas();
    Cota cota;
    cota.tipo = Cota::Tipo::encadenada;
    // Speaker b is not placed, so the points are (0, 0), (0, 3) and (4, 3). The line bridges the
    // gap with spans of 3 and 4.
    cota.puntos = {Ancla::vertice(0), Ancla::libre({0, 3}), Ancla::bocina(Bocina::Letra::b), Ancla::vertice(2)};
    const std::vector<double> tramos = Geometria::tramos(cota, r);
    QCOMPARE(tramos.size(), std::size_t(2));
    QCOMPARE(tramos[0], 3.0);
    QCOMPARE(tramos[1], 4.0);
    QCOMPARE(Geometria::largo(cota, r), 7.0);
    // Only corner 1 resolves, and one point makes no span, so the length is zero.
    cota.puntos = {Ancla::escucha(), Ancla::vertice(1)};
    QVERIFY(Geometria::tramos(cota, r).empty());
    QCOMPARE(Geometria::largo(cota, r), 0.0);
}

QTEST_APPLESS_MAIN(Anclas)
#include "tst_anclas.moc"
