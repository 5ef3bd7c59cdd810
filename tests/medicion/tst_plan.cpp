/*
 * Exercises the measurement plan: the spacing rules, moving and restoring positions, changing the
 * ISO level, and the read-outs for place, noise margin and progress. Each test builds a small
 * rectangular project with sala, fills in the plan or the records it needs, and checks both the
 * return value and what was written into the project. The functions change the project in place,
 * so the refusal tests keep a copy and compare it afterwards.
 */
#include "Negocio/Medicion/Plan.h"

#include <QTest>

#include <cmath>

using namespace Medicion;

namespace {

// Builds a room with one corner at the origin and a height of 3 m. The outline is written through
// a reference, since a copy of the room would leave the project without it.
Proyecto sala(double largo = 5, double ancho = 4)
{
    Proyecto p;
    Recinto& r = p.recinto();
    r.vertices = {{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}};
    r.alto = 3;
    return p;
}

Posicion posicion(qint64 n, double x, double y, Posicion::Origen origen = Posicion::Origen::propuesta)
{
    Posicion p;
    p.numero = n;
    p.x = x;
    p.y = y;
    p.origen = origen;
    return p;
}

} // namespace

class PruebaPlan : public QObject {
    Q_OBJECT
private slots:
    void reglasSinProyecto()
    {
        QCOMPARE(reglasDePosicion(nullptr), (Acustica::ReglasDePosicion{1, 2, 1, 0.25}));
        Proyecto p = sala();
        p.plan.radioMinimo = 0.8;
        // The wall distance comes from the plan's radioMinimo (0.8) and the spacing between
        // positions from the second argument (1.5), while the axis distance keeps its 0.25.
        const Acustica::ReglasDePosicion r = reglasDePosicion(&p, 1.5);
        QCOMPARE(r.aMuro, 0.8);
        QCOMPARE(r.entrePosiciones, 1.5);
        QCOMPARE(r.aEje, 0.25);
        // The loudspeaker distance is only required to be finite and not negative; no exact figure
        // is fixed here.
        QVERIFY(r.aBocina >= 0 && std::isfinite(r.aBocina));
    }

    void moverRedondeaAlCentimetro()
    {
        Proyecto p = sala();
        p.plan.posiciones = {posicion(1, 1, 1), posicion(2, 3, 1)};
        // Coordinates are rounded to 0.01 m with halves going up: 1.234 becomes 1.23 and 0.125
        // becomes 0.13. The checks allow 1e-12 because such decimals have no exact binary form.
        QVERIFY(moverPosicion(p, 2, Punto{1.234, 0.125}));
        QVERIFY(std::fabs(p.plan.posiciones[1].x - 1.23) < 1e-12);
        QVERIFY(std::fabs(p.plan.posiciones[1].y - 0.13) < 1e-12);
        QCOMPARE(p.plan.posiciones[1].origen, Posicion::Origen::movida);
        // A number that is not in the plan and a coordinate that is not finite are both refused,
        // and the whole project has to stay as it was.
        const Proyecto antes = p;
        QVERIFY(!moverPosicion(p, 7, Punto{1, 1}));
        QVERIFY(!moverPosicion(p, 1, Punto{qQNaN(), 1}));
        QCOMPARE(p, antes);
    }

    void soltarEscribeLaHistoria()
    {
        Proyecto p = sala();
        // In the 5 × 4 room the walls lie 0.85, 4.15, 2 and 2 m away, so the nearest one gives the
        // 0.85 m in the event's detail.
        p.plan.posiciones = {posicion(2, 0.85, 2)};
        const std::optional<EventoDelHistorial> e = soltarPosicion(p, 2);
        QVERIFY(e);
        QCOMPARE(e->tipo, EventoDelHistorial::Tipo::cambio);
        QCOMPARE(e->titulo, QStringLiteral("Movió la posición 2"));
        QCOMPARE(e->detalle, QStringLiteral("0.85 m del muro"));
        QVERIFY(!e->instantanea && !e->recinto);
        // The event is returned and also appended to the project's history, once. The unknown
        // position 3 below yields no event.
        QCOMPARE(p.historial.size(), std::size_t(1));
        QVERIFY(!soltarPosicion(p, 3));
        QCOMPARE(tituloDePosicionConTomas(2), QStringLiteral("La posición 2 ya tenía tomas"));
    }

