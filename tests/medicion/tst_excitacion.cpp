/*
 * Tests the signals played for a measurement: exponential sweeps with faded ends, their inverses,
 * and pink noise made of repeated periods. construirExcitacion gathers them, choosing between main
 * sweep and noise by its first argument and always adding a subwoofer sweep with its inverse; it
 * returns nothing for an unusable duration or rate. The sweep tests recompute single samples from
 * the formula in double precision and narrow them to float before comparing.
 */
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/Excitacion.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace Medicion;

namespace {

// Largest magnitude of either sign; 0 for an empty vector.
float picoAbsoluto(const std::vector<float>& v)
{
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

} // namespace

class PruebaExcitacion : public QObject {
    Q_OBJECT
private slots:
    void barridoPrincipal_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<int>("muestras");
        QTest::addColumn<int>("desvanecido");
        // The fade lasts 50 ms: 48000 * 0.05 = 2400 samples, and 44100 * 0.05 = 2205.
        QTest::newRow("48 kHz, 5 s") << 48000.0 << 5.0 << 240000 << 2400;
        QTest::newRow("44.1 kHz, 3 s") << 44100.0 << 3.0 << 132300 << 2205;
        // 44100 * 0.10001 = 4410.441, of which only the whole samples are kept.
        QTest::newRow("fractional count truncated") << 44100.0 << 0.10001 << 4410 << 2205;
    }
    void barridoPrincipal()
    {
        QFETCH(double, fs);
        QFETCH(double, duracion);
        QFETCH(int, muestras);
        QFETCH(int, desvanecido);
        // The qualifier is needed because this slot has the same name and would hide the function.
        const std::vector<float> s = Medicion::barridoPrincipal(duracion, fs);
        QCOMPARE(int(s.size()), muestras);
        QCOMPARE(largoDelDesvanecido(fs), desvanecido);
        QCOMPARE(s.front(), 0.0f);
        // The last sample carries the first step of the fade-out.
        const double n = muestras, f = desvanecido, i = n - 1, t = i / fs;
        // The phase of a sweep that starts at 20 Hz and rises by a factor of 1000 over the
        // duration, hence log(1000).
        const double crudo = std::sin(2 * std::numbers::pi * 20 * duracion / std::log(1000.0)
                                      * (std::exp(t * std::log(1000.0) / duracion) - 1));
        // The last sample is one step away from the end, so its gain is the fade curve at 1/f,
        // barely above zero.
        QCOMPARE(s.back(), float(crudo * (0.5 - 0.5 * std::cos(std::numbers::pi / f))));
    }

    void fueraDelDesvanecidoNoSeAtenua()
    {
        const double fs = 48000, duracion = 5;
        const std::vector<float> s = Medicion::barridoPrincipal(duracion, fs);
        // 2400 is the first sample past the fade-in and 237600 the one where the fade-out still
        // has gain 1, so an error of one in either limit can show here.
        for (int i : {2400, 100000, 240000 - 2400}) {
            const double t = i / fs;
            // The constants are 2π · 20 and ln 1000 written out.
            const double crudo = std::sin(125.66370614359172 * duracion / 6.907755278982137
                                          * (std::exp(t * 6.907755278982137 / duracion) - 1));
            QCOMPARE(s[std::size_t(i)], float(crudo));
        }
    }

    void barridoCortoRecibeAmbosDesvanecidos()
    {
        // 60 ms at 1 kHz: 60 samples, fades of 50: the middle samples get both factors.
        const std::vector<float> s = barridoExponencial(20, 200, 0.06, 1000);
        QCOMPARE(int(s.size()), 60);
        QCOMPARE(largoDelDesvanecido(1000), 50);
        const double i = 30, n = 60, f = 50, t = i / 1000;
        const double crudo = std::sin(2 * std::numbers::pi * 20 * 0.06 / std::log(10.0)
                                      * (std::exp(t * std::log(10.0) / 0.06) - 1));
        // Sample 30 is 30 steps from both ends, so each factor is about 0.65 and their product
        // about 0.43.
        const double g = (0.5 - 0.5 * std::cos(std::numbers::pi * i / f))
            * (0.5 - 0.5 * std::cos(std::numbers::pi * (n - i) / f));
        QCOMPARE(s[30], float(crudo * g));
    }

