/*
 * Checks the octave and third-octave band filters from three sides: the biquad coefficients the
 * design returns, the gain those sections give at chosen frequencies, and the samples that come
 * out when signals are filtered. Requested centres are first moved to the exact ones, so several
 * tests recompute the centre and compare against it. Filtering many octaves at once must equal
 * filtering them one by one, sample for sample, whatever the vector width. That width is shared
 * state set through `Carriles::limitar`, so a test that narrows it puts it back to 8 before
 * checking anything.
 */
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Senales.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Row order is b0, b1, b2, a1, a2, the form handed to `Senales::gananciaDB`. The leading
// denominator coefficient is left out, being 1.
std::vector<std::vector<double>> filas(const std::vector<DSP::Biquad>& secciones)
{
    std::vector<std::vector<double>> f;
    for (const auto& s : secciones)
        f.push_back({s.b0, s.b1, s.b2, s.a1, s.a2});
    return f;
}

// The phase is worked out in double from the index and rounded to float only at the end, so no
// error builds up along a long tone.
std::vector<float> tono(double f, double fs, std::size_t n)
{
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = float(std::sin(2 * std::numbers::pi * f * double(i) / fs));
    return x;
}

// Looks only at the tail, after the filter's start-up transient. `ultimas` must not exceed the
// length: the unsigned subtraction would wrap, the loop would not run and the result would be 0.
double amplitudFinal(const std::vector<float>& y, std::size_t ultimas)
{
    float m = 0;
    for (std::size_t i = y.size() - ultimas; i < y.size(); ++i)
        m = std::max(m, std::fabs(y[i]));
    return m;
}

