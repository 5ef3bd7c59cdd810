/*
 * Checks the take engine and the pieces around it without a sound server. Medidor, Troceador and
 * Alineacion are fed small arrays whose results can be worked out by hand. Tomador is then driven
 * through its failure paths: a missing microphone, a chosen one that cannot be opened, a second
 * take during the first, and a shutdown during start-up. Its answers come through callbacks,
 * mostly while the event loop runs, so the tests keep the loop turning with QTest::qWaitFor and
 * look at the result afterwards. Calls from another thread are covered at the end.
 */
#include "Nucleo/Audio/Alineacion.h"
#include "Nucleo/Audio/Medidor.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Audio/Troceador.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cmath>

using Muestras = std::vector<float>;
Q_DECLARE_METATYPE(Muestras)
Q_DECLARE_METATYPE(Tomador::Falla::Tipo)

namespace {

// Turns a callback into a return value. The operation is started first and the event loop runs
// afterwards, so an answer given at once and one given later both work. A timeout becomes an
// ordinary failure that the caller's checks will show.
Tomador::Resultado esperar(std::function<void(Tomador::AlTerminar)> operacion)
{
    std::optional<Tomador::Resultado> resultado;
    operacion([&](Tomador::Resultado r) { resultado = std::move(r); });
    if (!QTest::qWaitFor([&] { return resultado.has_value(); }, 10000))
        return {{}, Tomador::Falla::aparato(QStringLiteral("no terminó")), false, std::nullopt};
    return *resultado;
}

} // namespace

class TomadorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // These run without any sound server: the engine must fail cleanly.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano/native");
    }

    void medicion_data()
    {
        QTest::addColumn<Muestras>("intercalado");
        QTest::addColumn<int>("canales");
        QTest::addColumn<int>("canal");
        QTest::addColumn<double>("nivel");
        QTest::addColumn<double>("pico");
        // Silence has no finite logarithm, so the results stop at fixed floors: -120 for the level
        // and -180 for the peak.
        QTest::newRow("silencio") << Muestras(2048, 0.0f) << 1 << 0 << -120.0 << -180.0;
        // No frames at all must give the same floors, not a division by zero.
        QTest::newRow("sin cuadros") << Muestras{} << 1 << 0 << -120.0 << -180.0;
        // The level is the mean square in decibels: (1 + 0 + 0 + 0) / 4 = 0.25, about -6.02 dB,
        // while the peak of 1 is 0 dB.
        QTest::newRow("escala completa") << Muestras{1.0f, 0.0f, 0.0f, 0.0f} << 1 << 0 << 10 * std::log10(0.25) << 0.0;
        // The peak uses the absolute value, so -0.5 gives about -6.02 dB; the mean square is 0.25
        // / 2 = 0.125, about -9.03 dB.
        QTest::newRow("negativo tambien es pico") << Muestras{0.0f, -0.5f} << 1 << 0 << 10 * std::log10(0.125)
                                                  << 20 * std::log10(0.5);
        // Two channels, frames (0.1, 1.0) and (0.1, 1.0): channel 1 is the loud one.
        QTest::newRow("muestras enormes pero finitas") << Muestras{3e38f, 3e38f} << 1 << 0
                                                       << 20 * std::log10(3e38) << 20 * std::log10(double(3e38f));
        // Channel 7 of 2 is brought down to the last one, whose samples are all 1, hence 0 dB.
        QTest::newRow("canal de mas lee el ultimo") << Muestras{0.1f, 1.0f, 0.1f, 1.0f} << 2 << 7 << 0.0 << 0.0;
        // A negative channel is brought up to the first, whose samples are 0.1, hence -20 dB.
        QTest::newRow("canal negativo lee el primero")
            << Muestras{0.1f, 1.0f, 0.1f, 1.0f} << 2 << -1 << 20 * std::log10(0.1) << 20 * std::log10(0.1);
    }
    void medicion()
    {
        QFETCH(Muestras, intercalado);
        QFETCH(int, canales);
        QFETCH(int, canal);
        QFETCH(double, nivel);
        QFETCH(double, pico);
        // Medir counts frames, not samples: four interleaved values in two channels are two
        // frames. The row with 3e38 squares to about 9e76, beyond the range of float, so the sum
        // needs a wider type to stay finite.
        const auto m = Medidor::medir(intercalado.data(), intercalado.size() / std::size_t(canales), canales, canal);
        QVERIFY2(std::abs(m.nivel - nivel) < 1e-4, qPrintable(QString::number(m.nivel)));
        QVERIFY2(std::abs(m.pico - pico) < 1e-4, qPrintable(QString::number(m.pico)));
    }

    void picoSostenido_data()
    {
        QTest::addColumn<std::vector<double>>("nuevos");
        QTest::addColumn<std::vector<double>>("mostrados");
        // A much quieter block does not pull the shown peak down to it; the peak falls by 0.5 dB
        // per block.
        QTest::newRow("cae medio dB por bloque") << std::vector<double>{-20, -180, -180, -180}
                                                 << std::vector<double>{-20, -20.5, -21, -21.5};
        // A louder block shows at once: -6 replaces -30.5. The next one, at -40, then leaves the
        // peak at -6.5.
        QTest::newRow("un bloque mas fuerte lo levanta") << std::vector<double>{-30, -180, -6, -40}
                                                         << std::vector<double>{-30, -30.5, -6, -6.5};
    }
    void picoSostenido()
    {
        QFETCH(std::vector<double>, nuevos);
        QFETCH(std::vector<double>, mostrados);
        double pico = Medidor::kReposo;
        for (std::size_t i = 0; i < nuevos.size(); ++i) {
            // The function keeps no state: the value shown last is passed back in, and the fall is
            // counted from there.
            pico = Medidor::picoSostenido(nuevos[i], pico);
            QCOMPARE(pico, mostrados[i]);
        }
    }

    void troceo_data()
    {
        QTest::addColumn<std::vector<int>>("fragmentos");
        QTest::addColumn<int>("bloques");
        // The fragments add up to 4096 frames, exactly two blocks of 2048, but none of their
        // borders except the last falls on a block border.
        QTest::newRow("fragmentos pequenos") << std::vector<int>{100, 441, 1, 1024, 2000, 530} << 2;
        // Two blocks come out of one call and 904 frames stay waiting.
        QTest::newRow("un fragmento de varios bloques") << std::vector<int>{5000} << 2;
        QTest::newRow("justo un bloque") << std::vector<int>{2048} << 1;
        QTest::newRow("falta un cuadro") << std::vector<int>{2047} << 0;
    }
    void troceo()
    {
        QFETCH(std::vector<int>, fragmentos);
        QFETCH(int, bloques);
        // Two channels; each frame holds its own index in channel 0 and its negative in channel 1.
        std::vector<std::int64_t> primeros;
        // Gathered over all blocks, so a sample lost, repeated or swapped between channels
        // anywhere turns it false for good.
        bool continuo = true;
        Troceador t(Medidor::kBloque, 2, [&](const float* datos, int cuadros, std::int64_t primero) {
            QCOMPARE(cuadros, Medidor::kBloque);
            primeros.push_back(primero);
            for (int j = 0; j < cuadros; ++j)
                continuo &= datos[2 * j] == float(primero + j) && datos[2 * j + 1] == -float(primero + j);
        });
        // Runs on across fragments, which makes each frame's value its position in the whole
        // stream.
        std::int64_t cuadro = 0;
        for (int n : fragmentos) {
            std::vector<float> f;
            for (int j = 0; j < n; ++j, ++cuadro) {
                f.push_back(float(cuadro));
                f.push_back(-float(cuadro));
            }
            t.agregar(f.data(), std::size_t(n));
        }
        QCOMPARE(int(primeros.size()), bloques);
        for (int b = 0; b < bloques; ++b)
            QCOMPARE(primeros[std::size_t(b)], std::int64_t(b) * Medidor::kBloque);
        QVERIFY(continuo);
        // Counts what came in, not what went out: with 2047 frames no block is delivered, yet 2047
        // were received.
        QCOMPARE(t.cuadrosRecibidos(), cuadro);
    }

    void unHuecoCuentaComoSilencio()
    {
        std::vector<float> ultimo;
        std::int64_t primero = -1;
        Troceador t(4, 1, [&](const float* d, int n, std::int64_t p) {
            // Copied so that it can be compared after the call; a later block replaces an earlier
            // one, so the last block is what remains.
            ultimo.assign(d, d + n);
            primero = p;
        });
        const float unos[] = {1, 1, 1, 1, 1, 1};
        t.agregar(unos, 2);
        // Two ones, three zeros and three ones make eight frames, cut into {1, 1, 0, 0} and {0, 1,
        // 1, 1}. The silence crosses the border, and the second block starts at frame 4. If the
        // gap were skipped, later sound would move forward in time.
        t.agregarSilencio(3);
        t.agregar(unos, 3);
        QCOMPARE(primero, std::int64_t(4));
        QCOMPARE(ultimo, (std::vector<float>{0, 1, 1, 1}));
    }

    void alineacion_data()
    {
        QTest::addColumn<std::int64_t>("primerCuadro");
        QTest::addColumn<std::int64_t>("inicio");
        QTest::addColumn<std::int64_t>("preRoll");
        QTest::addColumn<Muestras>("esperado");
        // The samples 1 to 6 are frames 100 to 105. The result must begin at 104 - 2 = 102, so the
        // first two are cut.
        QTest::newRow("sobran muestras delante") << std::int64_t(100) << std::int64_t(104) << std::int64_t(2)
                                                 << Muestras{3, 4, 5, 6};
        QTest::newRow("justo el pre-roll") << std::int64_t(100) << std::int64_t(102) << std::int64_t(2)
                                           << Muestras{1, 2, 3, 4, 5, 6};
        // The result must begin at 101 - 3 = 98, two frames before the recording, so two zeros go
        // in front and the signal keeps its place.
        QTest::newRow("faltan: ceros delante") << std::int64_t(100) << std::int64_t(101) << std::int64_t(3)
                                               << Muestras{0, 0, 1, 2, 3, 4, 5, 6};
        // Frame 48 lies past the six recorded frames, so nothing is left.
        QTest::newRow("inicio despues de lo grabado") << std::int64_t(0) << std::int64_t(50) << std::int64_t(2)
                                                      << Muestras{};
    }
    void alineacion()
    {
        QFETCH(std::int64_t, primerCuadro);
        QFETCH(std::int64_t, inicio);
        QFETCH(std::int64_t, preRoll);
        QFETCH(Muestras, esperado);
        QCOMPARE(Alineacion::alinear({1, 2, 3, 4, 5, 6}, primerCuadro, inicio, preRoll), esperado);
    }

    void descripciones_data()
    {
        QTest::addColumn<Tomador::Falla::Tipo>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("aparato") << Tomador::Falla::Tipo::aparato << "El micrófono no arrancó: x";
        QTest::newRow("sinPermiso") << Tomador::Falla::Tipo::sinPermiso
                                    << "Quilvano no tiene permiso de usar el micrófono. Se da en Ajustes del "
                                       "Sistema · Privacidad · Micrófono.";
        QTest::newRow("sinMicrofono") << Tomador::Falla::Tipo::sinMicrofono << "No hay micrófono conectado.";
        QTest::newRow("sinSalida") << Tomador::Falla::Tipo::sinSalida << "No hay salida de audio para las bocinas.";
    }
    void descripciones()
    {
        QFETCH(Tomador::Falla::Tipo, tipo);
        QFETCH(QString, texto);
        // An aparato failure carries its own text, which comes back unchanged; the other kinds
        // have a fixed sentence and need none.
        const Tomador::Falla f{tipo, tipo == Tomador::Falla::Tipo::aparato ? texto : QString()};
        QCOMPARE(f.descripcion(), texto);
    }

    void propiedadesAvisanSoloAlCambiar()
    {
        Tomador t;
        QCOMPARE(t.topeDeSalida(), -12.0);
        QCOMPARE(t.nivelDelBarrido(), -3.0);
        QCOMPARE(t.nivel(), -90.0);
        QCOMPARE(t.pico(), -90.0);
        QVERIFY(!t.escuchando());
        QCOMPARE(t.enUso(), 0);
        QVERIFY(!t.entradaID() && !t.salidaID());

        // The spies are made after the defaults are read and before the first setter, so their
        // counts cover just the calls below.
        QSignalSpy tope(&t, &Tomador::topeDeSalidaCambio);
        QSignalSpy canal(&t, &Tomador::canalCambio);
        QSignalSpy entrada(&t, &Tomador::entradaIDCambio);
        t.setTopeDeSalida(-12);
        // Values that are not finite are ignored: the ceiling stays at -12 and no signal goes out.
        t.setTopeDeSalida(std::nan(""));
        t.setTopeDeSalida(INFINITY);
        QCOMPARE(tope.count(), 0);
        QCOMPARE(t.topeDeSalida(), -12.0);
        t.setTopeDeSalida(-6);
        t.setTopeDeSalida(-6);
        QCOMPARE(tope.count(), 1);
        // The channel is already 0, so of these three calls just the first change to 2 is
        // announced.
        t.setCanal(0);
        t.setCanal(2);
        t.setCanal(2);
        QCOMPARE(canal.count(), 1);
        // No choice is the starting state, so setting it again is not a change.
        t.setEntradaID(std::nullopt);
        t.setEntradaID(QStringLiteral("mic"));
        t.setEntradaID(QStringLiteral("mic"));
        QCOMPARE(entrada.count(), 1);
    }

    void apagadoNoAbreElMicrofono()
    {
        // The switch belongs to the class, not to t, so it has to be turned back: a later test
        // expects a chosen microphone to fail as aparato, and with the switch on it would be
        // sinMicrofono.
        Tomador::setApagado(true);
        Tomador t;
        t.setEntradaID(QStringLiteral("cualquiera"));
        std::vector<std::optional<Tomador::Falla>> respuestas;
        // Two calls during one start-up: one answer each, the same one.
        t.encender([&](auto f) { respuestas.push_back(f); });
        t.encender([&](auto f) { respuestas.push_back(f); });
        QVERIFY(QTest::qWaitFor([&] { return respuestas.size() == 2; }, 5000));
        Tomador::setApagado(false);
        for (const auto& f : respuestas) {
            QVERIFY(f);
            QCOMPARE(f->descripcion(), QStringLiteral("No hay micrófono conectado."));
        }
        QVERIFY(!t.escuchando());
    }

    void sinServidorNoHayMicrofono()
    {
        Tomador t;
        // The outer optional says whether the callback ran; the inner one is the failure, empty
        // when the start went well.
        std::optional<std::optional<Tomador::Falla>> respuesta;
        t.encender([&](auto f) { respuesta = f; });
        QVERIFY(QTest::qWaitFor([&] { return respuesta.has_value(); }, 5000));
        QVERIFY(*respuesta);
        QCOMPARE((*respuesta)->tipo, Tomador::Falla::Tipo::sinMicrofono);
        // The failed search must not leave a device chosen.
        QVERIFY(!t.entradaID());
    }

    void unMicrofonoElegidoSinServidorFallaConElMotivo()
    {
        Tomador t;
        // With an id chosen there is no search: the engine goes on to open that device, so the
        // failure is aparato with a reason and not sinMicrofono.
        t.setEntradaID(QStringLiteral("usb-mic"));
        std::optional<std::optional<Tomador::Falla>> respuesta;
        t.encender([&](auto f) { respuesta = f; });
        QVERIFY(QTest::qWaitFor([&] { return respuesta.has_value(); }, 5000));
        QVERIFY(*respuesta);
        QCOMPARE((*respuesta)->tipo, Tomador::Falla::Tipo::aparato);
        QVERIFY((*respuesta)->descripcion().startsWith(QStringLiteral("No se pudo abrir el micrófono: ")));
        // The user's choice outlives the failure, so a later attempt can use the same microphone.
        QCOMPARE(t.entradaID(), std::optional<QString>(QStringLiteral("usb-mic")));
        QVERIFY(!t.escuchando());
    }

    void unaTomaFallidaDevuelveElUso_data()
    {
        QTest::addColumn<bool>("conSalida");
        QTest::newRow("tomar") << true;
        QTest::newRow("escuchar") << false;
    }
    void unaTomaFallidaDevuelveElUso()
    {
        QFETCH(bool, conSalida);
        Tomador t;
        // Counts changes of enUso, to tell a use that was taken and given back from one never
        // taken; both end at 0.
        QSignalSpy uso(&t, &Tomador::enUsoCambio);
        const auto r = esperar([&](Tomador::AlTerminar fin) {
            if (conSalida)
                t.tomar({0.5f, 0.0f}, 0, 0.1, {}, fin);
            else
                t.escuchar(0.1, fin);
        });
        QVERIFY(r.falla);
        QCOMPARE(r.falla->tipo, Tomador::Falla::Tipo::sinMicrofono);
        QVERIFY(r.grabacion.empty());
        QCOMPARE(t.enUso(), 0);
        // One change up to 1 and one back to 0.
        QCOMPARE(uso.count(), 2);
        // Nothing is being recorded: nothing to look at.
        QVERIFY(t.ultimas(48000).empty());
    }

    void unaSolaTomaALaVez()
    {
        Tomador::setApagado(true);
        Tomador t;
        std::optional<Tomador::Resultado> primera;
        t.tomar({1.0f}, 0, 0, {}, [&](Tomador::Resultado r) { primera = r; });
        // Asked before the event loop has had a turn, so the first take is still under way and
        // this one must be refused.
        const auto segunda = esperar([&](Tomador::AlTerminar fin) { t.escuchar(1, fin); });
        QVERIFY(QTest::qWaitFor([&] { return primera.has_value(); }, 5000));
        Tomador::setApagado(false);
        QVERIFY(segunda.falla);
        QCOMPARE(segunda.falla->descripcion(), QStringLiteral("Ya hay una toma en curso."));
        // The refusal does not disturb the first take, which ends with its own failure.
        QCOMPARE(primera->falla->tipo, Tomador::Falla::Tipo::sinMicrofono);
        QCOMPARE(t.enUso(), 0);
    }

    void apagarMientrasSeAbreLoDice()
    {
        Tomador t;
        t.setEntradaID(QStringLiteral("usb-mic"));
        std::vector<std::optional<Tomador::Falla>> respuestas;
        t.encender([&](auto f) { respuestas.push_back(f); });
        // Called straight after encender, with no event loop in between, so the opening is still
        // pending. The waiting callback must be answered inside apagar itself, as the next check
        // shows.
        t.apagar();
        QCOMPARE(respuestas.size(), std::size_t(1));
        QVERIFY(respuestas.front());
        QCOMPARE(respuestas.front()->descripcion(), QStringLiteral("Se cerró el micrófono mientras se abría."));
        // Gives the abandoned opening time to finish; its late result must not call the callback a
        // second time.
        QTest::qWait(200);
        QCOMPARE(respuestas.size(), std::size_t(1));
        QVERIFY(!t.escuchando());
    }

    void unaTomaPedidaDesdeOtroHiloTerminaEnElPrincipal()
    {
        Tomador t;
        std::optional<Tomador::Resultado> resultado;
        QThread* dondeTermino = nullptr;
        // The Tomador belongs to the main thread while the take is asked for from this one. The
        // callback notes which thread it runs in.
        QThread* hilo = QThread::create([&] {
            t.tomar({0.5f}, 0, 0.1, {}, [&](Tomador::Resultado r) {
                dondeTermino = QThread::currentThread();
                resultado = r;
            });
        });
        hilo->start();
        QVERIFY(QTest::qWaitFor([&] { return resultado.has_value(); }, 5000));
        // The result can arrive before the thread has ended, and deleting a running QThread aborts
        // the program.
        hilo->wait();
        delete hilo;
        QCOMPARE(dondeTermino, QThread::currentThread());
        QVERIFY(resultado->falla);
        QCOMPARE(t.enUso(), 0);
    }

    void apagarDesdeOtroHiloEsperaAlHiloPrincipal()
    {
        Tomador t;
        // Both variables start with values the checks would reject, so they pass only if the
        // thread really wrote them after apagar returned.
        bool escuchandoAlVolver = true;
        double nivelAlVolver = 0;
        QThread* hilo = QThread::create([&] {
            t.apagar();
            escuchandoAlVolver = t.escuchando();
            nivelAlVolver = t.nivel();
        });
        hilo->start();
        // Keeps this thread's event loop turning while the other one is in apagar. A plain
        // hilo->wait() would block it, and work handed over to this thread could never be done.
        QVERIFY(QTest::qWaitFor([&] { return hilo->isFinished(); }, 5000));
        delete hilo;
        QVERIFY(!escuchandoAlVolver);
        QCOMPARE(nivelAlVolver, -90.0);
    }
};

// Builds a QCoreApplication, so there is an event loop for the callbacks but no need for a
// display.
QTEST_GUILESS_MAIN(TomadorTest)
#include "tst_tomador.moc"