    void cambiarNivel_data()
    {
        QTest::addColumn<int>("movidas");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("none moved") << 0 << QString();
        QTest::newRow("one moved") << 1
                                   << "El nivel precisión pide otras: la que moviste a mano volvió a su sitio. **Ctrl+Z** no lo deshace.";
        QTest::newRow("three moved")
            << 3 << "El nivel precisión pide otras: las 3 que moviste a mano volvieron a su sitio. **Ctrl+Z** no lo deshace.";
    }
    void cambiarNivel()
    {
        QFETCH(int, movidas);
        QFETCH(QString, aviso);
        Proyecto p = sala(8, 6);
        p.plan.nivel = NivelISO::ingenieria;
        p.plan.aceptado = true;
        // The first movidas positions are marked as moved by hand and the rest as proposed, so
        // that one loop serves the rows for 0, 1 and 3.
        for (int i = 0; i < 3; ++i)
            p.plan.posiciones.push_back(
                posicion(i + 1, 1 + i, 1, i < movidas ? Posicion::Origen::movida : Posicion::Origen::propuesta));
        // The namespace has to be written out, because inside the class the plain name finds this
        // test slot and hides the function.
        const CambioDeNivel c = Medicion::cambiarNivel(p, NivelISO::precision, reglasDePosicion(&p));
        QVERIFY(c.cambio);
        // No notice is expected when nothing had been moved; value_or turns that into an empty
        // string so that the three rows share one comparison.
        QCOMPARE(c.aviso.value_or(QString()), aviso);
        QCOMPARE(p.plan.nivel, NivelISO::precision);
        // The new level replaces the working positions with its own proposal, which drops moves
        // made by hand but keeps the plan accepted.
        QCOMPARE(p.plan.posiciones, p.plan.propuestas);
        QVERIFY(p.plan.aceptado);
        for (const Posicion& pos : p.plan.posiciones)
            QCOMPARE(pos.origen, Posicion::Origen::propuesta);
        // Asking for the level already in force changes nothing and returns a default result.
        QCOMPARE(Medicion::cambiarNivel(p, NivelISO::precision, reglasDePosicion(&p)), CambioDeNivel{});
    }

    void prepararSoloUnPlanVacio()
    {
        Proyecto p = sala(8, 6);
        QVERIFY(prepararPlan(p, NivelISO::control, 1.5, reglasDePosicion(&p)));
        QCOMPARE(p.plan.nivel, NivelISO::control);
        QCOMPARE(p.plan.posiciones.size(), std::size_t(1));
        QCOMPARE(p.plan.posiciones[0].z, 1.5);
        const PlanDeMedicion antes = p.plan;
        // A plan that already has positions is left alone: neither the new level nor the height of
        // 1.2 is applied.
        QVERIFY(!prepararPlan(p, NivelISO::precision, 1.2, reglasDePosicion(&p)));
        QCOMPARE(p.plan, antes);
    }

    void devolver()
    {
        Proyecto p = sala();
        p.plan.propuestas = {posicion(1, 1, 1)};
        p.plan.posiciones = {posicion(1, 2, 2, Posicion::Origen::movida), posicion(2, 3, 3)};
        QVERIFY(devolverPosicion(p, 1));
        // Restoring copies the proposed position with the same number, so the origin goes back to
        // proposed along with the coordinates.
        QCOMPARE(p.plan.posiciones[0], posicion(1, 1, 1));
        QVERIFY(!devolverPosicion(p, 2));  // not in the proposal
    }

    void lugar_data()
    {
        QTest::addColumn<double>("fx");
        QTest::addColumn<double>("fy");
        QTest::addColumn<QString>("texto");
        QTest::newRow("30 % / 70 %") << 0.3 << 0.7 << "fondo izquierda";
        QTest::newRow("middle") << 0.5 << 0.5 << "centro";
        // The limit belongs to the middle: a depth of exactly 0.55 still reads as the centre.
        QTest::newRow("55 % deep exactly") << 0.5 << 0.55 << "centro";
        QTest::newRow("front right") << 0.9 << 0.1 << "frente derecha";
    }
    void lugar()
    {
        QFETCH(double, fx);
        QFETCH(double, fy);
        QFETCH(QString, texto);
        // The room is 4 × 2 and shifted by 1 on both axes. The row 0.3 / 0.7 therefore lands at
        // (2.2, 2.4), which would read wrongly if the offset were not subtracted.
        Proyecto p = sala(4, 2);
        for (Punto& v : p.recinto().vertices)
            v = Punto{v.x + 1, v.y + 1};  // the read-out is relative to the outline
        QCOMPARE(Medicion::lugar(p, posicion(1, 1 + fx * 4, 1 + fy * 2)), texto);
    }

