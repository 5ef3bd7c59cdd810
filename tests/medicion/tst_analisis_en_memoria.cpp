// A take's analysis as the program runs it, on one of its measurement threads: the second
// take of a run touches no more than a small, fixed amount of memory the thread had not
// touched before, however long the recording. Fresh pages for a response seconds long,
// its bands and their energies cost more than the transforms themselves.

#include "Negocio/Medicion/AnalisisDeToma.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/Excitacion.h"

#include <QTest>

#include <sys/resource.h>

#include <thread>

namespace {

constexpr double kFs = 48000;
constexpr double kCola = 2.0;

// Pages this thread has touched for the first time so far.
long paginasNuevas()
{
    rusage uso{};
    getrusage(RUSAGE_THREAD, &uso);
    return uso.ru_minflt;
}

// The sweep through a room of 0.6 s arriving 20 ms after the pre-roll, its tail, and a
// faint noise all along.
std::vector<float> grabacion(const Medicion::Excitacion& e)
{
    const auto n = std::size_t((0.2 + 0.02 + double(e.barrido.size()) / kFs + kCola + 0.5) * kFs);
    std::vector<float> r(n);
    std::uint64_t estado = 3;
    for (float& x : r) {
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        x = float(1e-5 * (double(estado >> 11) / 4503599627370496.0 - 1.0));
    }
    const std::vector<float> sonido = DSP::convolucion(e.barrido, Decaimiento::irSintetica(0.6, 1.2, kFs, 5));
    const auto desde = std::size_t(0.22 * kFs);
    for (std::size_t i = 0; i < sonido.size() && desde + i < n; ++i)
        r[desde + i] += 0.1f * sonido[i];
    return r;
}

} // namespace

class AnalisisEnMemoria : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laSegundaTomaNoPideMemoriaNueva_data()
    {
        QTest::addColumn<double>("barrido");
        QTest::newRow("barrido de 2 s") << 2.0;
        QTest::newRow("barrido de 8 s") << 8.0;
    }
    void laSegundaTomaNoPideMemoriaNueva()
    {
        QFETCH(double, barrido);
        const Medicion::Excitacion e = *Medicion::construirExcitacion(false, barrido, kFs);
        const std::vector<float> r = grabacion(e);
        Medicion::PedidoDeToma p;
        p.duracion = barrido;
        p.cola = kCola;
        const double busqueda = Medicion::ventanaDelDirecto(std::nullopt, 0);

        long nuevas = -1;
        std::size_t validas = 0;
        std::thread hilo([&] {
            Medicion::analizarGrabacion(r, p, e, kFs, busqueda);
            const long antes = paginasNuevas();
            const Medicion::Analizada a = Medicion::analizarGrabacion(r, p, e, kFs, busqueda);
            nuevas = paginasNuevas() - antes;
            for (const auto& b : a.bandas)
                validas += b.valida ? 1 : 0;
        });
        hilo.join();
        // The take is a real one: the analysis found its bands.
        QVERIFY(validas >= 6);
        // The response handed back (2 s of floats) and small lists: well under 2 MB, where
        // the recording's deconvolution alone spans several.
        const long tope = 2 * 1024 * 1024 / 4096;
        QVERIFY2(nuevas <= tope, qPrintable(QStringLiteral("%1 páginas nuevas").arg(nuevas)));
    }
};

QTEST_MAIN(AnalisisEnMemoria)
#include "tst_analisis_en_memoria.moc"
