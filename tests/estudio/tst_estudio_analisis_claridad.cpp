// Clarity and STI of the analysed sweep set, and the band mixer's content on the clarity
// and STI tabs.

#include "Analizable.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

using namespace Analizable;
using L = Bocina::Letra;
using P = Claridad::Parametro;
using Pestana = EstudioFacade::PestanaDeAnalisis;
using RangoEsperado = std::optional<std::pair<double, double>>;

// Checks the clarity figures and STI that the studio facade gives for the analysed sweep set, and
// how the band mixer shows them. The projects are opened without a package, so the figures are
// estimated from the decay times placed in each take and can be worked out by hand. The use of the
// room picks the figure and its range until the user chooses another, and the mixer follows that
// choice only while the analysis view and the clarity or STI tab are showing.
Q_DECLARE_METATYPE(UsoDelCuarto)
Q_DECLARE_METATYPE(Claridad::Parametro)
Q_DECLARE_METATYPE(RangoEsperado)
Q_DECLARE_METATYPE(NivelISO)
Q_DECLARE_METATYPE(std::vector<bool>)

class PruebaClaridad : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // A purely exponential decay gives closed formulas. With 0.5 s, the energy left after 50 ms is
    // exp(-13.82 * 0.05 / 0.5) = 0.251, so D50 is 0.749 and C50 is 10 * log10(0.749 / 0.251) =
    // 4.75 dB. Ts is 0.5 / 13.82 = 0.0362 s.
    void estimadaDeMedioSegundo()
    {
        Proyecto p = sala(QStringLiteral("Estimada"));
        Bandas8 t(8);
        t[3] = 0.5;
        p.barridos = {barrido({medida(1, L::a, t)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto c = e.claridad(p.barridos[0].tomas[0]);
        QVERIFY(c && c->teorica);
        const auto& b = c->bandas[3];
        QVERIFY(std::abs(*b.c50 - 4.75) < 0.01);
        QVERIFY(std::abs(*b.c80 - 9.10) < 0.01);
        QVERIFY(std::abs(*b.d50 - 0.749) < 0.001);
        QVERIFY(std::abs(*b.ts - 0.0362) < 0.0001);
        // A band without a decay time gets no figures, while its neighbour keeps its own.
        QVERIFY(!c->bandas[4].c50);
        QVERIFY(e.claridadEsTeorica());
        // Only one middle band: no single figure.
        QVERIFY(!e.claridadMedia(P::c50));
    }

    // A take with no times has no clarity, and that empty answer must not be cached, or the take
    // would stay empty after its times arrive.
    void sinTiemposNoSeGuarda()
    {
        Proyecto p = sala(QStringLiteral("Sin tiempos"));
        p.barridos = {barrido({medida(1, L::a, Bandas8(8))})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const Toma vacia = p.barridos[0].tomas[0];
        QVERIFY(!e.claridad(vacia));
        // The same take with times now has figures: the empty answer was not kept.
        Toma conTiempos = vacia;
        // The copy keeps the take's id, so a stored empty answer would be found here.
        conTiempos.t20 = Bandas8(8, 0.5);
        QVERIFY(e.claridad(conTiempos));
    }

    // Speech rooms are judged by C50 and the other two by C80. The restaurant has a figure but no
    // range, so an empty range is a valid answer and not an error.
    void figuraPorUso_data()
    {
        QTest::addColumn<UsoDelCuarto>("uso");
        QTest::addColumn<Claridad::Parametro>("figura");
        QTest::addColumn<RangoEsperado>("rango");
        QTest::newRow("aula") << UsoDelCuarto::aula << P::c50 << RangoEsperado{{0, 10}};
        QTest::newRow("oficina") << UsoDelCuarto::oficina << P::c50 << RangoEsperado{{0, 10}};
        QTest::newRow("restaurante") << UsoDelCuarto::restaurante << P::c80 << RangoEsperado{};
        QTest::newRow("culto") << UsoDelCuarto::culto << P::c80 << RangoEsperado{{-2, 2}};
    }

    void figuraPorUso()
    {
        QFETCH(UsoDelCuarto, uso);
        QFETCH(Claridad::Parametro, figura);
        QFETCH(RangoEsperado, rango);
        Proyecto p = sala(QStringLiteral("Uso"));
        p.uso = uso;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.parametroEnClaridad(), figura);
        QCOMPARE(e.rangoDeClaridad(figura), rango);

        // A figure the user picked wins over the use.
        QSignalSpy cambio(&e, &EstudioFacade::parametroDeClaridadCambio);
        // Set twice on purpose: the second call changes nothing and must not send the signal
        // again.
        e.ponerParametroDeClaridad(P::ts);
        e.ponerParametroDeClaridad(P::ts);
        QCOMPARE(cambio.count(), 1);
        QCOMPARE(e.parametroEnClaridad(), P::ts);
        // Ts has no recommended range in any of these rows, whatever the use.
        QVERIFY(!e.rangoDeClaridad(P::ts));
    }

    // Without a project the figure is C80. With a project but no current set, the answer keeps its
    // eight bands and leaves them empty, so callers can go through them without a special case.
    void sinProyectoNiBarrido()
    {
        EstudioFacade vacio;
        QCOMPARE(vacio.parametroEnClaridad(), P::c80);
        QVERIFY(!vacio.rangoDeClaridad(P::c50));

        Proyecto p = sala(QStringLiteral("Sin barrido"));
        p.barridos = {barrido({medida(1, L::a)}, false)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto bandas = e.claridadDelBarrido();
        QCOMPARE(bandas.size(), size_t(8));
        QVERIFY(std::all_of(bandas.begin(), bandas.end(), [](const auto& b) { return !b.c50 && !b.c80 && !b.d50 && !b.ts; }));
        QVERIFY(e.stiPorPosicion().empty());
        QVERIFY(!e.claridadEsTeorica());
        e.ponerVista(Vista::analisis);
        e.ponerPestanaDeAnalisis(Pestana::claridad);
        // The view and the tab are right, but with nothing measured there is no clarity mixer to
        // show.
        QVERIFY(!e.mezclaDeClaridad());
    }

    // The takes are out of order on purpose, and the result has to come sorted by position.
    void stiPorPosicionOrdenado()
    {
        Proyecto p = sala(QStringLiteral("STI"));
        p.barridos = {barrido({medida(3, L::a, Bandas8(8, 0.4)), medida(1, L::a, Bandas8(8, 0.4)), medida(2, L::a, Bandas8(8, 0.4)),
                               medida(3, L::b, Bandas8(8, 1.2)), medida(1, L::b, Bandas8(8, 0.4)), medida(2, L::b, Bandas8(8, 2.0))})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto tomas = p.barridos[0].tomas;
        const auto sti = [&](size_t i) { return *e.claridad(tomas[i])->sti; };
        const auto porPosicion = e.stiPorPosicion();
        QCOMPARE(porPosicion.size(), size_t(3));
        QCOMPARE(porPosicion[0].posicion, qint64(1));
        QCOMPARE(porPosicion[1].posicion, qint64(2));
        QCOMPARE(porPosicion[2].posicion, qint64(3));
        // Position 1 averages takes 1 and 4, and position 3 takes 0 and 3: one of A and one of B
        // each time, although A is the default filter. The different times of B at positions 2 and
        // 3 would reveal a wrong pairing.
        QVERIFY(std::abs(porPosicion[0].sti - (sti(1) + sti(4)) / 2) < 1e-12);
        QVERIFY(std::abs(porPosicion[2].sti - (sti(0) + sti(3)) / 2) < 1e-12);
    }

    // On the STI tab the mixer's columns are positions instead of octaves, so there are as many as
    // positions measured.
    void mezcladoraDeSti()
    {
        Proyecto p = sala(QStringLiteral("Cine"));
        p.uso = UsoDelCuarto::cineEnCasa;
        // A short decay reads well, a long one does not.
        p.barridos = {barrido({medida(1, L::a, Bandas8(8, 0.3)), medida(2, L::a, Bandas8(8, 3.0)), medida(3, L::a, Bandas8(8, 0.4))})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        QVERIFY(!e.mezclaDeClaridad());  // a tab never chosen
        QCOMPARE(e.mezcla().titulo, QStringLiteral("Bandas"));

        e.ponerPestanaDeAnalisis(Pestana::sti);
        const auto sti = e.stiPorPosicion();
        // Makes sure the chosen times fall on both sides of 0.50 before the mixer is checked. Only
        // position 2, with 3.0 s, is below.
        QVERIFY(sti[0].sti >= 0.5 && sti[1].sti < 0.5 && sti[2].sti >= 0.5);
        const auto m = e.mezcla();
        QCOMPARE(m.titulo, QStringLiteral("STI"));
        QCOMPARE(m.bandas.size(), size_t(3));
        QVERIFY(!m.bandas[0].fuera && m.bandas[1].fuera && !m.bandas[2].fuera);
        QCOMPARE(m.resumen, QStringLiteral("2 / 3"));
        // The band runs from the minimum to 1, the top of the STI scale, and the mark sits on the
        // minimum.
        QCOMPARE(m.franja, std::optional(std::pair{0.5, 1.0}));
        QCOMPARE(m.marca, std::optional(0.5));
        QCOMPARE(m.notaResumen, QStringLiteral("1 de 3 no llegan a 0.50."));
        QCOMPARE(m.rotulos, (std::vector<QString>{QStringLiteral("pos 1"), QStringLiteral("pos 2"), QStringLiteral("pos 3")}));
        QCOMPARE(m.formato(0.456), QStringLiteral("0.46"));
        QCOMPARE(m.etiquetaResumen, QStringLiteral("POSICIONES\nQUE CUMPLEN"));

        // Outside the analysis view the reverberation mixer shows.
        e.ponerVista(Vista::medicion);
        QCOMPARE(e.mezcla().titulo, QStringLiteral("Bandas"));
    }

    // The level decides which octaves count: 250 Hz to 2 kHz for control, 125 Hz to 4 kHz for
    // precision.
    void mezcladoraDeClaridad_data()
    {
        QTest::addColumn<NivelISO>("nivel");
        QTest::addColumn<std::vector<bool>>("muertas");
        QTest::newRow("control") << NivelISO::control << std::vector<bool>{true, true, false, false, false, false, true, true};
        QTest::newRow("precision") << NivelISO::precision << std::vector<bool>{true, false, false, false, false, false, false, true};
    }

    // The 2.0 s at 250 Hz give a C50 of about -3.8 dB, below the classroom's 0 to 10, while the
    // 0.6 s elsewhere give about 3.4 dB.
    void mezcladoraDeClaridad()
    {
        QFETCH(NivelISO, nivel);
        QFETCH(std::vector<bool>, muertas);
        Proyecto p = sala(QStringLiteral("Aula"));
        p.uso = UsoDelCuarto::aula;
        p.plan.nivel = nivel;
        Bandas8 t(8, 0.6);
        t[2] = 2.0;  // C50 below 0 dB: outside the classroom's range
        p.barridos = {barrido({medida(1, L::a, t)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        e.ponerPestanaDeAnalisis(Pestana::claridad);
        const auto m = e.mezcla();
        QCOMPARE(m.titulo, QStringLiteral("C50"));
        QCOMPARE(m.bandas.size(), size_t(8));
        for (size_t i = 0; i < 8; ++i)
            QCOMPARE(m.bandas[i].muerta, bool(muertas[i]));
        QVERIFY(m.bandas[2].fuera && !m.bandas[3].fuera);
        // One of the bands that count is outside the range, so the summary is 3 / 4 for control
        // and 5 / 6 for precision.
        const int cuentan = int(std::count(muertas.begin(), muertas.end(), false));
        QCOMPARE(m.resumen, QStringLiteral("%1 / %2").arg(cuentan - 1).arg(cuentan));
        QCOMPARE(m.franja, std::optional(std::pair{0.0, 10.0}));
        QCOMPARE(m.explicacion, QStringLiteral("C50 medido, por octava. Fuera de +0 a +10 dB se marca en ámbar."));
        QCOMPARE(m.formato(4.75), QStringLiteral("+4.8"));
        QCOMPARE(m.unidad, QStringLiteral(" dB"));

        // Ts reads in milliseconds.
        e.ponerParametroDeClaridad(P::ts);
        const auto ts = e.mezcla();
        QCOMPARE(ts.titulo, QStringLiteral("Ts"));
        // 0.6 s / 13.82 is 0.0434 s. The mixer and the mean give it as 43.4 ms, though the take
        // itself keeps Ts in seconds.
        QVERIFY(std::abs(*ts.bandas[3].valor - 600 / 13.82) < 1e-9);
        QCOMPARE(ts.formato(43.4), QStringLiteral("43"));
        QVERIFY(std::abs(*e.claridadMedia(P::ts) - 600 / 13.82) < 1e-9);
    }
};

// No graphical application is needed here. The moc file follows because the class is declared in
// this .cpp.
QTEST_GUILESS_MAIN(PruebaClaridad)
#include "tst_estudio_analisis_claridad.moc"
