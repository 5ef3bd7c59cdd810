// The measurement steps of the airborne and impact jobs as the insulation screens drive
// them: what each step plays or hears, what it stores where, and how it ends.

#include "BandaDeTercio.h"
#include "Entorno.h"
#include "MotorDePrueba.h"
#include "TomaEnVivo.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Bandas.h"
#include "Negocio/Aislamiento/Capturas.h"
#include "Negocio/Aislamiento/CorrerPaso.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/FalloPro.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using QueSeMide = EstudioFacade::QueSeMide;
using TomaEnVivo::leerProyecto;
using Lista = std::vector<std::optional<double>>;
// QTest keeps the columns of its data tables as meta types, so both types are declared for
// addColumn and QFETCH. The macro specialises a Qt template and has to stand outside any other
// namespace.
Q_DECLARE_METATYPE(QueSeMide)
Q_DECLARE_METATYPE(Lista)

namespace {

// A 1 kHz tone: at full scale for the first second, then at `amplitud`.
MotorDePrueba::Responder tono(double amplitud)
{
    // The amplitude is captured by value because the responder runs long after tono has returned.
    // It ignores the request: the answer is 1 s plus 8 s of tone at 48 kHz, 432,000 samples,
    // whatever was played.
    return [amplitud](const MotorDePrueba::Pedido&) {
        Tomador::Resultado r;
        r.grabacion = MotorDePrueba::seno(1000, 1.0, 1.0, 48000);
        const std::vector<float> resto = MotorDePrueba::seno(1000, amplitud, 8.0, 48000);
        r.grabacion.insert(r.grabacion.end(), resto.begin(), resto.end());
        return r;
    };
}

// After the loud second the tone sits at a tenth of full scale, 20 dB lower, so a step that failed
// to drop its first second would show it in the level.
const MotorDePrueba::Responder tonoConArranque = tono(0.1);

} // namespace

// An airborne project (or another job) with the recording engine.
struct BancoDeAislamiento : BancoDePasos {
    // The name matters to the tests that look for it: the end-of-job notification is expected to
    // carry "Muro".
    explicit BancoDeAislamiento(Trabajo trabajo = Trabajo::aislamientoAereo)
        : BancoDePasos(Entorno::proyecto(QStringLiteral("Muro"), trabajo))
    {
    }

    // Follows the active tab, so the same call reads another project once the test has switched
    // tabs. It dereferences without a check and needs a project to be active.
    const Proyecto& p() const { return *e.proyecto(); }
};

