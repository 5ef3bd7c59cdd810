/*
 * Checks the FFT-based operations: convolution, resampling, the inverse of a sweep, the impulse
 * responses taken from it, and the periodic response to a noise loop. Results are compared with
 * hand-worked values, direct sums, or slices of the full convolution, which is itself checked
 * against direct sums. Most response tests follow one path: a sweep is made, DSP::inverso turns it
 * into a filter, the sweep is delayed and scaled into a recording, and the response must show that
 * delay and gain. The first test resets FFTW's planner and so has to run before any other
 * transform holds a plan.
 */
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP+DesdeCero.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/Fft.h"
#include "Senales.h"

#include <QTest>

#include <fftw3.h>

#include <thread>

#include <cmath>
#include <limits>
#include <numbers>

using Lista = std::vector<float>;
// Registers the type so that data columns and QFETCH can carry lists of samples.
Q_DECLARE_METATYPE(Lista)

namespace {

const float noNumero = std::numeric_limits<float>::quiet_NaN();
const float infinito = std::numeric_limits<float>::infinity();

// An empty list gives 0. NaN samples are passed over, because std::max returns its first argument
// when the second is NaN; a list must be checked for them separately.
float mayorMagnitud(const Lista& x)
{
    float m = 0;
    for (float v : x)
        m = std::max(m, std::fabs(v));
    return m;
}

// Delays x by `retraso` samples and scales it in a list of exactly `largo` samples. What would
// pass the end is cut: {1, 2} delayed by 1 in a length of 2 gives {0, 1}.
Lista retrasada(const Lista& x, std::size_t retraso, std::size_t largo, float ganancia = 1)
{
    Lista y(largo, 0.0f);
    for (std::size_t i = 0; i < x.size() && i + retraso < largo; ++i)
        y[i + retraso] = ganancia * x[i];
    return y;
}

// |DFT| of x at bin k, in double precision.
double magnitudEnBin(const Lista& x, std::size_t k)
{
    double re = 0, im = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        // Each bin costs a sine and a cosine per sample, so this serves a handful of bins, not a
        // whole spectrum.
        const double a = -2 * std::numbers::pi * double(k) * double(n) / double(x.size());
        re += x[n] * std::cos(a);
        im += x[n] * std::sin(a);
    }
    return std::hypot(re, im);
}

} // namespace

class TransformadasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Held to two lanes (QUILVANO_CARRILES=2, a processor without AVX) the program's FFTW
    // plans with its SSE2 code, as the sums and band filters keep to two lanes; with the
    // lanes free it takes AVX wherever the processor has it. FFTW decides which code it may
    // use when it first plans, so the planner starts afresh for each (this test comes first,
    // before any transform of this program holds a plan).
    void lasTransformadasSiguenALosCarriles()
    {
        const auto plan = [] {
            // Drops what the planner has learnt, so the next plan chooses its code anew. Plans
            // made earlier become unusable, which is why none may be alive here.
            fftwf_cleanup();
            // 1536 real samples, whose transform has 1536 / 2 + 1 = 769 complex bins.
            constexpr int n = 3 << 9;
            float* x = fftwf_alloc_real(size_t(n));
            fftwf_complex* y = fftwf_alloc_complex(size_t(n / 2 + 1));
            // FFTW_ESTIMATE plans without running transforms or touching the arrays, so they can
            // stay uninitialised.
            const fftwf_plan p = fftwf_plan_dft_r2c_1d(n, x, y, FFTW_ESTIMATE);
            char* texto = fftwf_sprint_plan(p);
            // The text is copied into the QString before it is released. FFTW hands it over as
            // plain malloc memory, hence std::free, while the arrays need fftwf_free.
            const QString descrito = QString::fromLatin1(texto);
            std::free(texto);
            fftwf_destroy_plan(p);
            fftwf_free(y);
            fftwf_free(x);
            return descrito;
        };
        DSP::Carriles::limitar(2);
        // Read while the limit of two lanes is still in force; the same call further down is made
        // with the limit back at 8.
        const bool dosConAvx = DSP::Fft::conAvx();
        const QString dos = plan();
        DSP::Carriles::limitar(8);
        const QString libres = plan();
        // Clears the planner once more so later tests plan from a fresh state. It comes before the
        // checks, since a failing one returns at once.
        fftwf_cleanup();
        QVERIFY(!dosConAvx);
        QVERIFY2(dos.contains(QLatin1String("sse2")) && !dos.contains(QLatin1String("avx")), qPrintable(dos));
        // On a processor without AVX there is nothing to compare, and only the two-lane half of
        // the test applies.
        if (__builtin_cpu_supports("avx")) {
            QVERIFY(DSP::Fft::conAvx());
            QVERIFY2(libres.contains(QLatin1String("avx")), qPrintable(libres));
        }
    }

    void convolucionConocida_data()
    {
        QTest::addColumn<Lista>("a");
        QTest::addColumn<Lista>("b");
        QTest::addColumn<Lista>("esperado");
        // Sliding the three ones over {1, 2} gives 1, 1 + 2, 1 + 2, 2: the length is 2 + 3 - 1 =
        // 4.
        QTest::newRow("[1,2]*[1,1,1]") << Lista{1, 2} << Lista{1, 1, 1} << Lista{1, 3, 3, 2};
        QTest::newRow("una muestra") << Lista{2} << Lista{3, -1} << Lista{6, -2};
        QTest::newRow("vacia a") << Lista{} << Lista{1, 2} << Lista{};
        QTest::newRow("vacia b") << Lista{1} << Lista{} << Lista{};
        // One NaN or infinity in either input empties the whole result, as an empty input does.
        QTest::newRow("NaN") << Lista{1, noNumero} << Lista{1, 1} << Lista{};
        QTest::newRow("infinito") << Lista{1, 2} << Lista{infinito} << Lista{};
    }
    void convolucionConocida()
    {
        QFETCH(Lista, a);
        QFETCH(Lista, b);
        QFETCH(Lista, esperado);
        const Lista c = DSP::convolucion(a, b);
        // Sizes are compared first, because the loop indexes `esperado` by the size of `c`.
        QCOMPARE(c.size(), esperado.size());
        for (std::size_t i = 0; i < c.size(); ++i)
            QVERIFY2(std::fabs(c[i] - esperado[i]) < 1e-5f, qPrintable(QString::number(i)));
    }

    void convolucionComoSumaDirecta_data()
    {
        QTest::addColumn<int>("na");
        QTest::addColumn<int>("nb");
        QTest::newRow("37x100") << 37 << 100;
        QTest::newRow("1000x1000") << 1000 << 1000;
        // 513 + 512 - 1 = 1024 samples, exactly a power of two, so a transform of that size has no
        // room to spare; one size too small would wrap the ends over each other.
        QTest::newRow("potencia justa") << 513 << 512;
    }
    void convolucionComoSumaDirecta()
    {
        QFETCH(int, na);
        QFETCH(int, nb);
        const Lista a = Senales::ruido(std::size_t(na), 1), b = Senales::ruido(std::size_t(nb), 2);
        const Lista c = DSP::convolucion(a, b);
        const std::vector<double> d = Senales::convolucionDirecta(a, b);
        QCOMPARE(c.size(), d.size());
        // The rounding error of an FFT spreads over all outputs in proportion to the largest, so
        // the tolerance scales with it instead of with each sample.
        double tope = 0;
        for (double v : d)
            tope = std::max(tope, std::fabs(v));
        for (std::size_t i = 0; i < c.size(); ++i)
            QVERIFY2(std::fabs(c[i] - d[i]) < 1e-5 * tope, qPrintable(QString::number(i)));
    }

    // Plans are made once per size and shared: threads asking for new sizes at the same
    // time all get correct results.
    void convolucionEnVariosHilos()
    {
        // Sized before the threads start and never resized, so each thread writes its own element
        // without a lock.
        std::vector<Lista> resultados(8);
        std::vector<std::thread> hilos;
        for (std::size_t h = 0; h < resultados.size(); ++h)
            hilos.emplace_back([h, &resultados] {
                // Each thread has its own length, from 3000 to 13500 samples.
                const std::size_t largo = 3000 + 1500 * h;
                resultados[h] = DSP::convolucion(Senales::ruido(largo, h), Senales::ruido(largo / 2, h + 100));
            });
        for (auto& h : hilos)
            h.join();
        for (std::size_t h = 0; h < resultados.size(); ++h) {
            const std::size_t largo = 3000 + 1500 * h;
            // Exact equality: repeating the convolution alone, after the threads have ended, must
            // give the same bits.
            QVERIFY(resultados[h] == DSP::convolucion(Senales::ruido(largo, h), Senales::ruido(largo / 2, h + 100)));
        }
    }

    void remuestrearLargos_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("de");
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("largo");
        QTest::addColumn<bool>("intacta");
        // Rates this close count as equal and the samples come back untouched.
        QTest::newRow("0.4 Hz de diferencia") << 1000 << 48000.0 << 48000.4 << 1000 << true;
        QTest::newRow("al doble") << 1000 << 48000.0 << 96000.0 << 2000 << false;
        // One sample under 48000 * 44100 / 48000 = 44100: the length is not that product rounded,
        // and a change in how it is computed shows up here.
        QTest::newRow("48k a 44.1k") << 48000 << 48000.0 << 44100.0 << 44099 << false;
        // 3 * 8000 / 48000 = 0.5 samples, cut down to none.
        QTest::newRow("3 muestras a 8k") << 3 << 48000.0 << 8000.0 << 0 << false;
        // An unusable rate, zero, negative or not finite, returns the input as it was. Unusable
        // samples are treated otherwise: they give an empty list.
        QTest::newRow("tasa cero") << 10 << 0.0 << 44100.0 << 10 << true;
        QTest::newRow("tasa negativa") << 10 << 48000.0 << -1.0 << 10 << true;
        QTest::newRow("tasa NaN") << 10 << 48000.0 << double(noNumero) << 10 << true;
        QTest::newRow("tasa infinita") << 10 << double(infinito) << 48000.0 << 10 << true;
        QTest::newRow("vacia") << 0 << 48000.0 << 44100.0 << 0 << true;
    }
    void remuestrearLargos()
    {
        QFETCH(int, n);
        QFETCH(double, de);
        QFETCH(double, a);
        QFETCH(int, largo);
        QFETCH(bool, intacta);
        const Lista x = Senales::ruido(std::size_t(n), 3);
        const Lista y = DSP::remuestrear(x, de, a);
        QCOMPARE(int(y.size()), largo);
        if (intacta)
            QVERIFY(y == x);
    }

    void remuestrearValores()
    {
        // A unit impulse read half a sample later: Blackman window times sinc.
        Lista impulso(64, 0.0f);
        impulso[0] = 1;
        const Lista doble = DSP::remuestrear(impulso, 48000, 96000);
        // The first output falls on the impulse itself, where window and sinc are both 1.
        QCOMPARE(doble[0], 1.0f);
        // The Blackman window at 0.5 samples from the centre of a kernel reaching 16 to each side:
        // the angles are pi * 0.5 / 16 and twice that. It gives w = 0.9961, times sinc 0.6366, so
        // about 0.634.
        const double w = 0.42 + 0.5 * std::cos(std::numbers::pi / 32) + 0.08 * std::cos(std::numbers::pi / 16);
        QCOMPARE(doble[1], float(w * std::sin(std::numbers::pi / 2) / (std::numbers::pi / 2)));
        // Going down, the kernel is widened and scaled by the cut-off a/de.
        const Lista mitad = DSP::remuestrear(impulso, 48000, 24000);
        QCOMPARE(mitad[0], 0.5f);

        // A 1 kHz tone keeps its shape from 48 kHz to 44.1 kHz away from the ends.
        Lista tono(4800);
        for (std::size_t i = 0; i < tono.size(); ++i)
            tono[i] = float(std::sin(2 * std::numbers::pi * 1000 * double(i) / 48000));
        const Lista y = DSP::remuestrear(tono, 48000, 44100);
        // The first and last 100 samples are left out, because there the kernel reaches past the
        // recorded tone. Writing i + 100 < size avoids subtracting from an unsigned size.
        for (std::size_t i = 100; i + 100 < y.size(); ++i)
            QVERIFY2(std::fabs(y[i] - std::sin(2 * std::numbers::pi * 1000 * double(i) / 44100)) < 2e-3,
                     qPrintable(QString::number(i)));

        QVERIFY(DSP::remuestrear(Lista{1, noNumero, 2}, 48000, 44100).empty());
    }

    void inversoPicoUnidad()
    {
        const double fs = 48000;
        const Lista s = Senales::barrido(20, 20000, 1.0, fs);
        const Lista v = DSP::inverso(s, 20, 20000, 1.0, fs);
        QCOMPARE(v.size(), s.size());
        // The inverse is scaled so that sweep and inverse convolve to a peak of 1; the gain of a
        // recording can then be read directly from the peak of its response.
        QCOMPARE(mayorMagnitud(DSP::convolucion(s, v)), 1.0f);

        QVERIFY(DSP::inverso({}, 20, 20000, 1, fs).empty());
        QVERIFY(DSP::inverso(Lista(100, 0.0f), 20, 20000, 1, fs).empty());
        // A start frequency or a duration of zero, a rate that is not a number, an empty sweep and
        // a silent one all give an empty inverse.
        QVERIFY(DSP::inverso(s, 0, 20000, 1, fs).empty());
        QVERIFY(DSP::inverso(s, 20, 20000, 0, fs).empty());
        QVERIFY(DSP::inverso(s, 20, 20000, 1, double(noNumero)).empty());
    }

    void respuestaDeUnBarridoRetrasado_data()
    {
        QTest::addColumn<int>("retraso");
        QTest::newRow("0") << 0;
        QTest::newRow("50") << 50;
        // 96 samples are 2 ms at 48 kHz, the lead kept before the peak, so this delay is the first
        // that has room for all of it.
        QTest::newRow("96") << 96;
        QTest::newRow("1000") << 1000;
        QTest::newRow("30000") << 30000;
    }
    void respuestaDeUnBarridoRetrasado()
    {
        QFETCH(int, retraso);
        const double fs = 48000;
        const Lista s = Senales::barrido(20, 20000, 1.0, fs);
        const Lista v = DSP::inverso(s, 20, 20000, 1.0, fs);
        // 40000 samples beyond the sweep leave room for the longest delay, 30000, so no row cuts
        // the sweep off.
        const Lista grabacion = retrasada(s, std::size_t(retraso), s.size() + 40000, 0.3f);
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulso(grabacion, v, fs, 0.5);
        QVERIFY(std::abs(r.retraso - retraso) <= 1);
        QCOMPARE(r.ir.size(), std::size_t(24000));
        // The peak sits 96 samples into the response, or earlier if the delay is shorter: at a
        // delay of 50 it is at 50, at 1000 it is at 96.
        QVERIFY(std::abs(int(Senales::indiceDelMayor(r.ir)) - std::min(retraso, 96)) <= 1);
        QVERIFY(std::fabs(mayorMagnitud(r.ir) - 0.3f) < 0.01f);
    }

    // The response read from blocks equals the slice of the full convolution, also
    // when the requested length runs past the first block.
    void respuestaComoLaConvolucionCompleta_data()
    {
        QTest::addColumn<int>("retraso");
        QTest::addColumn<double>("largo");
        QTest::newRow("corta, pico temprano") << 300 << 0.3;
        QTest::newRow("larga, pico temprano") << 300 << 2.0;
        QTest::newRow("larga, pico tardio") << 40000 << 2.0;
        QTest::newRow("hasta el final") << 1000 << 10.0;
    }
    void respuestaComoLaConvolucionCompleta()
    {
        QFETCH(int, retraso);
        QFETCH(double, largo);
        const double fs = 48000;
        const Lista s = Senales::barrido(20, 20000, 1.0, fs);
        const Lista v = DSP::inverso(s, 20, 20000, 1.0, fs);
        Lista grabacion = retrasada(s, std::size_t(retraso), 3 * 48000, 0.5f);
        const Lista ruido = Senales::ruido(grabacion.size(), 8);
        for (std::size_t i = 0; i < grabacion.size(); ++i)
            grabacion[i] += 0.01f * ruido[i];
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulso(grabacion, v, fs, largo);

        const Lista c = DSP::convolucion(grabacion, v);
        // In the full convolution lag zero lies at index v.size() - 1, so everything before it is
        // negative lag and is dropped. That leaves as many samples as the recording has.
        const Lista d(c.begin() + std::ptrdiff_t(v.size() - 1), c.end());
        // Without a search length the peak is sought in the first second, 48000 samples.
        const std::size_t pico = Senales::indiceDelMayor(Lista(d.begin(), d.begin() + 48000));
        const std::size_t inicio = pico > 96 ? pico - 96 : 0;
        // The end is cut at the data: 10 s would need 480000 samples, but only 144000 exist from
        // lag zero on.
        const std::size_t fin = std::min(inicio + std::size_t(48000 * largo), d.size());
        QCOMPARE(r.retraso, int(pico));
        QCOMPARE(r.ir.size(), fin - inicio);
        for (std::size_t i = 0; i < r.ir.size(); ++i)
            QVERIFY2(std::fabs(r.ir[i] - d[inicio + i]) < 1e-5f, qPrintable(QString::number(i)));
    }

    // A take's checks read the deconvolution from lag zero and its response is cut from the
    // same transform: the very samples the response alone gives, and the stretch read runs
    // from lag zero to the end of the blocks the response needs, never past the search plus
    // the length asked for. A list that held a longer stretch before is filled anew.
    void respuestaYDesdeCeroComoLaRespuestaSola_data()
    {
        QTest::addColumn<int>("retraso");
        QTest::addColumn<double>("largo");
        QTest::addColumn<int>("bloques");  // of 83,073 samples: a 1 s filter in blocks of 2^17
        QTest::newRow("pico temprano, cabe en un bloque") << 300 << 1.0 << 1;
        // The response starts at 40000 - 96 = 39904 and ends at 87904, past the 83073 samples of
        // the first block.
        QTest::newRow("pico tardio, pide un segundo bloque") << 40000 << 1.0 << 2;
        QTest::newRow("larga, dos bloques") << 300 << 2.0 << 2;
        QTest::newRow("hasta el final de la grabacion") << 1000 << 10.0 << 2;
    }
    void respuestaYDesdeCeroComoLaRespuestaSola()
    {
        QFETCH(int, retraso);
        QFETCH(double, largo);
        QFETCH(int, bloques);
        const double fs = 48000;
        const double busqueda = 1.0;
        const Lista s = Senales::barrido(20, 20000, 1.0, fs);
        const Lista v = DSP::inverso(s, 20, 20000, 1.0, fs);
        const DSP::EspectroDelInverso espectro = DSP::espectroDelInverso(v, fs);
        Lista grabacion = retrasada(s, std::size_t(retraso), 3 * 48000, 0.5f);
        const Lista ruido = Senales::ruido(grabacion.size(), 8);
        for (std::size_t i = 0; i < grabacion.size(); ++i)
            grabacion[i] += 0.01f * ruido[i];

        // Filled with sevens and longer than any result, so samples left over from before would
        // show in the size or in the comparisons below. The start of 1 likewise has to be
        // overwritten.
        Lista desdeCero(500000, 7.0f);
        std::size_t inicio = 1;
        const DSP::RespuestaAlImpulso r =
            DSP::respuestaYDesdeCero(grabacion, v, fs, largo, espectro, busqueda, desdeCero, inicio);
        const DSP::RespuestaAlImpulso sola = DSP::respuestaAlImpulsoConEspectro(grabacion, v, fs, largo, espectro, busqueda);
        QVERIFY(!sola.ir.empty());
        // Exact equality, since both ways must read the same transform.
        QVERIFY(r == sola);
        QCOMPARE(inicio, std::size_t(std::max(sola.retraso - 96, 0)));
        // Of each block of 131072 samples the first v.size() - 1 are wrapped round and useless,
        // which leaves 131072 - 48000 + 1 = 83073.
        const std::size_t porBloque = (std::size_t(1) << 17) - v.size() + 1;
        const std::size_t todas = std::min(std::size_t((busqueda + largo) * fs), grabacion.size());
        // With a peak at 300 and 1 s asked, 96000 samples are the limit but one block ends at
        // 83073. With a peak at 40000 two blocks reach 166146, so the limit of 96000 holds.
        QCOMPARE(desdeCero.size(), std::min(todas, std::size_t(bloques) * porBloque));
        QVERIFY(inicio + r.ir.size() <= desdeCero.size());
        QVERIFY(std::equal(r.ir.begin(), r.ir.end(), desdeCero.begin() + std::ptrdiff_t(inicio)));
        // From lag zero it is the full convolution's slice, the stretch before the response too.
        const Lista c = DSP::convolucion(grabacion, v);
        for (std::size_t i = 0; i < desdeCero.size(); ++i)
            QVERIFY2(std::fabs(desdeCero[i] - c[v.size() - 1 + i]) < 1e-5f, qPrintable(QString::number(i)));
    }

    // The peak is looked for only as far as asked: an echo past the window does not
    // win over the direct sound, and a direct sound arriving late is found once the
    // window covers its delay.
    void respuestaBuscaSoloLaVentanaPedida_data()
    {
        QTest::addColumn<int>("directo");
        QTest::addColumn<int>("eco");  // 0: none; louder than the direct sound
        QTest::addColumn<double>("busqueda");
        QTest::addColumn<int>("esperado");
        // The echo at 72000 samples, 1.5 s, is 4.5 times louder than the direct sound and must
        // still be ignored, as only 1 s is searched.
        QTest::newRow("eco tardio fuera del primer segundo") << 100 << 72000 << 1.0 << 100;
        QTest::newRow("eco dentro de una ventana amplia") << 100 << 72000 << 2.0 << 72000;
        QTest::newRow("directo a 1,5 s, ventana de 2 s") << 72000 << 0 << 2.0 << 72000;
        // A search longer than the 3 s recording has to stop at its end. The sweep still fits
        // whole: 91200 + 48000 = 139200 of 144000 samples.
        QTest::newRow("directo a 1,9 s, ventana mayor que la grabacion") << 91200 << 0 << 100.0 << 91200;
    }
    void respuestaBuscaSoloLaVentanaPedida()
    {
        QFETCH(int, directo);
        QFETCH(int, eco);
        QFETCH(double, busqueda);
        QFETCH(int, esperado);
        const double fs = 48000;
        const Lista s = Senales::barrido(20, 20000, 1.0, fs);
        const Lista v = DSP::inverso(s, 20, 20000, 1.0, fs);
        Lista grabacion = retrasada(s, std::size_t(directo), 3 * 48000, 0.2f);
        if (eco > 0) {
            const Lista otro = retrasada(s, std::size_t(eco), grabacion.size(), 0.9f);
            for (std::size_t i = 0; i < grabacion.size(); ++i)
                grabacion[i] += otro[i];
        }
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulso(grabacion, v, fs, 0.5, busqueda);
        QVERIFY2(std::abs(r.retraso - esperado) <= 1, qPrintable(QString::number(r.retraso)));
        // The response starts 2 ms before the peak found and runs its whole length.
        QCOMPARE(r.ir.size(), std::size_t(24000));
        // All the delays in the table are above 96, so the full lead fits before each peak.
        QVERIFY(std::abs(int(Senales::indiceDelMayor(r.ir)) - 96) <= 1);
    }

    void respuestaSinResultado_data()
    {
        QTest::addColumn<Lista>("grabacion");
        QTest::addColumn<double>("largo");
        QTest::newRow("vacia") << Lista{} << 1.0;
        QTest::newRow("silencio") << Lista(48000, 0.0f) << 1.0;
        Lista conNan = Senales::ruido(48000, 4);
        conNan[1000] = noNumero;
        QTest::newRow("NaN") << conNan << 1.0;
        QTest::newRow("largo negativo") << Senales::ruido(48000, 5) << -1.0;
    }
    void respuestaSinResultado()
    {
        QFETCH(Lista, grabacion);
        QFETCH(double, largo);
        // The inverse is a valid one, so the empty response can only come from the recording or
        // the length asked for.
        const Lista v = DSP::inverso(Senales::barrido(20, 20000, 0.5, 48000), 20, 20000, 0.5, 48000);
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulso(grabacion, v, 48000, largo);
        QVERIFY(r.ir.empty());
        QCOMPARE(r.retraso, 0);
    }

    void respuestaRecortada()
    {
        // A clipped recording still gives a finite response with its peak where the sound arrived.
        const double fs = 48000;
        const Lista s = Senales::barrido(20, 20000, 1.0, fs);
        const Lista v = DSP::inverso(s, 20, 20000, 1.0, fs);
        Lista grabacion = retrasada(s, 500, s.size() + 20000, 3.0f);
        // With a gain of 3 the sweep is flattened wherever it passes a third of its amplitude.
        for (float& x : grabacion)
            x = std::clamp(x, -1.0f, 1.0f);
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulso(grabacion, v, fs, 0.3);
        QVERIFY(DSP::esFinita(r.ir));
        QVERIFY(std::abs(r.retraso - 500) <= 1);
    }

    void respuestaPeriodicaDeUnLazo()
    {
        const double fs = 48000;
        // The 14 is a power of two: one period is 2^14 = 16384 samples, about 0.34 s.
        const Lista periodo = DSP::ruidoRosa(14, fs, 7);
        Lista grabacion;
        for (int i = 0; i < 5; ++i)
            grabacion.insert(grabacion.end(), periodo.begin(), periodo.end());
        const Lista ir = DSP::respuestaPeriodica(grabacion, periodo, fs, 2.0);
        // 2 s would be 96000 samples, but a periodic response repeats after one period and is cut
        // there.
        QCOMPARE(ir.size(), periodo.size());
        // The loop has no delay, yet the peak is at 96: the response is circular, so the lead is
        // taken from the end of the period.
        QCOMPARE(Senales::indiceDelMayor(ir), std::size_t(96));
        QVERIFY(ir[96] > 0.8f);

        // The response passed in as a recording is one period long, too short to be accepted as
        // one.
        const Lista corta = DSP::respuestaPeriodica(ir, periodo, fs, 0.1);
        QVERIFY(corta.empty());
        const Lista parte = DSP::respuestaPeriodica(grabacion, periodo, fs, 0.1);
        QCOMPARE(parte.size(), std::size_t(4800));
        QVERIFY(DSP::respuestaPeriodica(grabacion, periodo, fs, 0).empty());
    }

    void respuestaPeriodicaSinResultado()
    {
        const double fs = 48000;
        const Lista periodo = DSP::ruidoRosa(14, fs, 7);
        // Shorter than 200 ms plus two periods.
        const std::size_t minimo = 9600 + 2 * periodo.size();
        QVERIFY(DSP::respuestaPeriodica(Lista(minimo - 1, 0.1f), periodo, fs, 1).empty());
        QVERIFY(DSP::respuestaPeriodica(Lista(minimo, 0.0f), periodo, fs, 1).empty());
        QVERIFY(DSP::respuestaPeriodica(Lista(minimo, 0.1f), Lista(1000, 0.1f), fs, 1).empty());
        QVERIFY(DSP::respuestaPeriodica(Lista(minimo, noNumero), periodo, fs, 1).empty());
    }

    void ruidoRosa()
    {
        const double fs = 48000;
        const Lista a = DSP::ruidoRosa(14, fs, 42);
        QCOMPARE(a.size(), std::size_t(16384));
        // The seed alone decides the noise, so a player and an analysis can each build the same
        // period.
        QVERIFY(a == DSP::ruidoRosa(14, fs, 42));
        QVERIFY(a != DSP::ruidoRosa(14, fs, 43));
        QCOMPARE(mayorMagnitud(a), 0.5f);

        // Bins are fs/16384 = 2.93 Hz apart: 6 lies below 20 Hz and 6827 above 20 kHz.
        const double dentro = magnitudEnBin(a, 100);
        for (std::size_t k : {0, 1, 6, 6827, 7000, 8192})
            QVERIFY2(magnitudEnBin(a, k) < 1e-4 * dentro, qPrintable(QString::number(k)));
        // The power of each bin falls as 1/f (3 dB per octave).
        double bajo = 0, alto = 0;
        // Bins 100 to 109 against bins at four times the frequency: with power as 1/f the ratio is
        // 4. The tolerance is tight because the magnitudes follow the law and do not scatter as in
        // random noise.
        for (std::size_t k = 100; k < 110; ++k) {
            bajo += magnitudEnBin(a, k) * magnitudEnBin(a, k);
            alto += magnitudEnBin(a, 4 * k) * magnitudEnBin(a, 4 * k);
        }
        QVERIFY(std::fabs(bajo / alto - 4) < 0.01);

        QVERIFY(DSP::ruidoRosa(0, fs, 1).empty());
        // 2^4 = 16 samples at 10 Hz reach only up to 5 Hz, so no bin falls between 20 Hz and 20
        // kHz.
        QVERIFY(DSP::ruidoRosa(4, 10, 1).empty());
        QVERIFY(DSP::ruidoRosa(10, -48000, 1).empty());
    }
};

QTEST_GUILESS_MAIN(TransformadasTest)
#include "tst_transformadas.moc"
