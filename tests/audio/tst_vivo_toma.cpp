#include "Vivo.h"

#include "Nucleo/DSP/DSP.h"

#include <QSignalSpy>

using namespace Vivo;

namespace {

constexpr double kF1 = 20, kF2 = 20000, kDuracion = 2.0;

} // namespace

class VivoTomaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void unBarridoDaUnImpulsoLimpioEnLaLatenciaMedida()
    {
        Tomador t;
        QVERIFY(!encender(t));
        const double fs = t.frecuencia();
        QCOMPARE(fs, 48000.0);
        const auto senal = barrido(kF1, kF2, kDuracion, fs);
        const auto inverso = DSP::inverso(senal, kF1, kF2, kDuracion, fs);

        std::vector<double> residuos;
        for (int vez = 0; vez < 3; ++vez) {
            const auto r = tomar(t, senal, 0, 0.5);
            QVERIFY2(r.ok(), qPrintable(describir(r)));
            QVERIFY(r.latencia);
            const auto ir = DSP::respuestaAlImpulso(r.grabacion, inverso, fs, 0.5);
            QVERIFY(!ir.ir.empty());

            // One clean impulse: nothing away from it comes within 30 dB of it.
            const std::size_t pico = indiceDelMaximo(ir.ir);
            const double alto = std::abs(ir.ir[pico]);
            const auto lejos = std::size_t(0.003 * fs);
            double resto = 0;
            for (std::size_t i = 0; i < ir.ir.size(); ++i)
                if (i + lejos < pico || i > pico + lejos)
                    resto = std::max(resto, double(std::abs(ir.ir[i])));
            QVERIFY2(20 * std::log10(alto / std::max(resto, 1e-12)) > 30,
                     qPrintable(QStringLiteral("pico %1, resto %2").arg(alto).arg(resto)));
            // The level it left at: −12 − 3 dB on the left channel, which the mono test
            // microphone averages with the silent right one.
            QVERIFY2(std::abs(alto - 0.5 * std::pow(10.0, -15.0 / 20)) < 0.01, qPrintable(QString::number(alto)));

            // It sits where the pre-roll and the devices' delay put it. The test sink renders
            // in blocks, which adds some milliseconds the server does not report.
            const double esperado = (Tomador::kPreRoll + *r.latencia) * fs;
            const double residuo = (ir.retraso - esperado) / fs;
            qInfo("retraso %d muestras, latencia %.4f s, residuo %.4f s", ir.retraso, *r.latencia, residuo);
            QVERIFY2(residuo > -0.001 && residuo < 0.05, qPrintable(QString::number(residuo)));
            residuos.push_back(residuo);
        }
        // Measured from the streams' frame counters, not a timer: takes agree.
        const auto [menor, mayor] = std::minmax_element(residuos.begin(), residuos.end());
        QVERIFY2(*mayor - *menor < 0.015, qPrintable(QString::number(*mayor - *menor)));
    }

    void laPrimeraTomaGuardaLaSalidaPorOmision()
    {
        Tomador t;
        QSignalSpy uso(&t, &Tomador::enUsoCambio);
        QVERIFY(!t.salidaID());
        std::vector<double> avances;
        const auto r = Vivo::esperar([&](Tomador::AlTerminar fin) {
            t.tomar(std::vector<float>(4800, 0.0f), 0, 0.2, [&](double a) { avances.push_back(a); }, fin);
        });
        QVERIFY2(r.ok(), qPrintable(describir(r)));
        QCOMPARE(t.salidaID(), std::optional<QString>(QStringLiteral("quilvano_salida")));
        QCOMPARE(t.entradaID(), std::optional<QString>(QStringLiteral("quilvano_entrada")));
        QCOMPARE(t.enUso(), 0);
        QCOMPARE(uso.count(), 2);
        QVERIFY(!avances.empty());
        QVERIFY(avances.front() < 0.05);
        for (double a : avances)
            QVERIFY(a >= 0 && a <= 1);
        // The pre-roll, the signal and its tail are all in the recording.
        QVERIFY(r.grabacion.size() >= std::size_t((Tomador::kPreRoll + 0.1 + 0.2) * 48000));
    }

    void unCanalQueLaSalidaNoTieneFalla_data()
    {
        QTest::addColumn<int>("canal");
        QTest::newRow("mas alla de los dos") << 2;
        QTest::newRow("negativo") << -1;
    }
    void unCanalQueLaSalidaNoTieneFalla()
    {
        QFETCH(int, canal);
        Tomador t;
        const auto r = tomar(t, std::vector<float>(4800, 0.5f), canal, 0.1);
        QVERIFY(r.falla);
        QCOMPARE(r.falla->tipo, Tomador::Falla::Tipo::aparato);
        QCOMPARE(r.falla->descripcion(), QStringLiteral("La salida no tiene el canal %1: tiene 2 canales.").arg(canal + 1));
        QVERIFY(r.grabacion.empty());
        QCOMPARE(t.enUso(), 0);
    }

    void unAparatoQueNoExisteFallaConSuMotivo_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("comienzo");
        QTest::newRow("microfono") << "quilvano_no_existe" << "quilvano_salida" << "No se pudo abrir el micrófono: ";
        QTest::newRow("salida") << "quilvano_entrada" << "quilvano_no_existe" << "No se pudo abrir la salida: ";
    }
    void unAparatoQueNoExisteFallaConSuMotivo()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, salida);
        QFETCH(QString, comienzo);
        Tomador t;
        t.setEntradaID(entrada);
        t.setSalidaID(salida);
        const auto r = tomar(t, std::vector<float>(480, 0.5f), 0, 0.1);
        QVERIFY(r.falla);
        QVERIFY2(r.falla->descripcion().startsWith(comienzo), qPrintable(describir(r)));
        QVERIFY(r.grabacion.empty());
        QCOMPARE(t.enUso(), 0);
        QCOMPARE(t.salidaID(), std::optional<QString>(salida));
    }

    void cadaCanalSuenaEnSuBocina_data()
    {
        QTest::addColumn<int>("canal");
        QTest::addColumn<bool>("suenaALaDerecha");
        QTest::newRow("izquierda") << 0 << false;
        QTest::newRow("derecha") << 1 << true;
    }
    void cadaCanalSuenaEnSuBocina()
    {
        QFETCH(int, canal);
        QFETCH(bool, suenaALaDerecha);
        // A microphone that hears only the right loudspeaker.
        Modulo derecha({QStringLiteral("module-remap-source"), QStringLiteral("source_name=quilvano_derecha"),
                        QStringLiteral("master=quilvano_salida.monitor"),
                        QStringLiteral("master_channel_map=front-right"), QStringLiteral("channel_map=mono"),
                        QStringLiteral("format=float32le")});
        QVERIFY(!derecha.id.isEmpty());
        Tomador t;
        t.setEntradaID(QStringLiteral("quilvano_derecha"));
        t.setTopeDeSalida(0);
        t.setNivelDelBarrido(0);
        std::vector<float> senal(4800, 0.0f);
        senal[100] = 0.8f;
        const auto r = tomar(t, senal, canal, 0.3);
        QVERIFY2(r.ok(), qPrintable(describir(r)));
        QVERIFY(!r.grabacion.empty());
        const double alto = std::abs(r.grabacion[indiceDelMaximo(r.grabacion)]);
        if (suenaALaDerecha)
            QVERIFY2(std::abs(alto - 0.8) < 0.01, qPrintable(QString::number(alto)));
        else
            QCOMPARE(alto, 0.0);
    }

    void cancelarMientrasSuenaNoGuardaNada()
    {
        Tomador t;
        QTimer::singleShot(800, &t, [&] { t.cancelar(); });
        QElapsedTimer reloj;
        reloj.start();
        const auto r = tomar(t, barrido(kF1, kF2, 4.0, 48000), 0, 0.5);
        QVERIFY(r.cancelado);
        QVERIFY(!r.falla);
        QVERIFY(r.grabacion.empty());
        QVERIFY(reloj.elapsed() < 2500);
        QCOMPARE(t.enUso(), 0);
        // The next take runs normally.
        QVERIFY(tomar(t, std::vector<float>(480, 0.0f), 0, 0.1).ok());
    }

    // A plain recording (insulation levels, office captures, background noise) holds
    // exactly the seconds asked for, sample for sample, whatever blocks the server sends.
    void escucharGrabaElTiempoPedido_data()
    {
        QTest::addColumn<double>("segundos");
        QTest::newRow("nada") << 0.0;
        QTest::newRow("medio segundo") << 0.5;
        QTest::newRow("1.37 s") << 1.37;
        QTest::newRow("tres segundos") << 3.0;
    }
    void escucharGrabaElTiempoPedido()
    {
        QFETCH(double, segundos);
        Tomador t;
        const auto r = Vivo::esperar([&](Tomador::AlTerminar fin) { t.escuchar(segundos, fin); });
        QVERIFY2(r.ok(), qPrintable(describir(r)));
        QCOMPARE(r.grabacion.size(), size_t(std::llround(segundos * 48000)));
        QCOMPARE(t.enUso(), 0);
    }

    // A microphone closed after a long while (another microphone chosen, the take window
    // closed) and opened again: the next recording hears the new stream from its first
    // block, not the count the old one had reached, which the new one would take as long
    // to pass.
    void unMicrofonoAbiertoDeNuevoGrabaEnSeguida()
    {
        Tomador t;
        QVERIFY(!encender(t));
        QTest::qWait(5500);
        t.apagar();
        const auto r = Vivo::esperar([&](Tomador::AlTerminar fin) { t.escuchar(0.2, fin); });
        QVERIFY2(r.ok(), qPrintable(describir(r)));
        QCOMPARE(r.grabacion.size(), size_t(std::llround(0.2 * 48000)));
    }

    void losMedidoresSiguenLaEntrada()
    {
        Tomador t;
        QSignalSpy nivel(&t, &Tomador::nivelCambio);
        QVERIFY(!encender(t));
        QVERIFY(t.escuchando());
        QTRY_COMPARE_WITH_TIMEOUT(t.nivel(), -120.0, 5000);
        const auto r = tomar(t, barrido(kF1, kF2, 1.0, 48000), 0, 0.1);
        QVERIFY(r.ok());
        QVERIFY(nivel.count() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(t.pico() < -21 && t.pico() > -180, 5000);
        t.apagar();
        QVERIFY(!t.escuchando());
        QCOMPARE(t.nivel(), -90.0);
        QCOMPARE(t.pico(), -90.0);
    }

    void unAparatoQueDesapareceTerminaLaToma_data()
    {
        QTest::addColumn<bool>("quitarLaSalida");
        QTest::newRow("se va el microfono") << false;
        QTest::newRow("se van la salida y el microfono") << true;
    }
    void unAparatoQueDesapareceTerminaLaToma()
    {
        QFETCH(bool, quitarLaSalida);
        Modulo sumidero({QStringLiteral("module-null-sink"), QStringLiteral("sink_name=quilvano_efimera"),
                         QStringLiteral("rate=48000")});
        Modulo microfono({QStringLiteral("module-remap-source"), QStringLiteral("source_name=quilvano_efimera_entrada"),
                          QStringLiteral("master=quilvano_efimera.monitor"), QStringLiteral("channels=1"),
                          QStringLiteral("channel_map=mono")});
        QVERIFY(!sumidero.id.isEmpty() && !microfono.id.isEmpty());
        Tomador t;
        t.setEntradaID(QStringLiteral("quilvano_efimera_entrada"));
        t.setSalidaID(QStringLiteral("quilvano_efimera"));
        QTimer::singleShot(1000, &t, [&] {
            if (quitarLaSalida)
                sumidero.descargar();
            else
                microfono.descargar();
        });
        const auto r = tomar(t, barrido(kF1, kF2, 4.0, 48000), 0, 0.5);
        QVERIFY(r.falla);
        QCOMPARE(r.falla->tipo, Tomador::Falla::Tipo::aparato);
        QVERIFY2(r.falla->descripcion().startsWith(QStringLiteral("Se desconectó")), qPrintable(describir(r)));
        QVERIFY(r.grabacion.empty());
        QCOMPARE(t.enUso(), 0);
    }

    void unMicrofonoQueMandaBasuraNoDejaNada()
    {
        // A loudspeaker fed back into itself 12 dB louder each pass: within seconds its
        // microphone hears ∞ and NaN. A loudspeaker of its own: the lane's rooms record the
        // lane's loudspeaker, and with that one in such a loop the server queued their data
        // without end (gigabytes within a minute, "q overrun" in its log) until it died and
        // took the lane with it.
        // In floating point, as the lane's devices: 16-bit samples hold no ∞.
        Modulo sumidero({QStringLiteral("module-null-sink"), QStringLiteral("sink_name=quilvano_basura"),
                         QStringLiteral("rate=48000"), QStringLiteral("format=float32le")});
        Modulo microfono({QStringLiteral("module-remap-source"), QStringLiteral("source_name=quilvano_basura_entrada"),
                          QStringLiteral("master=quilvano_basura.monitor"), QStringLiteral("channels=1"),
                          QStringLiteral("channel_map=mono"), QStringLiteral("format=float32le")});
        Modulo bucle({QStringLiteral("module-loopback"), QStringLiteral("source=quilvano_basura.monitor"),
                      QStringLiteral("sink=quilvano_basura"), QStringLiteral("latency_msec=20"),
                      QStringLiteral("source_dont_move=true"), QStringLiteral("sink_dont_move=true")});
        QVERIFY(!sumidero.id.isEmpty() && !microfono.id.isEmpty() && !bucle.id.isEmpty());
        const QString entrada = entradaDelModulo(bucle.id);
        QVERIFY(!entrada.isEmpty());
        pactl({QStringLiteral("set-sink-input-volume"), entrada, QStringLiteral("4.0")});
        Tomador t;
        t.setEntradaID(QStringLiteral("quilvano_basura_entrada"));
        t.setSalidaID(QStringLiteral("quilvano_basura"));
        QSignalSpy nivel(&t, &Tomador::nivelCambio);
        const auto r = tomar(t, barrido(kF1, kF2, 4.0, 48000), 0, 1.0);
        const double nivelAlFinal = t.nivel(), picoAlFinal = t.pico();
        bucle.descargar();
        QVERIFY(r.falla);
        QCOMPARE(r.falla->descripcion(),
                 QStringLiteral("El micrófono mandó muestras inválidas; la grabación no se guardó."));
        QVERIFY(r.grabacion.empty());
        QVERIFY(std::isfinite(nivelAlFinal) && std::isfinite(picoAlFinal));
        QCOMPARE(t.enUso(), 0);
    }
};

QUILVANO_VIVO_MAIN(VivoTomaTest)
#include "tst_vivo_toma.moc"
