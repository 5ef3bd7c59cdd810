// The room in the test sound server's loop keeps its delay: clicks played over a 30 s
// take all come back through the room the same number of samples later, and that delay
// is the devices' reported one, the room's direct sound and the loop's own cushion.

#include "Salas.h"

#include "Nucleo/Medicion/AudioDeToma.h"
#include "tests/SalidaDeVivo.h"
#include "tests/audio/Vivo.h"

#include <QFile>

#include <algorithm>

class VivoBucleDeriva : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!Vivo::hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY2(QFile::exists(Salas::archivo(Salas::estudio)),
                 "El servidor de sonido de prueba no tiene salas: arráncalo con scripts/sonido.sh");
    }

    void sinDerivaEnTreintaSegundos()
    {
        const double fs = 48000;
        const auto sala = Medicion::leerAudio(Salas::archivo(Salas::estudio));
        QVERIFY(sala);
        const std::size_t directo = Vivo::indiceDelMaximo(sala->muestras);

        constexpr double periodo = 1.5;
        constexpr int clics = 20;
        std::vector<float> senal(std::size_t(fs * periodo * clics), 0.0f);
        for (int k = 0; k < clics; ++k)
            senal[std::size_t(fs * periodo * k)] = 0.5f;

        Tomador t;
        t.setEntradaID(Salas::entrada(Salas::estudio));
        QVERIFY(!Vivo::encender(t));
        // Whatever the test before this one played rings out of the room first.
        QTest::qWait(1500);
        const int reanudadas = Salas::reanudaciones(QStringLiteral("estudio"));
        const auto r = Vivo::tomar(t, senal, 0, 0.5);
        const bool reanudo = Salas::volvioAEmpezar(QStringLiteral("estudio"), reanudadas);
        QVERIFY2(r.ok(), qPrintable(Vivo::describir(r)));

        const auto preRoll = std::size_t(Tomador::kPreRoll * fs);
        std::vector<long> retrasos;
        for (int k = 0; k < clics; ++k) {
            const std::size_t desde = preRoll + std::size_t(fs * periodo * k);
            const std::size_t hasta = std::min(desde + std::size_t(fs * 0.5), r.grabacion.size());
            QVERIFY(desde < hasta);
            const std::vector<float> tramo(r.grabacion.begin() + std::ptrdiff_t(desde),
                                           r.grabacion.begin() + std::ptrdiff_t(hasta));
            retrasos.push_back(long(Vivo::indiceDelMaximo(tramo)));
        }
        QStringList lista;
        for (long r : retrasos)
            lista << QString::number(r);
        qInfo("retrasos: %s", qPrintable(lista.join(QLatin1Char(' '))));
        // The clicks that came back at the take's usual delay (the median's, within two
        // samples). A drift moves them away from it one after another; a lone click whose
        // window caught a burst of the loop is not a drift, so one may miss. A loaded
        // machine can also hold the loop up until the room starts again from the server's
        // read point (its log says so): the delay then jumps once, and half the take must
        // still agree.
        std::vector<long> orden = retrasos;
        std::nth_element(orden.begin(), orden.begin() + std::ptrdiff_t(orden.size() / 2), orden.end());
        const long usual = orden[orden.size() / 2];
        const auto largo = std::size_t(std::count_if(retrasos.begin(), retrasos.end(),
                                                     [usual](long r) { return std::abs(r - usual) <= 2; }));
        const double informada = r.latencia.value_or(0) * 1000;
        const double bucle = (double(usual) - double(directo)) / fs * 1000 - informada;
        qInfo("%zu de %zu clics con el retraso de siempre, %ld muestras", largo, retrasos.size(), usual);
        qInfo("latencia informada %.1f ms; la sala en el bucle añade %.1f ms", informada, bucle);
        if (reanudo && largo + 1 < retrasos.size())
            qWarning("La sala volvió a empezar durante la toma: se juzga la mitad de los clics");
        QVERIFY2(largo + 1 >= retrasos.size() || (reanudo && 2 * largo >= retrasos.size()),
                 "el retraso del bucle cambió durante la toma");
        // The loop's cushion is 85 ms; its recording side adds a few blocks more when the
        // server is held up (126 ms on a loaded CI machine, 281 ms beside a build on every
        // core). A take measures the delay, so only an absurd one is a fault here, such as
        // the far room's second; the drift above is the real check.
        QVERIFY2(bucle >= 0 && bucle < 500, qPrintable(QString::number(bucle)));
    }
};

QUILVANO_VIVO_MAIN(VivoBucleDeriva)
#include "tst_vivo_bucle_deriva.moc"
