// Findings drawn from the analysed sweep set, the way from them to the design, the
// missing-data banner and the moves since a sweep set was measured.

#include "Analizable.h"

#include "Dominio/Acustica/Modos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Resultados/Hallazgos.h"
#include "Nucleo/Simulador/Simulador.h"

#include <QTest>

#include <cmath>

using namespace Analizable;
using L = Bocina::Letra;
using Pestana = EstudioFacade::PestanaDeAnalisis;

// faltaYSuBoton_data uses these types as QTest columns, so each has to be registered as a
// metatype. The macro must stand at global scope, ahead of the first addColumn or QFETCH that
// names the type.
Q_DECLARE_METATYPE(Pestana)
Q_DECLARE_METATYPE(Bocina::Letra)
Q_DECLARE_METATYPE(Vista::Caso)
Q_DECLARE_METATYPE(std::optional<qint64>)

class PruebaHallazgos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Findings that need no audio: a seat off the centre line and loud background noise.
    static Proyecto sinAudio(double escuchaX, qint64 nc)
    {
        // The tests below fit a centre line at x = 2.5: a seat at 2.7 is reported with magnitude
        // 20, in centimetres, while one at 2.55 is only 5 cm off and yields no finding.
        Proyecto p = sala(QStringLiteral("Hallazgos"));
        p.recintos.front().bocinas.clear();
        p.recintos.front().escucha = Punto{escuchaX, 3};
        RuidoDeFondo ruido;
        // The NC figure is set apart from the eight band levels and not worked out from them, so a
        // caller picks how noisy the room is through nc alone.
        ruido.dB = std::vector<double>(8, 30);
        ruido.nc = nc;
        p.ruidos = {ruido};
        // The set is built as the current one; viejosAlCambiarDeVigente passes false to barrido
        // for a set that is not.
        p.barridos = {barrido({medida(1, L::a)})};
        return p;
    }

