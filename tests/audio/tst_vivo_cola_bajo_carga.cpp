// The output queue under load: ten short takes per run while threads keep every core
// busy and the GUI thread stalls the way a long paint does. Every take must play its
// signal whole; the count of interrupted ones is printed for the record.

#include "Vivo.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace Vivo;

namespace {

// Busy threads, one per core, until destroyed.
class Carga {
public:
    Carga()
    {
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            hilos.emplace_back([this, i] {
                volatile double x = 1 + i;
                while (!parar.load(std::memory_order_relaxed))
                    for (int k = 0; k < 10000; ++k)
                        x = std::sqrt(x * x + 1.0);
            });
    }
    ~Carga()
    {
        parar = true;
        for (auto& h : hilos)
            h.join();
    }
    Carga(const Carga&) = delete;
    Carga& operator=(const Carga&) = delete;

private:
    std::atomic<bool> parar{false};
    std::vector<std::thread> hilos;
};

constexpr int kTomasPorTanda = 10;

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
        for (int n = 1; n <= 3; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void tanda()
    {
        QFETCH(int, numero);
        Tomador t;
        QVERIFY(!encender(t));
        const auto senal = barrido(50, 16000, 0.25, t.frecuencia());

        Carga carga;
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
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; i < kTomasPorTanda; ++i) {
            const auto r = esperar([&](Tomador::AlTerminar fin) { t.tomar(senal, 0, 0.05, {}, fin); }, 15000);
            if (seInterrumpio(r))
                ++interrumpidas;
            else if (!r.ok()) {
                ++otras;
                qWarning("toma %d: %s", i + 1, qPrintable(describir(r)));
            }
        }
        pintura.stop();
        std::printf("tanda %d: %d de %d tomas interrumpidas, %d con otra falla, %.1f s\n", numero, interrumpidas,
                    kTomasPorTanda, otras, double(reloj.elapsed()) / 1000);
        std::fflush(stdout);
        QCOMPARE(otras, 0);
        QCOMPARE(interrumpidas, 0);
    }
};

QUILVANO_VIVO_MAIN(VivoColaBajoCarga)
#include "tst_vivo_cola_bajo_carga.moc"