    void subwooferDuraSiempreCuatroSegundos_data()
    {
        QTest::addColumn<bool>("rosa");
        QTest::addColumn<double>("duracion");
        QTest::newRow("sweep of 2 s") << false << 2.0;
        QTest::newRow("pink noise of 10 s") << true << 10.0;
    }
    void subwooferDuraSiempreCuatroSegundos()
    {
        QFETCH(bool, rosa);
        QFETCH(double, duracion);
        const std::optional<Excitacion> e = construirExcitacion(rosa, duracion, 8000);
        QVERIFY(e);
        // 4 s at 8000 Hz, whatever duration is asked for; that argument governs only the main
        // signal.
        QCOMPARE(int(e->barridoSub.size()), 32000);
        QCOMPARE(e->inversoDelSub.size(), e->barridoSub.size());
        QCOMPARE(e->barrido.empty(), rosa);
        QCOMPARE(e->ruido.empty(), !rosa);
    }

    void convolucionConSuInversoPicaEnUno_data()
    {
        QTest::addColumn<bool>("sub");
        QTest::newRow("main sweep") << false;
        QTest::newRow("subwoofer sweep") << true;
    }
    void convolucionConSuInversoPicaEnUno()
    {
        QFETCH(bool, sub);
        const std::optional<Excitacion> e = construirExcitacion(false, 1.5, 16000);
        QVERIFY(e);
        const std::vector<float>& s = sub ? e->barridoSub : e->barrido;
        const std::vector<float>& inv = sub ? e->inversoDelSub : e->inversoDelBarrido;
        QCOMPARE(inv.size(), s.size());
        const std::vector<float> c = DSP::convolucion(s, inv);
        // The inverse is scaled so that the convolution peaks at 1, within 1e-4.
        QVERIFY(std::fabs(picoAbsoluto(c) - 1.0f) < 1e-4f);
        // The peak sits where the sweep and its reverse align.
        std::size_t donde = 0;
        for (std::size_t i = 0; i < c.size(); ++i)
            if (std::fabs(c[i]) > std::fabs(c[donde]))
                donde = i;
        // A signal of N samples convolved with its reverse aligns at index N - 1. The casts to
        // long keep the difference signed when the peak falls earlier.
        QVERIFY(std::abs(long(donde) - long(s.size() - 1)) < 8);
    }

    void periodosDeRuidoRosa_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<int>("periodos");
        // The duration is divided by a period of 131072 samples and rounded, and one extra period
        // is added: 240000 / 131072 = 1.83 gives 2 + 1.
        QTest::newRow("48 kHz 5 s: 1.83 → 2 + 1") << 48000.0 << 5.0 << 3;
        QTest::newRow("48 kHz 10 s: 3.66 → 4 + 1") << 48000.0 << 10.0 << 5;
        // 48000 / 131072 = 0.37 would round to 0 and leave a single period, so the minimum of
        // three applies.
        QTest::newRow("short: at least three") << 48000.0 << 1.0 << 3;
        // Exactly 2.5 periods: rounding up gives 3 + 1, while rounding halves to even would give 2
        // + 1.
        QTest::newRow("half rounds away from zero") << 131072.0 << 2.5 << 4;
    }
    void periodosDeRuidoRosa()
    {
        QFETCH(double, fs);
        QFETCH(double, duracion);
        QFETCH(int, periodos);
        QCOMPARE(periodosDeRuido(duracion, fs), periodos);
    }

    void ruidoRosaRepitePeriodo()
    {
        const std::optional<Excitacion> e = construirExcitacion(true, 5, 48000);
        QVERIFY(e);
        QCOMPARE(int(e->periodo.size()), 131072);
        QCOMPARE(int(e->ruido.size()), 3 * 131072);
        // The period has 2^17 = 131072 samples. Generating it again with the same arguments must
        // give the same noise.
        QCOMPARE(e->periodo, DSP::ruidoRosa(17, 48000, 7));
        // Each copy starts on a multiple of the period and matches it sample for sample, with no
        // gap or fade between them.
        for (int k = 0; k < 3; ++k)
            QVERIFY(std::equal(e->periodo.begin(), e->periodo.end(), e->ruido.begin() + k * 131072));
        QVERIFY(e->inversoDelBarrido.empty());
    }

    void duracionOFrecuenciaInvalidas_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("duracion");
        QTest::newRow("zero duration") << 48000.0 << 0.0;
        QTest::newRow("negative duration") << 48000.0 << -2.0;
        QTest::newRow("NaN rate") << qQNaN() << 5.0;
        QTest::newRow("infinite duration") << 48000.0 << qInf();
    }
    void duracionOFrecuenciaInvalidas()
    {
        QFETCH(double, fs);
        QFETCH(double, duracion);
        // Both kinds of signal must refuse the same inputs. The sweep function has no optional to
        // return, so it answers with an empty vector.
        QVERIFY(!construirExcitacion(false, duracion, fs));
        QVERIFY(!construirExcitacion(true, duracion, fs));
        QVERIFY(Medicion::barridoPrincipal(duracion, fs).empty());
    }
};

QTEST_GUILESS_MAIN(PruebaExcitacion)
#include "tst_excitacion.moc"