// Most tests build a bench, give its engine a responder and run one or more steps through it, then
// read the project, its history and the requests the engine received. Tests that act in the middle
// of a step hold the engine's answer with retener and let it go with soltar. The settings are one
// shared object, so a value that init does not reset carries over from one test to the next unless
// the test puts it back.
class PruebaAislamiento : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        // A failure here makes QTest skip the whole class, since the tests depend on the folder
        // and on what is prepared below.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        BancoDePasos::prepararAjustes();
    }

    // QTest calls this before every test and every data row. laCalibracionSeResta leaves a 3 dB
    // calibration, and in one row the 90° orientation, in the shared settings; without this reset
    // they would shift the levels other tests compare.
    void init()
    {
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::orientacion, QStringLiteral("0°"));
        a.asignar(&Ajustes::Datos::calibracion, std::optional<Calibracion>());
        a.asignar(&Ajustes::Datos::calibracion90, std::optional<Calibracion>());
    }

    void nombres_data()
    {
        QTest::addColumn<QueSeMide>("que");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("emisor") << QueSeMide::emisor(3) << QStringLiteral("Nivel en el emisor · posición 3");
        QTest::newRow("receptor") << QueSeMide::receptor(2) << QStringLiteral("Nivel en el receptor · posición 2");
        QTest::newRow("esquina") << QueSeMide::esquina(1) << QStringLiteral("Esquina 1 del receptor");
        QTest::newRow("golpeteo") << QueSeMide::golpeteo(4) << QStringLiteral("Golpeteo · máquina en la 4");
        // The points of the walk are counted from 0 and shown from 1, unlike the positions above,
        // whose number is shown as given.
        QTest::newRow("primer punto") << QueSeMide::puntoDelRecorrido(0) << QStringLiteral("Punto 1 del recorrido");
        QTest::newRow("quinto punto") << QueSeMide::puntoDelRecorrido(4) << QStringLiteral("Punto 5 del recorrido");
        QTest::newRow("ruido abajo") << QueSeMide::de(QueSeMide::Caso::ruidoAbajo) << QStringLiteral("Ruido de fondo");
        QTest::newRow("reverberación")
            << QueSeMide::de(QueSeMide::Caso::reverberacionReceptor) << QStringLiteral("Reverberación");
        QTest::newRow("oficina") << QueSeMide::de(QueSeMide::Caso::ruidoDeOficina)
                                 << QStringLiteral("Ruido de fondo de la oficina");
    }

    void nombres()
    {
        QFETCH(QueSeMide, que);
        QFETCH(QString, nombre);
        QCOMPARE(que.nombre(), nombre);
    }

    void resumen_data()
    {
        QTest::addColumn<Lista>("niveles");
        QTest::addColumn<QString>("texto");
        // The mean is taken over energy and skips the missing band: (10^6 + 10^7) / 2 = 5.5 ×
        // 10^6, which is 67.4 dB. An arithmetic mean would give 65.0, and counting the gap as zero
        // energy 65.6.
        QTest::newRow("promedio de energía") << Lista{60.0, std::nullopt, 70.0} << QStringLiteral("67.4 dB");
        // Round brackets make 21 empty bands; with braces this would be a list holding the single
        // value 21.
        QTest::newRow("sin valores") << Lista(21) << QStringLiteral("sin señal");
        QTest::newRow("lista vacía") << Lista{} << QStringLiteral("sin señal");
    }

    void resumen()
    {
        QFETCH(Lista, niveles);
        QFETCH(QString, texto);
        QCOMPARE(Aislamiento::resumen(niveles), texto);
    }

    // Each third octave takes the nearest octave; 8 kHz is never used.
    void tercioDesdeOctavas()
    {
        const Lista octavas{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
        const Lista tercios = Aislamiento::tercioDesdeOctavas(octavas);
        QCOMPARE(tercios.size(), size_t(21));
        // The integer division groups the thirds in threes: k = 0 to 2 expect 1, k = 3 to 5 expect
        // 2, and k = 18 to 20 expect 7. The eighth octave's 8.0 is therefore never expected.
        for (int k = 0; k < 21; ++k)
            QCOMPARE(tercios[size_t(k)], std::optional<double>(1 + k / 3));
    }

    // An octave whose decay was rejected gives no time to normalise with, even when its
    // T30 fit succeeded; a valid octave without T20 gives its T30.
    void unaOctavaInvalidaNoDaReverberacion()
    {
        std::vector<Decaimiento::Banda> bandas(8);
        // Every octave starts out valid with a T20 of 0.5 s; the two exceptions are then cut into
        // bands 0 and 4, so any other value in the result can be traced to one of them.
        for (size_t b = 0; b < bandas.size(); ++b) {
            bandas[b].centro = Bandas::centros[b];
            bandas[b].valida = true;
            bandas[b].t20 = 0.5;
        }
        // Still valid but without T20, so its T30 of 0.9 s has to reach the three thirds of the
        // lowest octave, 50, 63 and 80 Hz.
        bandas[0].t20.reset();
        bandas[0].t30 = 0.9;
        // The T30 set below is a tempting value that must not come through: 800, 1000 and 1250 Hz
        // have to stay empty rather than read 0.7 s.
        bandas[4].valida = false;
        bandas[4].t20.reset();
        bandas[4].t30 = 0.7;
        bandas[4].motivo = QStringLiteral("poco margen");
        const Lista tercios = Aislamiento::tercioDesdeOctavas(Pro::tiemposUtiles(bandas));
        for (double f : {50.0, 63.0, 80.0})
            QCOMPARE(tercios[size_t(banda(f))], std::optional(0.9));
        for (double f : {800.0, 1000.0, 1250.0})
            QCOMPARE(tercios[size_t(banda(f))], std::nullopt);
        // An untouched octave keeps its T20, which shows that the invalid band next to it does not
        // spread.
        QCOMPARE(tercios[size_t(banda(500))], std::optional(0.5));
    }

    void segundosDeEscucha_data()
    {
        QTest::addColumn<int>("captura");
        QTest::addColumn<double>("ajuste");
        QTest::addColumn<double>("segundos");
        // The captures travel through the table as int, which QTest already knows, and are cast
        // back in the test; the enum then needs no meta type of its own.
        const int escuchando = int(Aislamiento::Captura::escuchando);
        const int oficina = int(Aislamiento::Captura::ruidoDeOficina);
        // A level capture lasts at least 10 s, so a setting of 5 is raised to 10 while 25 passes
        // unchanged. The office noise has no such floor and keeps its 5 s, but a negative setting
        // falls back to 30 s.
        QTest::newRow("niveles: al menos 10 s") << escuchando << 5.0 << 10.0;
        QTest::newRow("niveles: más largo") << escuchando << 25.0 << 25.0;
        QTest::newRow("oficina: lo ajustado") << oficina << 5.0 << 5.0;
        QTest::newRow("ajuste inválido") << oficina << -1.0 << 30.0;
    }

    void segundosDeEscucha()
    {
        QFETCH(int, captura);
        QFETCH(double, ajuste);
        QFETCH(double, segundos);
        Pro::Pedido pedido;
        pedido.captura = Aislamiento::Captura(captura);
        pedido.segundosDeRuido = ajuste;
        QCOMPARE(Pro::segundosDeEscucha(pedido), segundos);
    }

    // Pink noise from loudspeaker A: about 8 s of whole periods, the first second of the
    // recording left out, the levels calibrated against full scale.
    void nivelConRuidoRosa()
    {
        // Any channel other than the 1 put back below would do: it shows that the request takes
        // its channel from this setting.
        Ajustes::compartidos().asignar(&Ajustes::Datos::canalBocinaA, qint64(2));
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        // The spy exists before the step starts, as the first signal it has to count is the one
        // sent at the start.
        QSignalSpy avances(&b.e, &EstudioFacade::midiendoProCambio);
        QVERIFY(b.medir(QueSeMide::receptor(2)));
        // init does not touch the channel, so it is put back here, as soon as the step is over and
        // before the comparisons, which leave the test when they fail.
        Ajustes::compartidos().asignar(&Ajustes::Datos::canalBocinaA, qint64(1));

        QCOMPARE(b.motor->pedidos.size(), size_t(1));
        const MotorDePrueba::Pedido& pedido = b.motor->pedidos.front();
        // Three periods of 131,072 samples are 393,216 samples, or 8.19 s at 48 kHz.
        QCOMPARE(pedido.senal.size(), size_t(3 * 131072));
        // The setting counts channels from 1 and the engine from 0, so channel 2 is requested as
        // 1.
        QCOMPARE(pedido.canal, 1);
        QCOMPARE(pedido.cola, 0.3);
        QVERIFY(avances.count() >= 3);  // started, progressed, ended
        QVERIFY(!b.e.midiendoPro());

        const auto& aislamiento = b.p().aislamiento;
        QVERIFY(aislamiento);
        // The step creates the record together with its planned counts of 3 and 5 positions,
        // although just one receiver position has been measured.
        QCOMPARE(aislamiento->posicionesEmisor, 3);
        QCOMPARE(aislamiento->posicionesReceptor, 5);
        QCOMPARE(aislamiento->receptor.size(), size_t(1));
        const NivelMedido& nivel = aislamiento->receptor.front();
        QCOMPARE(nivel.posicion, 2);
        QCOMPARE(nivel.niveles.size(), size_t(21));
        // 0.1 peak is −23 dBFS; with the loud first second it would read 20 dB more.
        const auto mil = nivel.niveles[size_t(banda(1000))];
        QVERIFY(mil);
        // The expected level is 112 − 23.01 = 88.99 dB, and 0.5 dB either way is accepted. The
        // loud first second would push the reading far outside that margin.
        QVERIFY2(std::abs(*mil - (112 - 23.01)) < 0.5, qPrintable(QString::number(*mil)));
        // The tone lies in the 1 kHz band alone. At least 40 dB less at 100 Hz shows that the
        // bands are separated and not all filled with the overall level.
        QVERIFY(*nivel.niveles[size_t(banda(100))] < *mil - 40);

        // A stored step counts as an unsaved change and leaves one entry of the take type in the
        // history, titled with the step and its level.
        QVERIFY(b.e.activo()->sucio);
        const EventoDelHistorial& evento = b.p().historial.back();
        QCOMPARE(evento.tipo, EventoDelHistorial::Tipo::toma);
        QCOMPARE(evento.detalle, QStringLiteral("ISO 16283-1"));
        QVERIFY2(evento.titulo.startsWith(QStringLiteral("Nivel en el receptor · posición 2 · ")), qPrintable(evento.titulo));
        QVERIFY(evento.titulo.endsWith(QStringLiteral(" dB")));
    }

    // The calibration of the microphone's orientation is subtracted; at 90° without one of
    // its own, the 0° calibration is not used.
    void laCalibracionSeResta_data()
    {
        QTest::addColumn<QString>("orientacion");
        QTest::addColumn<double>("correccion");
        // Both rows store the same 0° calibration and differ in the orientation alone, so the
        // correction expected at 1 kHz is 3 dB in one and none in the other.
        QTest::newRow("0°") << QStringLiteral("0°") << 3.0;
        QTest::newRow("90° sin la suya") << QStringLiteral("90°") << 0.0;
    }

    void laCalibracionSeResta()
    {
        QFETCH(QString, orientacion);
        QFETCH(double, correccion);
        Calibracion calibracion;
        calibracion.archivo = QStringLiteral("mic.txt");
        calibracion.puntos = {{1000, 3}};
        Ajustes& a = Ajustes::compartidos();
        // The result is checked because the 90° row expects no correction: with no calibration
        // stored it would pass without testing anything.
        QVERIFY(a.asignar(&Ajustes::Datos::calibracion, std::optional(calibracion)));
        a.asignar(&Ajustes::Datos::orientacion, orientacion);
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        QVERIFY(b.medir(QueSeMide::emisor(1)));
        const auto mil = b.p().aislamiento->emisor.front().niveles[size_t(banda(1000))];
        QVERIFY(mil);
        // With the 3 dB correction the level expected is 85.99 dB, without it 88.99 dB. The 0.5 dB
        // margin is narrow enough to tell the two rows apart.
        QVERIFY2(std::abs(*mil - (112 - 23.01 - correccion)) < 0.5, qPrintable(QString::number(*mil)));
    }

    // The model going away mid-step stops the engine; the late answer finds no one.
    void elModeloSeVaDuranteElPaso()
    {
        // Created outside the inner block and shared with the model, so the engine outlives the
        // bench and can still be asked to answer after the model is gone.
        auto motor = std::make_shared<MotorDePrueba>();
        {
            BancoDeAislamiento b;
            b.e.ponerMotorPro(motor);
            motor->responder = tonoConArranque;
            // Has to be set before the step starts; otherwise the engine could answer before the
            // bench is destroyed and there would be no late answer to test.
            motor->retener = true;
            b.e.medirPro(QueSeMide::emisor(1));
            QVERIFY(QTest::qWaitFor([&] { return motor->esperando(); }, 5000));
        }
        QCOMPARE(motor->cancelaciones, 1);
        // The held answer arrives with the model already destroyed, and the event loop then runs
        // whatever was queued for it. Nothing is compared afterwards: the test passes if the
        // callbacks do not reach into the dead model.
        motor->soltar();
        QCoreApplication::processEvents();
    }

    void medirOtraVezReemplazaLaPosicion()
    {
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        QVERIFY(b.medir(QueSeMide::receptor(2)));
        QVERIFY(b.medir(QueSeMide::receptor(1)));
        const QUuid primera = b.p().aislamiento->receptor.front().id;
        QVERIFY(b.medir(QueSeMide::receptor(2)));
        const auto& receptor = b.p().aislamiento->receptor;
        // Three steps over two positions leave two entries, because the second measurement of
        // position 2 takes the place of the first instead of adding to it.
        QCOMPARE(receptor.size(), size_t(2));
        QCOMPARE(receptor[0].posicion, 1);
        QCOMPARE(receptor[1].posicion, 2);
        QVERIFY(receptor[1].id != primera);
        // The history is not replaced along with the level: each of the three steps keeps its own
        // entry.
        QCOMPARE(b.p().historial.size(), size_t(3));
    }

    // A step does not look at the job: an impact step on an airborne project fills an impact
    // record there, and its entry carries the standard of the project's job.
    void golpeteoEnUnProyectoAereo()
    {
        // Above the 10 s floor of a level capture, so the 12 s found in the request can only come
        // from this setting.
        Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 12.0);
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        QVERIFY(b.medir(QueSeMide::golpeteo(1)));
        QCOMPARE(b.motor->pedidos.front().segundos, 12.0);
        // The tapping machine makes the sound, so the step listens for a set time and plays
        // nothing.
        QVERIFY(b.motor->pedidos.front().senal.empty());
        QVERIFY(!b.p().aislamiento);
        QVERIFY(b.p().impacto);
        QCOMPARE(b.p().impacto->posicionesDeMaquina, 4);
        QCOMPARE(b.p().impacto->golpes.size(), size_t(1));
        QCOMPARE(b.p().historial.back().detalle, QStringLiteral("ISO 16283-1"));
        QVERIFY(b.p().historial.back().titulo.startsWith(QStringLiteral("Golpeteo en la 1 · ")));
    }

    // The airborne job's receiving room and the room below of the impact job.
    static void porRecinto(QueSeMide::Caso receptor, QueSeMide::Caso abajo)
    {
        // Shared by the data tables of the noise and reverberation tests. QTest runs only slots
        // without parameters, so this one is not taken for a test. `aereo` tells the test in which
        // of the two records to look for the result.
        QTest::addColumn<QueSeMide>("que");
        QTest::addColumn<bool>("aereo");
        QTest::newRow("receptor") << QueSeMide::de(receptor) << true;
        QTest::newRow("abajo") << QueSeMide::de(abajo) << false;
    }

    void ruidoDeFondo_data() { porRecinto(QueSeMide::Caso::ruidoReceptor, QueSeMide::Caso::ruidoAbajo); }

    void ruidoDeFondo()
    {
        QFETCH(QueSeMide, que);
        QFETCH(bool, aereo);
        // Both rows run on an impact project, so the receiving-room row also fills an airborne
        // record outside its own job, and the entry carries ISO 16283-2 in both.
        BancoDeAislamiento b(Trabajo::impacto);
        b.motor->responder = tonoConArranque;
        QVERIFY(b.medir(que));
        // Only the chosen side of the conditional is evaluated, so the record that the row did not
        // create is never dereferenced.
        const auto& ruido = aereo ? b.p().aislamiento->ruido : b.p().impacto->ruido;
        QVERIFY(ruido);
        QCOMPARE(ruido->size(), size_t(21));
        QVERIFY(b.p().historial.back().titulo.startsWith(QStringLiteral("Ruido de fondo · ")));
        QCOMPARE(b.p().historial.back().detalle, QStringLiteral("ISO 16283-2"));
    }

    void reverberacion_data()
    {
        porRecinto(QueSeMide::Caso::reverberacionReceptor, QueSeMide::Caso::reverberacionAbajo);
    }

    // A sweep through a room of 0.6 s gives about 0.6 s in the middle bands.
    void reverberacion()
    {
        QFETCH(QueSeMide, que);
        QFETCH(bool, aereo);
        BancoDeAislamiento b;
        b.motor->responder = MotorDePrueba::sala(0.6);
        QVERIFY(b.medir(que));
        // The sweep sent to the loudspeaker lasts 2 s at 48 kHz. Unlike the noise and impact
        // steps, this one has to play something, because the decay is worked out from the room's
        // response to it.
        QCOMPARE(b.motor->pedidos.front().senal.size(), size_t(2 * 48000));
        const auto& tiempos = aereo ? b.p().aislamiento->reverberacion : b.p().impacto->reverberacion;
        QVERIFY(tiempos);
        for (double f : {400.0, 500.0, 630.0, 1000.0}) {
            const auto t = (*tiempos)[size_t(banda(f))];
            // An empty band fails the check too, and is printed as −1, which no real time can be.
            QVERIFY2(t && std::abs(*t - 0.6) < 0.1, qPrintable(QString::number(t.value_or(-1))));
        }
        QVERIFY(b.p().historial.back().titulo.startsWith(QStringLiteral("Reverberación del receptor · 0.")));
    }

    // The stored steps make the standardized difference: D plus 10·log10(T / 0.5 s) where the
    // receiving room's decay is valid, and nothing where it is not.
    void losPasosDanElDnT_data()
    {
        QTest::addColumn<bool>("conSala");
        QTest::newRow("reverberación válida") << true;
        QTest::newRow("decaimiento inválido") << false;
    }

    void losPasosDanElDnT()
    {
        QFETCH(bool, conSala);
        BancoDeAislamiento b;
        // The source is ten times the amplitude of the receiver's 0.05 below, which makes the
        // level difference D 20 dB. The responder is changed between steps on one bench because
        // all four results must end up in the same project.
        b.motor->responder = tono(0.5);
        QVERIFY(b.medir(QueSeMide::emisor(1)));
        b.motor->responder = tono(0.05);
        QVERIFY(b.medir(QueSeMide::receptor(1)));
        // Listening keeps its first second: the noise is a steady tone 40 dB under the receiver.
        b.motor->responder = MotorDePrueba::tonoFijo(0.0005);
        QVERIFY(b.medir(QueSeMide::de(QueSeMide::Caso::ruidoReceptor)));
        b.motor->responder = conSala ? MotorDePrueba::sala(0.6) : MotorDePrueba::silencio();
        QVERIFY(b.medir(QueSeMide::de(QueSeMide::Caso::reverberacionReceptor)));

        // One position on each side is enough for a result; the planned counts do not have to be
        // filled.
        const std::optional<ResultadoAereo> resultado = Aislamiento::resultadoAereo(b.p());
        QVERIFY(resultado);
        const size_t mil = size_t(banda(1000));
        // With the background 40 dB below the receiver, the noise hardly moves the difference, so
        // 0.3 dB of tolerance around 20 is enough.
        QVERIFY(resultado->d[mil] && std::abs(*resultado->d[mil] - 20) < 0.3);
        const std::optional<double> t = (*b.p().aislamiento->reverberacion)[mil];
        // The invalid decay has to leave both the stored time and the standardized difference
        // empty at 1 kHz, while D, checked above, is there in either row.
        QCOMPARE(t.has_value(), conSala);
        QCOMPARE(resultado->dnt[mil].has_value(), conSala);
        // The formula is fed with the measured T and not the nominal 0.6 s, so the tolerance can
        // be tiny. At exactly 0.6 s the added term would be 10·log10(1.2) = 0.79 dB, giving about
        // 20.8 dB.
        if (conSala)
            QVERIFY2(std::abs(*resultado->dnt[mil] - (*resultado->d[mil] + 10 * std::log10(*t / 0.5))) < 1e-6,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(*resultado->dnt[mil]).arg(*resultado->d[mil]).arg(*t)));
    }

    // Nothing reached the microphone: no band decays validly, so no time is stored.
    void reverberacionSinSenal()
    {
        BancoDeAislamiento b;
        b.motor->responder = MotorDePrueba::silencio();
        QVERIFY(b.medir(QueSeMide::de(QueSeMide::Caso::reverberacionReceptor)));
        // The step is stored rather than refused: the record holds 21 empty bands, and the history
        // entry reads 0.00 s.
        QCOMPARE(*b.p().aislamiento->reverberacion, Lista(21));
        QCOMPARE(b.p().historial.back().titulo, QStringLiteral("Reverberación del receptor · 0.00 s"));
    }

    // Another tab made active during the step leaves the result in the project it began on.
    void elResultadoVaAlProyectoDondeEmpezo()
    {
        BancoDeAislamiento b;
        const Proyecto otro = Entorno::proyecto(QStringLiteral("Otro"), Trabajo::aislamientoAereo);
        // Taken while this project is the active one, since p() will read the other tab later.
        const QUuid muro = b.p().id;
        b.e.abrir(otro, std::nullopt);
        b.e.ponerActivoID(muro);
        b.motor->responder = tonoConArranque;
        // Holding the answer opens the gap in which the tab changes: the step has started on the
        // first project and its result is still to come.
        b.motor->retener = true;
        b.e.medirPro(QueSeMide::emisor(1));
        QVERIFY(QTest::qWaitFor([&] { return b.motor->esperando(); }, 5000));
        b.e.ponerActivoID(otro.id);
        b.motor->soltar();
        QVERIFY(QTest::qWaitFor([&] { return !b.e.pasoProEnCurso(); }, 10000));

        QCOMPARE(b.e.activoID(), std::optional(otro.id));
        // p() is now the other project, which must have received neither the result nor a history
        // entry.
        QVERIFY(!b.p().aislamiento);
        QVERIFY(b.p().historial.empty());
        // The first project is no longer active, so it is looked up among the open tabs by its id.
        // It must hold the level and the entry, and be marked as changed although it is in the
        // background.
        const auto tab = std::find_if(b.e.abiertos().begin(), b.e.abiertos().end(),
                                      [&](const auto& t) { return t.proyecto.id == muro; });
        QCOMPARE(tab->proyecto.aislamiento->emisor.size(), size_t(1));
        QCOMPARE(tab->proyecto.historial.size(), size_t(1));
        QVERIFY(tab->sucio);
    }

    void cerrarElProyectoDescartaElResultado()
    {
        BancoDeAislamiento b;
        const QUuid muro = b.p().id;
        const Proyecto otro = Entorno::proyecto(QStringLiteral("Otro"), Trabajo::aislamientoAereo);
        b.e.abrir(otro, std::nullopt);
        b.e.ponerActivoID(muro);
        b.motor->responder = tonoConArranque;
        b.motor->retener = true;
        b.e.medirPro(QueSeMide::emisor(1));
        QVERIFY(QTest::qWaitFor([&] { return b.motor->esperando(); }, 5000));
        // Closed while the engine still holds the answer, so by the time the result arrives there
        // is no project to store it in.
        b.e.cerrarSinGuardar(muro);
        b.motor->soltar();
        QVERIFY(QTest::qWaitFor([&] { return !b.e.pasoProEnCurso(); }, 10000));

        // The tab left open becomes the active one and has to stay untouched: a result whose
        // project is gone is dropped, not passed to the next tab.
        QCOMPARE(b.e.activoID(), std::optional(otro.id));
        QVERIFY(!b.p().aislamiento);
        QVERIFY(b.p().historial.empty());
        QVERIFY(!b.e.midiendoPro());
        // The loss is not silent: the user gets a notice that the measurement was not saved.
        QVERIFY(std::any_of(b.e.avisos().begin(), b.e.avisos().end(),
                            [](const Aviso& a) { return a.titulo == QStringLiteral("No se guardó la medición"); }));
    }

    // A stopped step stores nothing and holds off the next one until the engine let go.
    void cancelar()
    {
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        b.motor->retener = true;
        b.e.medirPro(QueSeMide::receptor(1));
        QVERIFY(QTest::qWaitFor([&] { return b.motor->esperando(); }, 5000));
        b.e.cancelarMedicionPro();
        // Two states part ways here. midiendoPro turns false as soon as the user stops the step,
        // while pasoProEnCurso stays true until the engine has given its answer.
        QVERIFY(!b.e.midiendoPro());
        QCOMPARE(b.motor->cancelaciones, 1);
        b.e.medirPro(QueSeMide::receptor(2));
        // The request for position 2 is dropped, not queued: the engine still has one request, and
        // releasing it later does not start another step.
        QCOMPARE(b.motor->pedidos.size(), size_t(1));
        // No take opens either while the engine is held.
        QVERIFY(b.e.midiendoAlgo());
        b.e.repetir(1);
        QVERIFY(!b.e.pantallaDeToma());
        b.e.empezarToma(1);
        QVERIFY(!b.e.tomaEnCurso());
        b.motor->soltar();
        QVERIFY(QTest::qWaitFor([&] { return !b.e.pasoProEnCurso(); }, 5000));
        QVERIFY(!b.e.midiendoAlgo());
        // The released answer carries a full recording, yet nothing of it is stored and the
        // project is not marked as changed.
        QVERIFY(!b.p().aislamiento);
        QVERIFY(b.p().historial.empty());
        QVERIFY(!b.e.activo()->sucio);

        // The same bench goes on to measure position 2, which shows that the stopped step leaves
        // no lock behind.
        b.motor->retener = false;
        QVERIFY(b.medir(QueSeMide::receptor(2)));
        QCOMPARE(b.p().aislamiento->receptor.size(), size_t(1));
    }

    void unaFallaDelMotor_data()
    {
        QTest::addColumn<bool>("alEncender");
        QTest::newRow("al encender") << true;
        QTest::newRow("al grabar") << false;
    }

    void unaFallaDelMotor()
    {
        QFETCH(bool, alEncender);
        BancoDeAislamiento b;
        const Tomador::Falla falla = Tomador::Falla::aparato(QStringLiteral("Se fue la salida"));
        // The responder below fails in both rows; this one also makes the engine fail on start.
        // The same failure object serves both, so the message the user sees has to be equal.
        if (alEncender)
            b.motor->fallaAlEncender = falla;
        b.motor->responder = [falla](const MotorDePrueba::Pedido&) {
            Tomador::Resultado r;
            r.falla = falla;
            return r;
        };
        QSignalSpy errores(&b.e, &EstudioFacade::ultimoErrorCambio);
        QVERIFY(b.medir(QueSeMide::emisor(1)));
        // One signal for one failed step: a device failure is reported once and not tried again.
        QCOMPARE(errores.count(), 1);
        QCOMPARE(b.e.ultimoError(), std::optional(falla.descripcion()));
        QVERIFY(!b.p().aislamiento);
        QVERIFY(b.p().historial.empty());
        QVERIFY(!b.e.midiendoPro());
    }

    // A capture the output or the recording broke is measured again, as often as a room
    // take, every kind of step alike; past that, or at once when the devices failed, the
    // step is refused and the card keeps why.
    void unaCapturaRotaSeMideOtraVez_data()
    {
        QTest::addColumn<QueSeMide>("que");
        QTest::addColumn<qint64>("repetirSola");
        QTest::addColumn<bool>("pasajera");
        QTest::addColumn<int>("rotas");  // captures that break before one passes
        QTest::addColumn<int>("capturas");
        const auto ruido = QueSeMide::de(QueSeMide::Caso::ruidoReceptor);
        const auto reverberacion = QueSeMide::de(QueSeMide::Caso::reverberacionReceptor);
        // repetirSola counts the extra attempts, so 2 allows three captures and 0 allows one. The
        // 9 stands for a capture that never passes, being more than any row can try. With
        // `pasajera` false the device itself failed, and a single capture is made although two
        // retries are set.
        QTest::newRow("emisor: una rota, luego vale") << QueSeMide::emisor(1) << qint64(2) << true << 1 << 2;
        QTest::newRow("receptor: dos rotas, la tercera vale") << QueSeMide::receptor(1) << qint64(2) << true << 2 << 3;
        QTest::newRow("ruido de fondo: siempre rota") << ruido << qint64(2) << true << 9 << 3;
        QTest::newRow("reverberación: una rota, luego vale") << reverberacion << qint64(2) << true << 1 << 2;
        QTest::newRow("reverberación: sin reintentos") << reverberacion << qint64(0) << true << 9 << 1;
        QTest::newRow("emisor: el aparato falló") << QueSeMide::emisor(1) << qint64(2) << false << 9 << 1;
    }

    void unaCapturaRotaSeMideOtraVez()
    {
        QFETCH(QueSeMide, que);
        QFETCH(qint64, repetirSola);
        QFETCH(bool, pasajera);
        QFETCH(int, rotas);
        QFETCH(int, capturas);
        Ajustes::compartidos().asignar(&Ajustes::Datos::repetirSola, repetirSola);
        BancoDeAislamiento b;
        const QString texto = QStringLiteral("La salida se interrumpió y la señal no sonó completa; repite la toma.");
        // Both kinds carry the same text, so the difference in the number of captures can come
        // only from the kind of failure.
        const Tomador::Falla falla = pasajera ? Tomador::Falla::deUnIntento(texto) : Tomador::Falla::aparato(texto);
        const bool sala = que.caso == QueSeMide::Caso::reverberacionReceptor;
        // `vez` lives inside the responder and counts its calls across retries, hence the mutable
        // lambda. With `rotas` at 2, calls 1 and 2 fail and call 3 answers with a usable
        // recording.
        b.motor->responder = [&, vez = 0](const MotorDePrueba::Pedido& pedido) mutable {
            if (++vez <= rotas)
                return Tomador::Resultado{{}, falla, false, std::nullopt};
            // The reverberation step needs a room that decays; the steady tone serves the level
            // steps.
            return (sala ? MotorDePrueba::sala(0.6) : tonoConArranque)(pedido);
        };
        QVERIFY(b.medir(que));
        // Put back before the comparisons, because a failed one leaves the test at once and init
        // does not reset this setting.
        Ajustes::compartidos().asignar(&Ajustes::Datos::repetirSola, qint64(2));
        QCOMPARE(int(b.motor->pedidos.size()), capturas);
        QVERIFY(!b.e.pasoProEnCurso());
        QVERIFY(!b.e.midiendoPro());
        const auto& fallo = FalloPro::de(b.e).ultimo();
        // Tells the rows that end well from the refused ones: 1 < 2 and 2 < 3 pass on the last
        // capture, while 9 < 3 and 9 < 1 never reach a good one.
        if (rotas < capturas) {
            QCOMPARE(b.p().historial.size(), size_t(1));
            // The captures that broke on the way leave no trace once a later one passes: one
            // history entry, no failure on the card and no error.
            QVERIFY(!fallo);
            QVERIFY(!b.e.ultimoError());
        } else {
            QVERIFY(b.p().historial.empty());
            QVERIFY(fallo);
            // The failure names the step it belongs to, so the card of that step and no other can
            // show the reason.
            QCOMPARE(fallo->que, que);
            QCOMPARE(fallo->motivo, texto);
            QCOMPARE(b.e.ultimoError(), std::optional(texto));
        }
    }

    void soloUnPasoALaVez()
    {
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        b.e.medirPro(QueSeMide::receptor(1));
        // Called with the first step still running. The engine sees a single request and position
        // 1 is the one stored, so the second call is ignored, not queued.
        b.e.medirPro(QueSeMide::receptor(2));
        QVERIFY(QTest::qWaitFor([&] { return !b.e.pasoProEnCurso(); }, 10000));
        QCOMPARE(b.motor->pedidos.size(), size_t(1));
        QCOMPARE(b.p().aislamiento->receptor.front().posicion, 1);
    }

    void conOtraMedicionNoEmpieza()
    {
        BancoDeAislamiento b;
        // An open take screen is enough to count as another measurement, even with no turn
        // started.
        b.e.ponerPantallaDeToma(PantallaDeToma::ruido(0));
        QSignalSpy cambios(&b.e, &EstudioFacade::midiendoProCambio);
        b.e.medirPro(QueSeMide::receptor(2));
        QVERIFY(!b.e.pasoProEnCurso());
        // The refusal comes before any change of state, so whoever listens to the signal sees
        // nothing start or end.
        QCOMPARE(cambios.count(), 0);
        QVERIFY(!b.e.midiendoPro());
    }

    void sinProyectoNoSeMide()
    {
        // Made without the bench, which would open a project. The engine is in place, so the
        // missing project is the one reason left for not measuring.
        EstudioFacade e;
        auto motor = std::make_shared<MotorDePrueba>();
        e.ponerMotorPro(motor);
        e.medirPro(QueSeMide::emisor(1));
        QVERIFY(!e.pasoProEnCurso());
        QVERIFY(!e.midiendoPro());
        QVERIFY(motor->pedidos.empty());
    }

    // The chime follows every stored step; the notification only once the job's measuring
    // step is done.
    void senalesDelFinal()
    {
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::sonarAlTerminar, true);
        a.asignar(&Ajustes::Datos::avisarAlTerminar, true);
        BancoDeAislamiento b;
        b.motor->responder = tonoConArranque;
        int campanadas = 0;
        std::vector<std::pair<QString, QString>> notificaciones;
        // The desktop is replaced by two functions, one for the chime and one for the
        // notification, so the test counts what would be played and shown. The spies below count
        // the model's signals for the same events.
        b.e.ponerEscritorio({[&] { ++campanadas; },
                             [&](const QString& t, const QString& c) { notificaciones.emplace_back(t, c); }});
        QSignalSpy sonidos(&b.e, &EstudioFacade::sonarFinDePaso);
        QSignalSpy avisos(&b.e, &EstudioFacade::avisarFinDePaso);
        QVERIFY(b.medir(QueSeMide::emisor(1)));
        QVERIFY(b.medir(QueSeMide::receptor(1)));
        QVERIFY(b.medir(QueSeMide::de(QueSeMide::Caso::ruidoReceptor)));
        QCOMPARE(sonidos.count(), 3);
        QCOMPARE(campanadas, 3);
        // Source, receiver and noise are stored but the reverberation is still missing, so the
        // measuring step of the job is not done and there is no notification yet.
        QCOMPARE(avisos.count(), 0);
        QVERIFY(notificaciones.empty());
        b.motor->responder = MotorDePrueba::sala(0.6);
        QVERIFY(b.medir(QueSeMide::de(QueSeMide::Caso::reverberacionReceptor)));
        // The reverberation is the last part needed: it brings the fourth chime and the first
        // notification, whose signal has the project's name as its first argument.
        QCOMPARE(avisos.count(), 1);
        QCOMPARE(avisos.front().front().toString(), QStringLiteral("Muro"));
        QCOMPARE(campanadas, 4);
        QCOMPARE(notificaciones.size(), size_t(1));
        QCOMPARE(notificaciones.front().first, QStringLiteral("Terminó la medición"));
        QVERIFY(notificaciones.front().second.startsWith(QStringLiteral("Muro: ")));
        // Both were switched on for this test only; the settings are shared and init does not
        // reset them.
        a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
        a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
    }

    void guardaEnElPaquete()
    {
        EstudioFacade e;
        // The first wait is cut to 10 ms so that the save, which the model makes on its own, comes
        // within the test's time.
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        auto motor = std::make_shared<MotorDePrueba>();
        motor->responder = tonoConArranque;
        e.ponerMotorPro(motor);
        const QString paquete = Entorno::paquete(
            carpeta, Entorno::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo), QStringLiteral("muro"));
        e.abrirArchivo(paquete);
        e.medirPro(QueSeMide::emisor(2));
        // Waits for the save as well as for the step, because the file is written after the result
        // has been stored in the model.
        QVERIFY(QTest::qWaitFor([&] { return !e.pasoProEnCurso() && !e.guardadoPendiente(); }, 10000));
        // Read back from disk and not from the model, so the position and the history entry are
        // known to have reached the package.
        const QJsonObject guardado = leerProyecto(paquete);
        const QJsonArray emisor = guardado.value(QStringLiteral("aislamiento")).toObject().value(QStringLiteral("emisor")).toArray();
        QCOMPARE(emisor.size(), 1);
        QCOMPARE(emisor.at(0).toObject().value(QStringLiteral("posicion")).toInteger(), 2);
        QCOMPARE(guardado.value(QStringLiteral("historial")).toArray().size(), 1);
    }

    void elegirRecinto_data()
    {
        QTest::addColumn<qint64>("indice");
        QTest::addColumn<bool>("cambia");
        // The project has two rooms, so 0 and 1 are the valid indices. The wrong ones are ignored
        // and not clamped: −1 and 2 leave room 0 active.
        QTest::newRow("el otro") << qint64(1) << true;
        QTest::newRow("el mismo") << qint64(0) << false;
        QTest::newRow("negativo") << qint64(-1) << false;
        QTest::newRow("uno de más") << qint64(2) << false;
    }

    void elegirRecinto()
    {
        QFETCH(qint64, indice);
        QFETCH(bool, cambia);
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Dos"), Trabajo::aislamientoAereo);
        // The second room is a copy of the first. Passing push_back an element of its own vector
        // is allowed, even when the vector has to grow.
        p.recintos.push_back(p.recintos.front());
        e.abrir(p, std::nullopt);
        e.ponerSeleccion(EstudioFacade::Seleccion::deCara(QStringLiteral("norte")));
        QVERIFY(!e.activo()->sucio);

        e.elegirRecinto(indice);
        QCOMPARE(e.proyecto()->recintoActivo, cambia ? indice : 0);
        // A selected face belongs to the room being left, so changing rooms clears the selection.
        // A choice that changes nothing, or is refused, keeps it.
        QCOMPARE(e.seleccion().caso == EstudioFacade::Seleccion::Caso::ninguna, cambia);
        // The choice is saved with the project's next save, not on its own.
        QVERIFY(!e.activo()->sucio);
        QVERIFY(!e.guardadoPendiente());
    }

    // Edits of one room are not undone on the other.
    void otroRecintoNoDejaNadaQueDeshacer()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Dos"), Trabajo::aislamientoAereo);
        p.recintos.push_back(p.recintos.front());
        e.abrir(p, std::nullopt);
        e.ponerEscucha({2, 1.5});
        e.cambiarSistema(SistemaDeBocinas::cincoUno);
        // Two edits and one undo leave one step to undo and one to redo, so both stacks have
        // something to lose when the room changes.
        e.deshacer();
        QVERIFY(e.puedeDeshacer());
        QVERIFY(!e.pilaDeRehacer().empty());

        e.elegirRecinto(1);
        QCOMPARE(e.proyecto()->recintoActivo, qint64(1));
        // Both stacks are emptied by the change of room, the redo stack included; otherwise a redo
        // would apply the first room's loudspeaker system to the second.
        QVERIFY(!e.puedeDeshacer());
        QVERIFY(e.pilaDeRehacer().empty());
    }
};

// Runs the class under a QCoreApplication: the waits get their event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(PruebaAislamiento)
#include "tst_estudio_aislamiento.moc"