    void ruidoPorBandaConRegistrosCortos()
    {
        RuidoDeFondo r;
        r.dB = {40, 35, 30};
        QCOMPARE(ruidoEnBanda(r, 2), std::optional<double>(30));
        // Indices past the end of the record and below zero give an empty value instead of reading
        // outside the vector.
        QCOMPARE(ruidoEnBanda(r, 3), std::optional<double>());
        QCOMPARE(ruidoEnBanda(r, -1), std::optional<double>());
        Proyecto p = sala();
        QCOMPARE(margenSobreElRuido(p, 94), std::optional<double>());
        p.ruidos = {r};
        // The short record is read as far as it goes: bands above it are left out.
        const double fs = frecuenciaDeSchroeder(p.recinto());
        const std::optional<double> m = margenSobreElRuido(p, 94);
        // The margin is the level minus the loudest band from Schroeder's frequency upwards. With
        // 40, 35 and 30 dB at 63, 125 and 250 Hz that is 94 − 40 = 54, 94 − 35 = 59 or 94 − 30 =
        // 64, and above 250 Hz no recorded band is left.
        const std::optional<double> esperado = fs <= 63 ? std::optional<double>(54)
            : fs <= 125                                 ? std::optional<double>(59)
            : fs <= 250                                 ? std::optional<double>(64)
                                                        : std::nullopt;
        QCOMPARE(m, esperado);
        // The sixth band, 2 kHz, is now the loudest at 50 dB and decides the margin: 94 − 50 = 44.
        r.dB = {40, 35, 30, 28, 25, 50, 20, 15};
        p.ruidos = {r};
        QCOMPARE(margenSobreElRuido(p, 94), std::optional<double>(44));
        p.ruidos[0].dB.clear();
        QCOMPARE(margenSobreElRuido(p, 94), std::optional<double>());
    }

    // A digitally silent input gives margins no microphone can show: past 90 dB the
    // read-out says so instead of a number.
    void textoDelMargen_data()
    {
        QTest::addColumn<double>("margen");
        QTest::addColumn<QString>("texto");
        QTest::newRow("usual") << 44.4 << QStringLiteral("44 dB");
        QTest::newRow("negative") << -3.0 << QStringLiteral("-3 dB");
        QTest::newRow("at the edge") << 90.0 << QStringLiteral("90 dB");
        // The limit is compared before or after rounding with the same outcome here: 90.6 is past
        // 90, while exactly 90 is still shown as a number.
        QTest::newRow("past it") << 90.6 << QStringLiteral("> 90 dB");
        QTest::newRow("silence") << 182.0 << QStringLiteral("> 90 dB");
    }
    void textoDelMargen()
    {
        QFETCH(double, margen);
        QFETCH(QString, texto);
        QCOMPARE(textoDeMargen(margen), texto);
        // The status bar reads it the same way from a noise record.
        Proyecto p = sala();
        RuidoDeFondo r;
        // With equal noise in the eight bands, the margin is the same whichever bands count: for
        // 44.4 the noise is 49.6 dB, and 94 − 49.6 gives 44.4 back.
        r.dB = std::vector<double>(8, 94 - margen);
        p.ruidos = {r};
        QCOMPARE(textoDeMargen(*margenSobreElRuido(p, 94)), texto);
    }

    void estadoDeUnaPosicion()
    {
        Proyecto p = sala();
        QCOMPARE(estadoDe(p, 1).hechas(), 0);
        Barrido b;
        Toma t;
        t.posicion = 1;
        t.bocina = Bocina::Letra::a;
        t.valida = std::vector<bool>(8, true);
        t.t20 = std::vector<std::optional<double>>(8, 0.4);
        // Only loudspeaker A has a take at this position, so one of the two expected loudspeakers
        // is done and the position stays incomplete.
        b.tomas = {t};
        p.barridos = {b};
        const EstadoDePosicion e = estadoDe(p, 1);
        QCOMPARE(e.bocinas.size(), std::size_t(2));  // A and B sound by default
        QCOMPARE(e.hechas(), 1);
        QVERIFY(!e.completa());
    }

    void schroederSinVolumen()
    {
        // Schroeder's frequency divides by the volume, so an empty room returns 0 instead of an
        // infinite or undefined value.
        QCOMPARE(frecuenciaDeSchroeder(Recinto{}), 0.0);
    }
};

QTEST_GUILESS_MAIN(PruebaPlan)
#include "tst_plan.moc"