// Half an octave as a ratio: centre / raiz is the lower edge of an octave band and centre · raiz
// the upper one.
const double raiz = std::sqrt(DSP::razonDeOctava);

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus `_data`, and QFETCH
// reads the columns by name and type, so both must match the addColumn calls.
class FiltrosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seccionesDeLaOctavaDe1k()
    {
        const auto s = DSP::seccionesDeBanda(1000, 1, 48000);
        QCOMPARE(s.size(), std::size_t(3));
        const double a1[] = {-1.89541, -1.91157, -1.95884}, a2[] = {0.91178, 0.94211, 0.96799};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(std::fabs(s[i].a1 - a1[i]) < 1e-5);
            QVERIFY(std::fabs(s[i].a2 - a2[i]) < 1e-5);
        }
        // The whole gain of the cascade sits in the first section; the other two have a plain 1,
        // 0, -1 numerator.
        QVERIFY(std::fabs(s[0].b0 - 8.962e-5) < 1e-8);
        QCOMPARE(s[0].b2, -s[0].b0);
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(s[i].b0, 1.0);
            QCOMPARE(s[i].b1, 0.0);
            QCOMPARE(s[i].b2, -1.0);
        }
        const auto f = filas(s);
        // One octave from the centre, a three-section Butterworth band gives 1 + (1.5 / 0.705)^6 ≈
        // 94, which is 19.7 dB down. The bilinear transform squeezes the upper side, hence
        // slightly more loss at 2000 Hz.
        QVERIFY(std::fabs(Senales::gananciaDB(f, 500, 48000) + 19.7) < 0.1);
        QVERIFY(std::fabs(Senales::gananciaDB(f, 2000, 48000) + 19.8) < 0.1);
    }

    // Unity gain at the centre and −3.01 dB at both edges, the upper one held at 0.49·fs.
    // The wide bands (prewarped width above twice the centre) are where two real poles appear.
    void gananciaEnCentroYBordes_data()
    {
        QTest::addColumn<double>("centro");
        QTest::addColumn<int>("fraccion");
        QTest::addColumn<double>("fs");
        QTest::newRow("1k octava 48k") << 1000.0 << 1 << 48000.0;
        QTest::newRow("63 octava 48k") << 63.0957 << 1 << 48000.0;
        QTest::newRow("8k octava 48k") << 7943.28 << 1 << 48000.0;
        QTest::newRow("1k tercio 48k") << 1000.0 << 3 << 48000.0;
        QTest::newRow("50 tercio 44.1k") << 50.119 << 3 << 44100.0;
        // Here the upper edge is held: 5011.9 · 1.122 ≈ 5623 Hz lies over 0.49 · 11025 ≈ 5402 Hz.
        QTest::newRow("5k tercio 11.025k") << 5011.9 << 3 << 11025.0;
        // Wide but not held: the upper edge, about 11220 Hz, is still under 0.49 · 24000 = 11760
        // Hz. At 22.05 kHz the limit is 10804.5 Hz, so the next row is both wide and held.
        QTest::newRow("8k octava 24k (ancha)") << 7943.28 << 1 << 24000.0;
        QTest::newRow("8k octava 22.05k (ancha)") << 7943.28 << 1 << 22050.0;
        QTest::newRow("16k octava 44.1k (ancha)") << 15848.9 << 1 << 44100.0;
    }
    void gananciaEnCentroYBordes()
    {
        QFETCH(double, centro);
        QFETCH(int, fraccion);
        QFETCH(double, fs);
        const auto s = DSP::seccionesDeBanda(centro, fraccion, fs);
        QCOMPARE(s.size(), std::size_t(3));
        for (const auto& b : s) {
            // QCOMPARE's tolerance shrinks with the values, so against 0.0 it asks for an exact
            // zero. With b2 = -b0 this puts the zeros at 0 Hz and at half the rate.
            QCOMPARE(b.b1, 0.0);
            QCOMPARE(b.b2, -b.b0);
        }
        // Half the band's width as a ratio: about 1.4125 for an octave and 1.122 for a third.
        const double borde = std::pow(DSP::razonDeOctava, 1.0 / (2 * fraccion));
        const auto f = filas(s);
        QVERIFY(std::fabs(Senales::gananciaDB(f, centro, fs)) < 1e-9);
        const double bajo = Senales::gananciaDB(f, centro / borde, fs);
        const double alto = Senales::gananciaDB(f, std::min(centro * borde, 0.49 * fs), fs);
        QVERIFY2(std::fabs(bajo + 3.0103) < 0.05, qPrintable(QString::number(bajo)));
        QVERIFY2(std::fabs(alto + 3.0103) < 0.05, qPrintable(QString::number(alto)));
        // Stable: every pole inside the unit circle.
        for (const auto& b : s)
            QVERIFY(b.a2 < 1 && std::fabs(b.a1) < 1 + b.a2);
    }

    // A centre above 0.49·fs: the band that the rate carries, its peak at 0 dB, not above.
    void centroMasAllaDelBorde()
    {
        // 0.49 · 16000 = 7840 Hz, below the 7943.28 Hz centre, while the lower edge, about 5623
        // Hz, still fits.
        const double fs = 16000;
        const auto f = filas(DSP::seccionesDeBanda(7943.28, 1, fs));
        QCOMPARE(f.size(), std::size_t(3));
        double pico = -1000;
        // The scan in 1 Hz steps spans both edges and stays under half the rate, 8000 Hz.
        for (double x = 5000; x < 7900; x += 1)
            pico = std::max(pico, Senales::gananciaDB(f, x, fs));
        QVERIFY2(std::fabs(pico) < 0.05, qPrintable(QString::number(pico)));
        QVERIFY(std::fabs(Senales::gananciaDB(f, 7943.28 / raiz, fs) + 3.0103) < 0.05);
        QVERIFY(std::fabs(Senales::gananciaDB(f, 0.49 * fs, fs) + 3.0103) < 0.05);
    }

    void tonoEnElCentroPasaEntero_data()
    {
        QTest::addColumn<double>("centro");
        QTest::addColumn<double>("fs");
        QTest::newRow("1k a 48k") << 1000.0 << 48000.0;
        QTest::newRow("8k a 24k") << 8000.0 << 24000.0;
        QTest::newRow("125 a 48k") << 125.0 << 48000.0;
    }
    void tonoEnElCentroPasaEntero()
    {
        QFETCH(double, centro);
        QFETCH(double, fs);
        // The tone must sit on the exact centre, not the nominal one: asking for 8000 gives
        // 7943.28 Hz.
        const double exacto = DSP::centroDeOctava(centro);
        const auto y = DSP::octava(tono(exacto, fs, std::size_t(fs)), centro, fs);
        QCOMPARE(y.size(), std::size_t(fs));
        // At 24 kHz the tone has only about three samples per cycle, but their phase drifts, so
        // within a tenth of a second some sample falls close to a crest.
        QVERIFY(std::fabs(amplitudFinal(y, std::size_t(fs / 10)) - 1) < 2e-3);
    }

    void centros_data()
    {
        QTest::addColumn<double>("pedido");
        QTest::addColumn<bool>("esOctava");
        QTest::addColumn<double>("esperado");
        QTest::newRow("60") << 60.0 << true << 63.0957;
        QTest::newRow("66") << 66.0 << true << 63.0957;
        // The limit between neighbouring octaves is their shared edge, 63.0957 · 1.4125 ≈ 89.1 Hz:
        // 89 goes down and 90 goes up.
        QTest::newRow("89") << 89.0 << true << 63.0957;
        QTest::newRow("90") << 90.0 << true << 125.893;
        QTest::newRow("125") << 125.0 << true << 125.893;
        QTest::newRow("1000") << 1000.0 << true << 1000.0;
        QTest::newRow("8000") << 8000.0 << true << 7943.28;
        // A third moves to a standard centre only when close to it: 1029 is 2.9 % from 1000 and
        // moves, 1031 is 3.1 % away and is kept as asked.
        QTest::newRow("tercio 1029") << 1029.0 << false << 1000.0;
        QTest::newRow("tercio 1031") << 1031.0 << false << 1031.0;
        QTest::newRow("tercio 1100") << 1100.0 << false << 1100.0;
        QTest::newRow("tercio 50") << 50.0 << false << 50.1187;
        QTest::newRow("tercio 5000") << 5000.0 << false << 5011.87;
    }
    void centros()
    {
        QFETCH(double, pedido);
        QFETCH(bool, esOctava);
        QFETCH(double, esperado);
        const double c = esOctava ? DSP::centroDeOctava(pedido) : DSP::centroDeTercio(pedido);
        QVERIFY2(std::fabs(c - esperado) < 1e-3 * esperado, qPrintable(QString::number(c)));
        const auto x = Senales::ruido(2000, 9);
        const auto y = esOctava ? DSP::octava(x, pedido, 48000) : DSP::tercio(x, pedido, 48000);
        // Exact equality: the filter must use the very centre that the centre functions return,
        // with no second rounding on the way.
        QVERIFY(y == DSP::filtrar(x, DSP::seccionesDeBanda(c, esOctava ? 1 : 3, 48000)));
    }

    void variasOctavasALaVez_data()
    {
        QTest::addColumn<double>("fs");
        // At 48 kHz the nine bands fit. At 22.05 kHz the 16000 band starts near 11220 Hz, over the
        // 10804.5 Hz limit, and at 12 kHz the 8000 band is cut at 5880 Hz as well.
        QTest::newRow("48k") << 48000.0;
        QTest::newRow("22.05k") << 22050.0;
        QTest::newRow("12k") << 12000.0;
    }
    void variasOctavasALaVez()
    {
        QFETCH(double, fs);
        const auto x = Senales::ruido(5000, 17);
        const std::vector<double> centros{63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
        const auto bandas = DSP::octavas(x, centros, fs);
        QCOMPARE(bandas.size(), centros.size());
        for (std::size_t b = 0; b < centros.size(); ++b)
            QVERIFY2(bandas[b] == DSP::octava(x, centros[b], fs), qPrintable(QString::number(centros[b])));
        // A single NaN leaves every band empty, not just those it would reach.
        const auto nada = DSP::octavas({1.0f, std::numeric_limits<float>::quiet_NaN()}, centros, fs);
        for (const auto& b : nada)
            QVERIFY(b.empty());
    }

    // Every length, whole runs of eight samples or not, and a response whose bands fade
    // through the smallest numbers and stay silent, on every width of vector this processor
    // can be held to (eight, four and two lanes; a group of eight bands and one of four):
    // the bands side by side are the bands one by one, and nothing below the smallest
    // normal float is left in a band.
    void variasOctavasEnCualquierLargo_data()
    {
        QTest::addColumn<int>("carriles");
        QTest::addColumn<std::size_t>("largo");
        QTest::addColumn<bool>("seApaga");
        for (int carriles : {8, 4, 2}) {
            const auto fila = [&](const char* nombre, std::size_t largo, bool seApaga) {
                QTest::addRow("%d carriles, %s", carriles, nombre) << carriles << largo << seApaga;
            };
            fila("1", 1, false);
            fila("2", 2, false);
            fila("3", 3, false);
            fila("9", 9, false);
            fila("17", 17, false);
            fila("4099", 4099, false);
            // 144005 samples, three seconds and five samples, so the run of eights has a remainder
            // here too.
            fila("eco que se apaga", 3 * 48000 + 5, true);
        }
    }
    void variasOctavasEnCualquierLargo()
    {
        QFETCH(int, carriles);
        QFETCH(std::size_t, largo);
        QFETCH(bool, seApaga);
        constexpr double fs = 48000;
        std::vector<float> x = Senales::ruido(largo, 23);
        // Needs more than 200 samples, which only the long row has.
        if (seApaga)  // a short burst, then seconds of silence
            std::fill(x.begin() + 200, x.end(), 0.0f);
        const std::vector<double> centros{63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
        DSP::Carriles::limitar(carriles);
        const auto bandas = DSP::octavas(x, centros, fs);
        // Restored before the first check, because a failing QVERIFY returns from the slot and
        // would leave the narrow width to later tests. The one-by-one reference also runs at this
        // setting.
        DSP::Carriles::limitar(8);
        QCOMPARE(bandas.size(), centros.size());
        for (std::size_t b = 0; b < centros.size(); ++b) {
            QVERIFY2(bandas[b] == DSP::octava(x, centros[b], fs), qPrintable(QString::number(centros[b])));
            for (float v : bandas[b])
                QVERIFY(v == 0 || std::fabs(v) >= std::numeric_limits<float>::min());
        }
        if (seApaga)
            for (const auto& b : bandas) {
                // The burst's ring has died away long before the end: the last second is silent.
                QVERIFY(std::all_of(b.end() - 48000, b.end(), [](float v) { return v == 0; }));
                // Guards against a band that is silent throughout, which would pass the check
                // above.
                QVERIFY(std::any_of(b.begin(), b.begin() + 4800, [](float v) { return v != 0; }));
            }
    }

    // Full-scale square waves overflow the band of their fundamental and no other: on every
    // width, exactly those bands come out empty, as each one filtered alone does.
    void variasOctavasQueDesbordan_data()
    {
        QTest::addColumn<int>("carriles");
        for (int carriles : {8, 4, 2})
            QTest::addRow("%d carriles", carriles) << carriles;
    }
    void variasOctavasQueDesbordan()
    {
        QFETCH(int, carriles);
        constexpr double fs = 48000;
        // Just under the largest float, about 3.4028e38, so the input itself is finite. A square
        // wave's fundamental is 4/π of its height, some 4.3e38, which no float holds; its third
        // harmonic is a third of that and fits.
        const float mayor = 3.4e38f;
        std::vector<float> x;
        for (int medioPeriodo : {128, 32, 4}) {  // 187.5 Hz, 750 Hz, 6 kHz
            x.insert(x.end(), 2000, 0.0f);
            // Forty whole periods: for 128 that is 10240 samples, with the sign changing every
            // 128.
            for (int k = 0; k < 2 * medioPeriodo * 40; ++k)
                x.push_back((k / medioPeriodo) % 2 ? -mayor : mayor);
        }
        x.insert(x.end(), 2000, 0.0f);
        const std::vector<double> centros{63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
        DSP::Carriles::limitar(carriles);
        const auto bandas = DSP::octavas(x, centros, fs);
        DSP::Carriles::limitar(8);
        QCOMPARE(bandas.size(), centros.size());
        std::vector<double> vacias;
        for (std::size_t b = 0; b < centros.size(); ++b) {
            QVERIFY2(bandas[b] == DSP::octava(x, centros[b], fs), qPrintable(QString::number(centros[b])));
            if (bandas[b].empty())
                vacias.push_back(centros[b]);
        }
        // 187.5, 750 and 6000 Hz fall in the octaves starting near 178, 708 and 5623 Hz.
        QCOMPARE(vacias, (std::vector<double>{250, 1000, 8000}));
    }

    // Unusable samples give an empty result, while an unusable band or rate gives silence as long
    // as the input.
    void entradaInservible()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QVERIFY(DSP::octava({}, 1000, 48000).empty());
        QVERIFY(DSP::octava({0.1f, nan, 0.2f}, 1000, 48000).empty());
        QVERIFY(DSP::octava({0.1f, std::numeric_limits<float>::infinity()}, 1000, 48000).empty());
        // A band the rate cannot carry: nothing passes.
        const auto x = Senales::ruido(100, 1);
        // The band would start near 5623 Hz, over the 3920 Hz that this rate allows.
        QVERIFY(DSP::octava(x, 8000, 8000) == std::vector<float>(100, 0.0f));
        QVERIFY(DSP::octava(x, 1000, 0) == std::vector<float>(100, 0.0f));
        QVERIFY(DSP::seccionesDeBanda(1000, 1, std::nan("")).empty());
        QVERIFY(DSP::seccionesDeBanda(-5, 1, 48000).empty());
        QVERIFY(DSP::seccionesDeBanda(1000, 0, 48000).empty());
        // Samples near the largest float: the result is finite or there is none.
        auto fuerte = tono(1000, 48000, 4800);
        for (float& v : fuerte)
            v *= 3.4e38f;
        QVERIFY(DSP::esFinita(DSP::octava(fuerte, 1000, 48000)));
    }

    void nivelesPorTercio()
    {
        // Silence and unusable input read as -200 dB in each of the 21 bands, so no minus infinity
        // comes from the logarithm of zero.
        const std::vector<double> piso(21, -200.0);
        QCOMPARE(DSP::nivelesPorTercio({}, 48000), piso);
        QCOMPARE(DSP::nivelesPorTercio(std::vector<float>(48000, 0.0f), 48000), piso);
        QCOMPARE(DSP::nivelesPorTercio({std::numeric_limits<float>::quiet_NaN()}, 48000), piso);

        // A full-scale 1 kHz tone: mean square 0.5 in its band, far less two bands away.
        const auto n = DSP::nivelesPorTercio(tono(1000, 48000, 96000), 48000);
        QCOMPARE(n.size(), std::size_t(21));
        // Index 13 is the 1 kHz third: counting thirds, index 0 is 50 Hz and index 20 is 5 kHz.
        // 10·log10(0.5) = -3.0103.
        QVERIFY(std::fabs(n[13] + 3.0103) < 0.05);
        QVERIFY(n[11] < n[13] - 30);
        QVERIFY(n[15] < n[13] - 30);
    }
};

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(FiltrosTest)
#include "tst_filtros.moc"
