/*
 * Checks the speech transmission index against values that can be worked out independently. The
 * first tests pin the two small steps, from a modulation depth to an index and from seven band
 * indices to one figure; the later ones run whole impulse responses through STI::desdeIR. The sums
 * over one octave band are compared with mtiDirecto, a slow reference built on the same
 * STI::indiceDeTransmision, so a difference there comes from the sums and not from the index.
 * DSP::Carriles::limitar sets a width that outlasts the call, so the tests that narrow it put 8
 * back before they check anything.
 */
#include "Nucleo/Analisis/Claridad.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Senales.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace {

// A one at sample zero and silence after it. n must be at least 1, since x[0] is written without a
// check.
std::vector<float> impulso(std::size_t n)
{
    std::vector<float> x(n, 0.0f);
    x[0] = 1;
    return x;
}

// The modulation transfer index by direct sums of sines and cosines.
double mtiDirecto(const std::vector<float>& banda, double fs)
{
    // The total energy of the band is the denominator for each modulation depth. A silent band
    // would give 0/0, so the callers pass bands that carry sound.
    double total = 0;
    for (float v : banda)
        total += double(v) * double(v);
    double suma = 0;
    for (double f : STI::modulaciones) {
        // The squared band is its energy envelope; its Fourier sum at f over the total energy is
        // the modulation depth m. A lone impulse gives m = 1 at every f, and a longer decay gives
        // less as f rises.
        std::complex<double> s = 0;
        for (std::size_t k = 0; k < banda.size(); ++k)
            s += double(banda[k]) * double(banda[k]) * std::polar(1.0, 2 * std::numbers::pi * f * double(k) / fs);
        suma += STI::indiceDeTransmision(std::abs(s) / total);
    }
    // The mean over the modulation frequencies; the 14 has to match the length of
    // STI::modulaciones.
    return suma / 14;
}

} // namespace

class InteligibilidadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void indiceDeTransmision_data()
    {
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("indice");
        // The index is (10 log10(m / (1 - m)) + 15) / 30, held between 0 and 1. With m = 0.5 the
        // ratio is 0 dB and the index 15/30 = 0.5.
        QTest::newRow("0.5") << 0.5 << 0.5;
        QTest::newRow("15 dB") << 0.96935 << 1.0;
        // Past 15 dB the index stays at 1: 0.999 is about 30 dB. At m = 1 the ratio would divide
        // by zero, so that row and the one above 1 need the limit too.
        QTest::newRow("casi 1") << 0.999 << 1.0;
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("mayor que 1") << 1.5 << 1.0;
        // 0.0306 / 0.9694 is about -15.01 dB, just under the lower limit, so the result must be
        // exactly 0 and not a small negative number.
        QTest::newRow("bajo -15 dB") << 0.0306 << 0.0;
        QTest::newRow("0") << 0.0 << 0.0;
        QTest::newRow("negativo") << -0.2 << 0.0;
        QTest::newRow("NaN") << std::nan("") << 0.0;
    }
    void indiceDeTransmision()
    {
        QFETCH(double, m);
        QFETCH(double, indice);
        QVERIFY(std::fabs(STI::indiceDeTransmision(m) - indice) < 1e-12);
    }

    void combinar_data()
    {
        QTest::addColumn<std::vector<double>>("mti");
        QTest::addColumn<double>("sti");
        QTest::newRow("siete unos") << std::vector<double>(7, 1.0) << 1.0;
        QTest::newRow("siete ceros") << std::vector<double>(7, 0.0) << 0.0;
        // Seven bands are required: one fewer or one more gives 0, not a figure from the bands
        // that are there.
        QTest::newRow("seis") << std::vector<double>(6, 1.0) << 0.0;
        QTest::newRow("ocho") << std::vector<double>(8, 1.0) << 0.0;
        QTest::newRow("NaN") << std::vector<double>{1, 1, 1, std::nan(""), 1, 1, 1} << 0.0;
        // Equal bands must give back their own value, which holds only if the weights of the
        // combination add up to one.
        QTest::newRow("mitades") << std::vector<double>(7, 0.5) << 0.5;
    }
    void combinar()
    {
        QFETCH(std::vector<double>, mti);
        QFETCH(double, sti);
        QVERIFY(std::fabs(STI::combinar(mti) - sti) < 1e-12);
    }

    void impulsoUnitario()
    {
        const auto limpio = STI::desdeIR(impulso(48000), 48000);
        QVERIFY(limpio && limpio->sti > 0.97);
        QCOMPARE(limpio->mti.size(), std::size_t(7));
        // A ratio of 0 dB in a band multiplies m by 1 / (1 + 10^0) = 0.5, so no index can pass
        // 0.5. The lower bound leaves room for the ringing of the band filters, which takes a
        // little off m.
        const auto ruidoso = STI::desdeIR(impulso(48000), 48000, std::vector<double>(7, 0.0));
        QVERIFY(ruidoso && ruidoso->sti <= 0.5 + 1e-12 && ruidoso->sti > 0.48);
    }

    void ruidoSoloEnLaPrimeraBanda()
    {
        const auto ir = Senales::decaimiento(0.6, 2, 48000, 6);
        const auto limpio = STI::desdeIR(ir, 48000);
        // The list of ratios may be shorter than seven; the bands past its end stay uncorrected.
        // At -10 dB m is multiplied by 1/11, which alone holds the first band to about (15 - 10) /
        // 30 = 0.17.
        const auto r = STI::desdeIR(ir, 48000, {-10});
        QVERIFY(limpio && r);
        QVERIFY(r->mti[0] < limpio->mti[0] - 0.1);
        for (std::size_t b = 1; b < 7; ++b)
            QCOMPARE(r->mti[b], limpio->mti[b]);
        QVERIFY(r->sti < limpio->sti && r->sti > limpio->sti - 0.05);
        // A ratio that is not a number corrects nothing.
        QCOMPARE(*STI::desdeIR(ir, 48000, {std::nan("")}), *limpio);
    }

    // The moments summed per block agree with the direct sums of sines and cosines, on every
    // width of vector this processor can be held to, with blocks of an even and an odd
    // number of samples (120, 110, 55, 20, 1) and a last block cut short.
    void sumasComoLasDirectas_data()
    {
        QTest::addColumn<int>("carriles");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("t");
        // Each width is a row of its own, so a failure names the width and the rate together.
        for (int carriles : {8, 4, 2}) {
            QTest::addRow("%d carriles, 48k", carriles) << carriles << 48000.0 << 0.8;
            QTest::addRow("%d carriles, 44.1k", carriles) << carriles << 44100.0 << 2.0;
            QTest::addRow("%d carriles, 22.05k", carriles) << carriles << 22050.0 << 0.5;
            QTest::addRow("%d carriles, 8k", carriles) << carriles << 8000.0 << 0.3;
            QTest::addRow("%d carriles, 300 Hz", carriles) << carriles << 300.0 << 1.0;
        }
    }
    void sumasComoLasDirectas()
    {
        QFETCH(int, carriles);
        QFETCH(double, fs);
        QFETCH(double, t);
        // The band is filtered before the width is narrowed, so both sums read the same samples
        // and only the summing is under test.
        const auto banda = DSP::octava(Senales::decaimiento(t, 1.5 * t, fs, 2), 125, fs);
        DSP::Carriles::limitar(carriles);
        const auto m = STI::mtiDeBanda(banda, fs);
        // Restored before the checks: a failing QVERIFY returns from the method at once and would
        // leave the narrow width to the tests that follow.
        DSP::Carriles::limitar(8);
        QVERIFY(m.has_value());
        QVERIFY2(std::fabs(*m - mtiDirecto(banda, fs)) < 1e-9, qPrintable(QString::number(*m - mtiDirecto(banda, fs))));
    }

    // Blocks whose first half leaves none, one, two or three positions past the last step of
    // four from each end (blocks of 128, 106, 108, 110 and 105 samples, the last with a
    // centre of its own), summed on every width of vector, agree with the direct sums.
    void sumasPorPasosComoLasDirectas_data()
    {
        QTest::addColumn<int>("carriles");
        QTest::addColumn<double>("fs");
        for (int carriles : {8, 4, 2})
            for (double fs : {51200.0, 42400.0, 43200.0, 44100.0, 42000.0})
                QTest::addRow("%d carriles, %.0f Hz", carriles, fs) << carriles << fs;
    }
    void sumasPorPasosComoLasDirectas()
    {
        QFETCH(int, carriles);
        QFETCH(double, fs);
        const auto banda = DSP::octava(Senales::decaimiento(0.6, 0.93, fs, 5), 1000, fs);
        DSP::Carriles::limitar(carriles);
        const auto m = STI::mtiDeBanda(banda, fs);
        DSP::Carriles::limitar(8);
        QVERIFY(m.has_value());
        const double directo = mtiDirecto(banda, fs);
        QVERIFY2(std::fabs(*m - directo) < 1e-9, qPrintable(QString::number(*m - directo)));
    }

    // An exponential decay gives what the theory gives for its reverberation time.
    void comoElTeorico()
    {
        const double t = 0.9;
        const auto r = STI::desdeIR(Senales::decaimiento(t, 3, 48000, 12), 48000);
        // Theory gives m = 1 / sqrt(1 + (2 pi f T / 13.8)^2) for a decay of T seconds: at 1 Hz and
        // 0.9 s, about 0.925. The same time goes in all eight bands.
        const auto teorico = Claridad::stiTeorico(std::vector<std::optional<double>>(8, t));
        QVERIFY(r && teorico);
        QVERIFY2(std::fabs(r->sti - *teorico) < 0.02, qPrintable(QStringLiteral("%1 %2").arg(r->sti).arg(*teorico)));
    }

    void sinResultado_data()
    {
        QTest::addColumn<std::vector<float>>("ir");
        QTest::addColumn<double>("fs");
        QTest::newRow("vacia") << std::vector<float>{} << 48000.0;
        // Silence has no energy to divide by, so there is no result rather than an index of 0.
        QTest::newRow("silencio") << std::vector<float>(4800, 0.0f) << 48000.0;
        QTest::newRow("NaN") << std::vector<float>{1, std::numeric_limits<float>::quiet_NaN()} << 48000.0;
        QTest::newRow("tasa cero") << impulso(100) << 0.0;
        QTest::newRow("tasa infinita") << impulso(100) << std::numeric_limits<double>::infinity();
    }
    void sinResultado()
    {
        QFETCH(std::vector<float>, ir);
        QFETCH(double, fs);
        QVERIFY(!STI::desdeIR(ir, fs).has_value());
    }
};

QTEST_GUILESS_MAIN(InteligibilidadTest)
#include "tst_inteligibilidad.moc"
