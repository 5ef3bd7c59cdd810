/*
 * Checks which faults a point or a numbered position has in a room, the text of each fault, and
 * the positions and permitted zone computed from the same rules. proponerPosiciones gathers the
 * admissible candidates, picks the requested number among them and numbers them by rows; its
 * result also tells whether it is complete, cancelled or needs a notice. Several tests pass the
 * computed points back through faltas, so both sides must apply the rules alike. Language and
 * units are global settings, fixed before the first test.
 */
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Acustica/ZonaPermitida.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"
#include "Salas.h"

#include <QTest>

#include <cmath>
#include <set>

using Acustica::Falta;
using Faltas = std::vector<Falta>;
// Lets the list of faults and, below, the single fault travel through QTest columns.
Q_DECLARE_METATYPE(Faltas)
Q_DECLARE_METATYPE(Acustica::Falta)

namespace {
// Shared by nearly every test: 1 m to walls and loudspeakers, 2 m between positions and 0.25 m to
// the room's centre lines.
const Acustica::ReglasDePosicion reglas{1, 2, 1, 0.25};
} // namespace

class Posiciones : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Idioma::ponerTabla({});
        // The expected texts give distances in metres, so feet are switched off.
        Formato::ponerEnPies(false);
    }
    void faltas_data();
    void faltas();
    void ejeDeLaCajaNoDelCentroide();
    void faltasDeUnaPosicion();
    void textos_data();
    void textos();
    void candidatosRespetanReglas();
    void unaSolaPosicion_data();
    void unaSolaPosicion();
    void numeradasPorFilas();
    void masQueLosCandidatos();
    void salaSinLugar();
    void cancelada();
    void rejillasDeUnaSalaQueNoExiste();
};

void Posiciones::faltas_data()
{
    QTest::addColumn<Punto>("punto");
    QTest::addColumn<Faltas>("esperadas");
    QTest::newRow("admisible") << Punto{1.2, 1.2} << Faltas{};
    // A point outside gets that fault alone, although it is also too close to the wall.
    QTest::newRow("fuera, aunque junto al muro y la bocina") << Punto{-0.1, 0.5} << Faltas{Falta::fuera()};
    // The distance asked for is itself allowed; the next row, 1 mm closer, is a fault.
    QTest::newRow("justo a 1 m del muro") << Punto{1, 1.2} << Faltas{};
    QTest::newRow("1 mm más cerca") << Punto{0.999, 1.2} << Faltas{Falta::muro(0.999, 1)};
    // Loudspeaker b is exactly 1 m away and so is not reported.
    QTest::newRow("sobre la bocina") << Punto{3, 1.2} << Faltas{Falta::bocina(Bocina::Letra::a, 0)};
    // x = 3.5 is the centre line of the 7 m room and lies midway between the two loudspeakers.
    QTest::newRow("cerca de dos bocinas") << Punto{3.5, 1.2}
                                          << Faltas{Falta::bocina(Bocina::Letra::a, 0.5), Falta::bocina(Bocina::Letra::b, 0.5),
                                                    Falta::eje()};
    QTest::newRow("muro, bocina y eje en orden") << Punto{3.5, 0.5}
                                                 << Faltas{Falta::muro(0.5, 1), Falta::bocina(Bocina::Letra::a, std::hypot(0.5, 0.7)),
                                                           Falta::bocina(Bocina::Letra::b, std::hypot(0.5, 0.7)), Falta::eje()};
}

