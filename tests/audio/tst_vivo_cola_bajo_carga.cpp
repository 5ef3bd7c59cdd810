// The output under load: takes of a three-second sweep while separate busy processes,
// twice as many as the machine has cores, run at normal priority, and the GUI thread
// stalls the way a long paint does. Every take must play its signal whole. The count of
// interrupted takes and the devices' delay the takes compensate are printed for the record.

#include "Vivo.h"

#include "tests/ProcesosOcupados.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Vivo;

namespace {

constexpr int kTomasPorTanda = 6;
constexpr double kSegundosDeBarrido = 3.0;

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace

class VivoColaBajoCarga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void tanda_data()
    {
        QTest::addColumn<int>("numero");
        for (int n = 1; n <= 5; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void tanda()
    {
        QFETCH(int, numero);
        Tomador t;
        QVERIFY(!encender(t));
        const auto senal = barrido(50, 16000, kSegundosDeBarrido, t.frecuencia());

        ProcesosOcupados carga;
        QCOMPARE(carga.cuantos(), 2 * QThread::idealThreadCount());
        // The GUI thread stalls for 150 ms every 400 ms, as a heavy repaint would.
        QTimer pintura;
        pintura.setInterval(400);
        QObject::connect(&pintura, &QTimer::timeout, [] {
            QElapsedTimer reloj;
            reloj.start();
            while (reloj.elapsed() < 150) {
            }
        });
        pintura.start();

        int interrumpidas = 0, otras = 0;
        std::vector<double> latencias;
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; i < kTomasPorTanda; ++i) {
            const auto r = esperar([&](Tomador::AlTerminar fin) { t.tomar(senal, 0, 0.05, {}, fin); }, 20000);
            if (seInterrumpio(r))
                ++interrumpidas;
            else if (!r.ok()) {
                ++otras;
                qWarning("toma %d: %s", i + 1, qPrintable(describir(r)));
            }
            if (r.latencia)
                latencias.push_back(*r.latencia);
        }
        pintura.stop();
        std::printf("tanda %d: %d de %d tomas interrumpidas, %d con otra falla, %d procesos ocupados, %.1f s; "
                    "retraso de los aparatos %.0f ms (mediana)\n",
                    numero, interrumpidas, kTomasPorTanda, otras, carga.cuantos(), double(reloj.elapsed()) / 1000,
                    mediana(latencias) * 1000);
        std::fflush(stdout);
        QCOMPARE(otras, 0);
        QCOMPARE(interrumpidas, 0);
    }
};

QUILVANO_VIVO_MAIN(VivoColaBajoCarga)
#include "tst_vivo_cola_bajo_carga.moc"