private slots:
    void initTestCase()
    {
        // If this check fails, Qt Test runs none of the test functions, so none of them starts
        // without the prepared environment. The folder is a member and is removed with the test
        // object.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void sacarYRepetir()
    {
        EstudioFacade e;
        const Proyecto p = sinAudio(2.7, 60);
        e.abrir(p, std::nullopt);
        // Taken before the run, to show that drawing findings adds no entry to the history
        // although it does leave the project unsaved.
        const auto historial = p.historial.size();
        e.sacarHallazgos();
        const auto& h = e.proyecto()->hallazgos;
        // QCOMPARE returns from the test when it fails, so the size check protects the indexing of
        // h[0] and h[1] that follows.
        QCOMPARE(h.size(), size_t(2));
        QCOMPARE(h[0].tipo, Hallazgo::Tipo::escuchaFueraDeEje);
        // The magnitude comes from a subtraction on 2.7, which has no exact binary form, so it is
        // compared with a tolerance.
        QVERIFY(std::abs(h[0].magnitud - 20) < 1e-9);
        QCOMPARE(h[1].tipo, Hallazgo::Tipo::ruido);
        QCOMPARE(h[1].magnitud, 60.0);
        // The id of the source set is stored with the findings, which ties them to one
        // measurement.
        QCOMPARE(e.proyecto()->hallazgosDelBarrido, std::optional(p.barridos[0].id));
        QVERIFY(e.activo()->sucio);
        QVERIFY(e.guardadoPendiente());
        QCOMPARE(e.proyecto()->historial.size(), historial);
        // The first run says nothing.
        QVERIFY(e.avisos().empty());

        // Nothing has changed since the first run, so the same two findings come out and a notice
        // has to say so; otherwise the button would seem to do nothing.
        e.sacarHallazgos();
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos()[0].titulo, QStringLiteral("2 hallazgos · igual que antes"));
        QCOMPARE(e.avisos()[0].cuerpo, QStringLiteral("La medición no cambió, así que los hallazgos tampoco."));
        QCOMPARE(e.avisos()[0].tono, Aviso::Tono::bien);

        // Moving the seat to 5 cm off the axis drops the first finding and leaves only the noise.
        // The title then has to use the singular and report a change.
        e.cambiarRecinto(std::nullopt, QString(), [](Recinto& r) { r.escucha = Punto{2.55, 3}; });
        e.sacarHallazgos();
        QCOMPARE(e.proyecto()->hallazgos.size(), size_t(1));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("1 hallazgo · cambiaron"));
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("Salieron de la medición vigente."));
    }

    void viejosAlCambiarDeVigente()
    {
        EstudioFacade e;
        Proyecto p = sinAudio(2.7, 60);
        // The second set starts as not current, so the findings are drawn from the first one until
        // dejarVigente switches them.
        p.barridos.push_back(barrido({medida(1, L::a)}, false));
        e.abrir(p, std::nullopt);
        // With no findings drawn yet there is nothing that could be out of date.
        QVERIFY(!e.hallazgosViejos());
        e.sacarHallazgos();
        QVERIFY(!e.hallazgosViejos());
        // The findings still belong to barridos[0], so making the other set current turns them old
        // without any change to the list itself.
        e.dejarVigente(p.barridos[1].id);
        QVERIFY(e.hallazgosViejos());
    }

    void sinBarridoNiProyecto()
    {
        // With no project open the command has to return quietly, and the queries have to answer
        // zero and false.
        EstudioFacade vacio;
        vacio.sacarHallazgos();
        QCOMPARE(vacio.hallazgosGraves(), 0);
        QVERIFY(!vacio.hallazgosViejos());

        EstudioFacade e;
        // A seat on the axis and NC 10 give no cause for a finding, and there is no set to name as
        // the source. The project still ends up marked as unsaved.
        Proyecto p = sinAudio(2.5, 10);
        p.barridos.clear();
        e.abrir(p, std::nullopt);
        e.sacarHallazgos();
        QVERIFY(e.proyecto()->hallazgos.empty());
        QVERIFY(!e.proyecto()->hallazgosDelBarrido);
        QVERIFY(e.activo()->sucio);
    }

    // A simulated measurement: the modes, the boundary dip and the flutter come from the
    // same curves and reflections the analysis graphs read.
    void hallazgosDeUnaSimulacion()
    {
        Proyecto p = sala(QStringLiteral("Simulada"));
        p.recintos.front().escucha = std::nullopt;
        Simulador::Respuestas respuestas;
        // The simulator returns the set and fills respuestas with the impulse responses, keyed by
        // take id. They are not part of the project, so the loop below hands each one to the model
        // after opening it.
        p.barridos = {Simulador::barrido(p, QDateTime::currentDateTimeUtc(), 1, respuestas)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        for (auto it = respuestas.cbegin(); it != respuestas.cend(); ++it)
            e.ponerIr(it.key(), it.value());

        const auto picos = e.picosConModo();
        QVERIFY(!picos.empty());
        // The loudest peak comes first. The expected list below relies on this when it looks only
        // at the first three.
        QVERIFY(std::is_sorted(picos.begin(), picos.end(), [](const auto& a, const auto& b) { return a.db > b.db; }));
        const auto reflexiones = e.reflexionesEnAnalisis();
        // The pointer-like result is tested first, so the two lists are read only when there is a
        // result.
        QVERIFY(reflexiones && !reflexiones->etc.empty() && !reflexiones->calculadas.empty());
        QVERIFY(reflexiones->directo > 0);

        e.sacarHallazgos();
        const auto& h = e.proyecto()->hallazgos;
        std::vector<double> modos, esperados;
        for (const auto& x : h)
            if (x.tipo == Hallazgo::Tipo::modo)
                modos.push_back(*x.frecuencia);
        // This restates the rule for mode findings: of the three loudest peaks, those of at least
        // 4 dB below the measured Schroeder frequency. With peaks of 9, 6, 5 and 4.5 dB, all below
        // it, the fourth is left out although it passes the 4 dB limit.
        for (size_t i = 0; i < std::min<size_t>(3, picos.size()); ++i)
            if (picos[i].db >= 4 && picos[i].f < e.schroederMedido())
                esperados.push_back(picos[i].f);
        // The vectors are compared whole, so the findings must also keep the order of the peaks.
        QCOMPARE(modos, esperados);
        // Only the first computed reflection off the east or west wall counts here, so the order
        // of calculadas matters.
        const auto lateral = std::find_if(reflexiones->calculadas.begin(), reflexiones->calculadas.end(), [](const auto& r) {
            return r.cara == QLatin1String("este") || r.cara == QLatin1String("oeste");
        });
        // The test against end() must come first, as there may be no side reflection to read. The
        // limit is strict: -8 dB expects a flutter finding, while -10 dB does not.
        const bool eco = lateral != reflexiones->calculadas.end() && lateral->nivelDB > -10;
        QCOMPARE(std::any_of(h.begin(), h.end(), [](const auto& x) { return x.tipo == Hallazgo::Tipo::ecoFlotante; }), eco);
    }

    // A response that rings at the room's first height mode: the loudest peak is matched
    // to that mode and becomes the first mode finding.
    void picoDeUnModo()
    {
        Proyecto p = sala(QStringLiteral("Modo"));
        p.recintos.front().bocinas.clear();
        p.recintos.front().escucha = std::nullopt;
        p.barridos = {barrido({medida(1, L::a)})};
        const Recinto& r = p.recintos.front();
        const auto modos = Acustica::modos(r.largo(), r.ancho(), r.alto, 220);
        // The triple follows the order length, width, height, so {0, 0, 1} is order one along the
        // height and zero along the other two.
        const auto alto = std::find_if(modos.begin(), modos.end(), [](const Acustica::Modo& m) {
            return m.n == std::array<qint64, 3>{0, 0, 1};
        });
        QVERIFY(alto != modos.end());

        auto ir = respuestaSintetica(48000, 100, 0.3, 48000);
        for (size_t i = 100; i < ir.size(); ++i) {
            // Time runs from sample 100, so sample 4900 is t = 0.1 s. The sine is zero at the
            // start and adds no click, and its envelope falls to about 37 % after 0.4 s.
            const double t = double(i - 100) / 48000;
            ir[i] += float(0.05 * std::sin(2 * M_PI * alto->f * t) * std::exp(-t / 0.4));
        }
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerIr(p.barridos[0].tomas[0].id, ir);

        const auto picos = e.picosConModo();
        QVERIFY(!picos.empty());
        // The peak is read off a curve and need not land on the mode's own frequency, so 3 % is
        // allowed: for a mode at 60 Hz, less than 1.8 Hz either way.
        QVERIFY(std::abs(picos[0].f - alto->f) / alto->f < 0.03);
        QCOMPARE(picos[0].modo, std::optional(*alto));

        e.sacarHallazgos();
        const auto& h = e.proyecto()->hallazgos;
        QVERIFY(!h.empty());
        QCOMPARE(h[0].tipo, Hallazgo::Tipo::modo);
        // The finding carries the frequency and level of the measured peak, not the calculated
        // frequency of the mode; the mode only supplies the cause.
        QCOMPARE(*h[0].frecuencia, picos[0].f);
        QCOMPARE(h[0].magnitud, picos[0].db);
        QCOMPARE(h[0].causa, QStringLiteral("modo ") + alto->descripcion());
        // A mode is grave from 8 dB upwards, with 8 included. As the total is 1 or 0, this also
        // checks that no other finding counts as grave.
        QCOMPARE(e.hallazgosGraves(), picos[0].db >= 8 ? 1 : 0);
    }

    void proponerTratamiento()
    {
        EstudioFacade e;
        e.abrir(sala(QStringLiteral("Proponer")), std::nullopt);
        // The view is set before the tool because tools are remembered per view, and the probe has
        // to belong to the analysis view.
        e.ponerVista(Vista::analisis);
        e.ponerHerramienta(Herramienta::sonda);
        e.ponerMostrandoHallazgos(true);
        e.proponerTratamiento();
        QVERIFY(!e.mostrandoHallazgos());
        QCOMPARE(e.vista(), Vista(Vista::diseno));
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::pieza);
        // Leaving for the design also drops the probe, so the analysis view has the plain
        // selection tool when the user returns.
        QCOMPARE(Herramienta::Caso(e.herramientaPorVista().at(Vista::analisis)), Herramienta::elegir);
        QVERIFY(e.panelVisible(Panel::biblioteca));
    }

    // ---- Missing data ----

    // Each banner and where its button leads: a loudspeaker missing from the plan comes
    // before a missing take; the take's own position is asked for.
    void faltaYSuBoton_data()
    {
        // Values are streamed into each row in the order of these columns, and QFETCH finds them
        // by name and type; a change here has to be made in all three places.
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<L>("letra");
        QTest::addColumn<bool>("sinBocinaB");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<Vista::Caso>("destino");
        QTest::addColumn<std::optional<qint64>>("pedida");
        QTest::newRow("comparar") << Pestana::comparar << L::a << false
                                  << QStringLiteral("Para comparar hace falta otro barrido: uno antes o después de tratar.")
                                  << QStringLiteral("Medir otra vez") << Vista::medicion << std::optional<qint64>();
        // Letter b has no take here either, as the only take is for a. The row would show the
        // missing-take banner if the two checks ran the other way round.
        QTest::newRow("bocina") << Pestana::reflexiones << L::b << true
                                << QStringLiteral("Sin la bocina Der en el plano no se sabe qué superficie es cada rebote.")
                                << QStringLiteral("Poner la bocina") << Vista::recinto << std::optional<qint64>();
        QTest::newRow("toma") << Pestana::respuesta << L::b << false
                              << QStringLiteral("No hay toma de la bocina Der en la posición 3.")
                              << QStringLiteral("Medir en la 3") << Vista::medicion << std::optional<qint64>(3);
    }

    void faltaYSuBoton()
    {
        QFETCH(Pestana, pestana);
        QFETCH(L, letra);
        QFETCH(bool, sinBocinaB);
        QFETCH(QString, texto);
        QFETCH(QString, boton);
        QFETCH(Vista::Caso, destino);
        QFETCH(std::optional<qint64>, pedida);
        Proyecto p = sala(QStringLiteral("Falta"));
        // The last loudspeaker in the room is the one with letter b, so pop_back leaves a in
        // place.
        if (sinBocinaB)
            p.recintos.front().bocinas.pop_back();
        p.barridos = {barrido({medida(3, L::a)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerPosicionEnAnalisis(3);
        QVERIFY(!e.faltaEnAnalisis());  // the decay tab has a take at position 3
        e.ponerPestanaDeAnalisis(pestana);
        e.ponerBocinaEnAnalisis({false, letra});
        const auto falta = e.faltaEnAnalisis();
        QVERIFY(falta);
        QCOMPARE(falta->texto, texto);
        QCOMPARE(falta->boton, boton);
        // hacer changes the view, so the text and the button are checked before it runs.
        falta->hacer();
        QCOMPARE(Vista::Caso(e.vista()), destino);
        QCOMPARE(e.posicionPedida(), pedida);
        // Only the loudspeaker row leads to the room view. There the tool and the missing letter
        // are already chosen.
        if (destino == Vista::recinto) {
            QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::bocina);
            QCOMPARE(e.papelElegido(), std::optional(letra));
        }
    }

    void sinFaltaParaCompararConDos()
    {
        Proyecto p = sala(QStringLiteral("Dos"));
        // One of the two sets has no takes at all: the comparison tab only asks for a second set,
        // not for what it holds.
        p.barridos = {barrido({}, false), barrido({medida(1, L::a)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerPestanaDeAnalisis(Pestana::comparar);
        QVERIFY(!e.faltaEnAnalisis());
    }

    void elBotonSinModeloNoHaceNada()
    {
        // Declared outside the inner block so that the function outlives the model it came from.
        std::function<void()> hacer;
        {
            Proyecto p = sala(QStringLiteral("Se va"));
            p.barridos = {barrido({medida(1, L::a)})};
            EstudioFacade e;
            e.abrir(p, std::nullopt);
            e.ponerPestanaDeAnalisis(Pestana::modos);
            // The only take is at position 1, so position 2 is sure to raise a banner; the next
            // line reads it without a check.
            e.ponerPosicionEnAnalisis(2);
            hacer = e.faltaEnAnalisis()->hacer;
        }
        // The model is gone by now, so the function has to notice that and do nothing. There is no
        // comparison after it: coming back from the call is the pass.
        hacer();
    }

    void desfaseDelPlano()
    {
        Proyecto p = sala(QStringLiteral("Desfase"));
        Toma dos = medida(2, L::a), uno = medida(1, L::a), b = medida(1, L::b);
        // The take remembers where it was measured, 0.2 m away in y from the planned point, which
        // gives the 20 cm in the expected text.
        uno.lugar = Punto{p.plan.posiciones[0].x, p.plan.posiciones[0].y - 0.2};
        // Loudspeaker b was measured 10 cm away from its place in the plan, and the expected list
        // says nothing about it.
        b.bocinaEn = Punto{p.recintos.front().bocinas[1].x + 0.1, p.recintos.front().bocinas[1].y};
        p.barridos = {barrido({dos, uno, b})};
        // Index 1 holds position 2. Its take stays in the set, which is what produces the second
        // message. Position 1 is reported first although the take at 2 was stored ahead of it.
        p.plan.posiciones.erase(p.plan.posiciones.begin() + 1);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.desfase(p.barridos[0]),
                 (QStringList{QStringLiteral("la posición 1 se movió 20 cm"), QStringLiteral("la posición 2 ya no está en el plan")}));
        // With no project open there is no plan to compare the set with.
        EstudioFacade vacio;
        QVERIFY(vacio.desfase(p.barridos[0]).isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(PruebaHallazgos)
#include "tst_estudio_analisis_hallazgos.moc"