void Posiciones::faltas()
{
    QFETCH(Punto, punto);
    QFETCH(Faltas, esperadas);
    Recinto r = rectangulo(7, 6, 2.5);
    r.bocinas = {bocina(Bocina::Letra::a, 3, 1.2), bocina(Bocina::Letra::b, 4, 1.2)};
    const auto halladas = Acustica::faltas(punto, r, reglas);
    // Comparing the sizes first ends the test on a mismatch, so the loop never indexes past either
    // list.
    QCOMPARE(halladas.size(), esperadas.size());
    for (size_t k = 0; k < esperadas.size(); ++k) {
        QCOMPARE(halladas[k].caso.index(), esperadas[k].caso.index());
        // Distances are computed with rounding, so they are compared with a tolerance instead of
        // comparing whole faults.
        if (const auto* m = std::get_if<Falta::Muro>(&halladas[k].caso)) {
            QVERIFY(std::abs(m->distancia - std::get<Falta::Muro>(esperadas[k].caso).distancia) < 1e-9);
            QCOMPARE(m->pide, 1.0);
        }
        if (const auto* b = std::get_if<Falta::DeBocina>(&halladas[k].caso)) {
            QCOMPARE(b->letra, std::get<Falta::DeBocina>(esperadas[k].caso).letra);
            QVERIFY(std::abs(b->distancia - std::get<Falta::DeBocina>(esperadas[k].caso).distancia) < 1e-9);
        }
    }
}

void Posiciones::ejeDeLaCajaNoDelCentroide()
{
    // The L's bounding box is 8 x 8: its centre lines are x = 4 and y = 4.
    const Recinto r = ele();
    QCOMPARE(Acustica::faltas(Punto{4.1, 1.5}, r, reglas), (Faltas{Falta::eje()}));
    QCOMPARE(Acustica::faltas(Punto{1.5, 4.1}, r, reglas), (Faltas{Falta::eje()}));
    // 1 m from x = 4 and 2.5 m from y = 4, so neither line is near.
    QVERIFY(Acustica::faltas(Punto{5, 1.5}, r, reglas).empty());
}

void Posiciones::faltasDeUnaPosicion()
{
    const Recinto r = rectangulo(7, 6, 2.5);
    const Posicion p{1, 1.5, 1.5, 1.2, Posicion::Origen::propuesta};
    const Posicion cerca{2, 2.5, 1.5, 1.2, Posicion::Origen::propuesta};
    const Posicion mismoNumero{1, 1.6, 1.5, 1.2, Posicion::Origen::movida};
    const Posicion lejos{3, 5.5, 4.5, 1.2, Posicion::Origen::propuesta};
    // The list holds the position itself and another with the same number 1, only 0.1 m away.
    // Neither is reported, because entries with its own number are skipped; number 3 is 5 m away.
    const auto halladas = Acustica::faltas(p, {p, cerca, mismoNumero, lejos}, r, reglas);
    QCOMPARE(halladas, (Faltas{Falta::otraPosicion(2, 1, 2)}));
    const Posicion fuera{4, -1, 1.5, 1.2, Posicion::Origen::movida};
    // Being outside does not silence the distance to other positions, so both faults are expected,
    // fuera first.
    const auto deFuera = Acustica::faltas(fuera, {fuera, {5, -1.5, 1.5, 1.2, Posicion::Origen::movida}}, r, reglas);
    QCOMPARE(deFuera, (Faltas{Falta::fuera(), Falta::otraPosicion(5, 0.5, 2)}));
}

void Posiciones::textos_data()
{
    QTest::addColumn<Falta>("falta");
    QTest::addColumn<QString>("texto");
    QTest::newRow("muro") << Falta::muro(0.85, 1) << "a 0.85 m del muro · pide 1.00 m";
    // The text names the distance in force, not a fixed one.
    QTest::newRow("muro que pide 1.5") << Falta::muro(0.85, 1.5) << "a 0.85 m del muro · pide 1.50 m";
    // Unlike the wall and position texts, this one does not say what distance is asked.
    QTest::newRow("bocina") << Falta::bocina(Bocina::Letra::ei, 0.4) << "a 0.40 m de la bocina EnvIzq";
    QTest::newRow("posición") << Falta::otraPosicion(3, 1.25, 2) << "a 1.25 m de la posición 3 · pide 2.00 m";
    QTest::newRow("posición que pide 1.2") << Falta::otraPosicion(3, 1, 1.2) << "a 1.00 m de la posición 3 · pide 1.20 m";
    QTest::newRow("eje") << Falta::eje() << "sobre un eje del cuarto: ahí los modos se cancelan";
    QTest::newRow("fuera") << Falta::fuera() << "fuera del cuarto";
}

void Posiciones::textos()
{
    QFETCH(Falta, falta);
    QFETCH(QString, texto);
    QCOMPARE(falta.texto(), texto);
}

void Posiciones::candidatosRespetanReglas()
{
    const Recinto r = rectangulo(4, 3, 2.5);
    const auto propuesta = Acustica::proponerPosiciones(r, 12, reglas, 1.2);
    QVERIFY(propuesta.candidatos > 0);
    for (const Posicion& p : propuesta.posiciones) {
        // Candidates keep 5 cm beyond each rule: 1.05 m from the walls instead of 1, and 0.30 from
        // the centre lines x = 2 and y = 1.5 instead of 0.25.
        QVERIFY(Acustica::distanciaAMuros({p.x, p.y}, r) >= 1.05 - 1e-9);
        QVERIFY(std::abs(p.x - 2) >= 0.30 - 1e-9);
        QVERIFY(std::abs(p.y - 1.5) >= 0.30 - 1e-9);
        QCOMPARE(p.z, 1.2);
        QCOMPARE(p.origen, Posicion::Origen::propuesta);
    }
}

void Posiciones::unaSolaPosicion_data()
{
    QTest::addColumn<qint64>("cuantas");
    // Zero and negative requests are treated as a request for one position.
    QTest::newRow("0") << qint64(0);
    QTest::newRow("1") << qint64(1);
    QTest::newRow("-3") << qint64(-3);
}

void Posiciones::unaSolaPosicion()
{
    QFETCH(qint64, cuantas);
    const Recinto r = rectangulo(7, 6, 2.5);
    const auto propuesta = Acustica::proponerPosiciones(r, cuantas, reglas, 1.5);
    QCOMPARE(propuesta.posiciones.size(), size_t(1));
    const Posicion& p = propuesta.posiciones[0];
    QCOMPARE(p.numero, qint64(1));
    // The admissible point nearest (3.5, 3): 0.30 m off both centre lines.
    QVERIFY(std::abs(p.x - 3.2) < 1e-9);
    QVERIFY(std::abs(p.y - 2.7) < 1e-9);
    // Holds for the requests of 0 and -3 too: one position is then a full answer, with no notice.
    QVERIFY(propuesta.completa());
    QVERIFY(!propuesta.aviso());
}

void Posiciones::numeradasPorFilas()
{
    const Recinto r = rectangulo(10, 8, 3);
    const auto propuesta = Acustica::proponerPosiciones(r, 6, reglas, 1.2);
    QCOMPARE(propuesta.posiciones.size(), size_t(6));
    std::set<std::pair<double, double>> distintos;
    for (size_t k = 0; k < propuesta.posiciones.size(); ++k) {
        const Posicion& p = propuesta.posiciones[k];
        QCOMPARE(p.numero, qint64(k + 1));
        // Each proposed point must also pass the check applied to any other point.
        QVERIFY(Acustica::faltas(Punto{p.x, p.y}, r, reglas).empty());
        distintos.insert({p.x, p.y});
        if (k > 0) {
            const Posicion& a = propuesta.posiciones[k - 1];
            // Numbers follow y first, then x within a row.
            QVERIFY(a.y < p.y || (a.y == p.y && a.x <= p.x));
        }
    }
    QCOMPARE(distintos.size(), size_t(6));
    // Spread over the admissible 7.9 x 5.9 m: no two of them close together.
    double menor = qInf();
    for (const Posicion& a : propuesta.posiciones)
        for (const Posicion& b : propuesta.posiciones)
            if (a.numero != b.numero)
                menor = std::min(menor, std::hypot(a.x - b.x, a.y - b.y));
    // 2.9 m is well over the 2 m the rules ask for, so the positions must really spread and not
    // just keep the minimum.
    QVERIFY2(menor > 2.9, qPrintable(QString::number(menor)));
}

// Fewer admissible points than asked for: only distinct points, and the caller is told.
void Posiciones::masQueLosCandidatos()
{
    const Recinto r = rectangulo(2.2, 2.2, 2.5);
    // With an axis distance of 0 the centre lines still exclude the points lying on them.
    const Acustica::ReglasDePosicion sinEje{1, 2, 1, 0};
    const auto propuesta = Acustica::proponerPosiciones(r, 5, sinEje, 1.2);
    // At 1.05 m from the walls each axis runs from 1.05 to 1.15. The middle, 1.10, is on a centre
    // line and drops out, which leaves 2 × 2 points.
    QCOMPARE(propuesta.candidatos, qint64(4));  // (1.05 | 1.15) x (1.05 | 1.15)
    QCOMPARE(propuesta.posiciones.size(), size_t(4));
    std::set<std::pair<double, double>> distintos;
    for (const Posicion& p : propuesta.posiciones)
        distintos.insert({p.x, p.y});
    QCOMPARE(distintos.size(), size_t(4));
    QVERIFY(!propuesta.completa());
    QCOMPARE(propuesta.aviso().value_or(QString()), QStringLiteral("Solo caben 4 posiciones distintas de las 5 pedidas."));
    // A copy cut down to one position reaches the singular wording: the notice counts the
    // positions held now, while the 5 requested stay recorded.
    auto una = propuesta;
    una.posiciones.resize(1);
    QCOMPARE(una.aviso().value_or(QString()), QStringLiteral("Solo cabe 1 posición distinta de las 5 pedidas."));
}

void Posiciones::salaSinLugar()
{
    // Even the centre is only 0.75 m from the walls, so no point qualifies and the caller gets a
    // notice.
    const auto propuesta = Acustica::proponerPosiciones(rectangulo(1.5, 1.5, 2.5), 3, reglas, 1.2);
    QVERIFY(propuesta.posiciones.empty());
    QCOMPARE(propuesta.candidatos, qint64(0));
    QVERIFY(propuesta.aviso());
    // A room without vertices also yields an empty list.
    QVERIFY(Acustica::proponerPosiciones(Recinto{}, 3, reglas, 1.2).posiciones.empty());
}

void Posiciones::cancelada()
{
    // Already set before the call, so the search must stop by itself. The flag is passed by
    // pointer and has to outlive the call.
    std::atomic<bool> cancelar{true};
    const auto propuesta = Acustica::proponerPosiciones(rectangulo(10, 8, 3), 6, reglas, 1.2, &cancelar);
    QVERIFY(propuesta.cancelada);
    QVERIFY(propuesta.posiciones.empty());
    // An empty result after cancelling carries no notice, unlike a room without space.
    QVERIFY(!propuesta.aviso());
}

// A room of a kilometre (only a damaged file or a bug makes one) must not make a grid of
// 10^8 cells: the grids coarsen, so that the zone drawn at each repaint and the search for
// positions stay within what a real room needs. A real room keeps its 0.1 m and 5 cm grids.
void Posiciones::rejillasDeUnaSalaQueNoExiste()
{
    const Recinto real = rectangulo(10, 8, 3);
    const auto zonaReal = Acustica::zonaPermitida(real, reglas);
    QCOMPARE(zonaReal.lado, 0.1);
    // Keeps the loop below from passing on an empty zone.
    QVERIFY(!zonaReal.centros.empty());
    for (const Punto& c : zonaReal.centros)
        QVERIFY(Acustica::faltas(c, real, reglas).empty());

    const Recinto enorme = rectangulo(1000, 1000, 3);
    const auto zona = Acustica::zonaPermitida(enorme, reglas);
    // At 5 cm the search alone would need 20,000 × 20,000 cells, so the cell side must grow with
    // the room.
    QVERIFY(zona.lado > 0.1);
    QVERIFY(!zona.centros.empty());
    QVERIFY(qint64(zona.centros.size()) <= Geometria::celdasMaximas);
    const auto propuesta = Acustica::proponerPosiciones(enorme, 3, reglas, 1.2);
    QCOMPARE(propuesta.posiciones.size(), size_t(3));
    // The search has its own limit, apart from the one for the drawn zone, and the coarser grid
    // must still yield the three positions.
    QVERIFY(propuesta.candidatos <= Geometria::celdasDeBusqueda);
}

QTEST_APPLESS_MAIN(Posiciones)
#include "tst_posiciones.moc"
