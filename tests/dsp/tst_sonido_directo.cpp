// A direct sound later than the window it is looked for in, on every width of lanes, against
// the check worked out one sample after another.

#include "Nucleo/Analisis/SonidoDirecto.h"
#include "Nucleo/DSP/Carriles.h"
#include "Senales.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kFsDelDirecto = 48000;

// The reference: the time in seconds of the largest sample at or after the window's end, if it
// stands far enough over the largest one inside. `ventana` must not be negative, since it is
// converted to an unsigned index.
std::optional<double> fueraUnoAUno(const std::vector<float>& r, double fs, double ventana)
{
    // A window of 1.0 s ends at sample 48000, which already counts as outside. If the window
    // covers the whole response there is nothing to look through.
    const auto borde = std::size_t(ventana * fs);
    if (borde >= r.size())
        return std::nullopt;
    double dentro = 0;
    // std::max returns its first argument when the second is NaN, so `dentro` has to come first
    // for NaN samples to be ignored.
    for (std::size_t i = 0; i < borde; ++i)
        dentro = std::max(dentro, double(std::fabs(r[i])));
    double fuera = 0;
    std::size_t donde = borde;
    // The strict comparison keeps the first of equal peaks and skips NaN.
    for (std::size_t i = borde; i < r.size(); ++i)
        if (const double v = std::fabs(r[i]); v > fuera) {
            fuera = v;
            donde = i;
        }
    // An infinity on either side gives no answer, and silence outside the window has no peak to
    // report.
    if (!std::isfinite(dentro) || !std::isfinite(fuera) || !(fuera > 0))
        return std::nullopt;
    if (!(fuera > dentro * std::pow(10.0, SonidoDirecto::kSobreLaVentana / 20)))
        return std::nullopt;
    return double(donde) / fs;
}

// Three seconds from lag zero: the deconvolution's floor, and the direct sound (full scale)
// at `directo` seconds over the floor `db` dB under it.
std::vector<float> desdeCeroConDirecto(double directo, double db)
{
    std::vector<float> r = Senales::ruido(std::size_t(3 * kFsDelDirecto), 17);
    // 40 dB under full scale is a factor of 0.01; 15 dB is about 0.18.
    for (float& v : r)
        v *= float(std::pow(10.0, -db / 20));
    // Negative, so that only a search by magnitude finds it. `directo` must be under 3 s to stay
    // inside the list.
    r[std::size_t(directo * kFsDelDirecto)] = -1;
    return r;
}

} // namespace

class SonidoDirectoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fueraComoUnoAUno_data()
    {
        QTest::addColumn<std::vector<float>>("desdeCero");
        QTest::addColumn<double>("ventana");
        QTest::addColumn<bool>("hay");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("dentro de la ventana") << desdeCeroConDirecto(0.5, 40) << 1.0 << false;
        QTest::newRow("fuera de la ventana") << desdeCeroConDirecto(1.6, 40) << 1.0 << true;
        // The direct sound is the largest sample and lies outside, but its lead of about 15 dB is
        // not enough.
        QTest::newRow("fuera, poco sobre lo de dentro") << desdeCeroConDirecto(1.6, 15) << 1.0 << false;
        std::vector<float> dos = desdeCeroConDirecto(1.6, 40);
        // Same magnitude, opposite sign, at sample 105600: the earlier one at 76800 must be
        // reported.
        dos[std::size_t(2.2 * kFsDelDirecto)] = 1;
        QTest::newRow("dos iguales fuera") << dos << 1.0 << true;
        std::vector<float> conNan = desdeCeroConDirecto(1.6, 40);
        conNan[10] = nan;
        conNan[std::size_t(1.7 * kFsDelDirecto)] = nan;
        QTest::newRow("números que no lo son, dentro y fuera") << conNan << 1.0 << true;
        std::vector<float> infinita = desdeCeroConDirecto(1.6, 40);
        infinita[99] = std::numeric_limits<float>::infinity();
        QTest::newRow("un infinito dentro") << infinita << 1.0 << false;
        QTest::newRow("ventana más larga que la respuesta") << desdeCeroConDirecto(1.6, 40) << 3.5 << false;
        // With no window the inside is empty and its peak 0, so any positive peak clears the
        // margin.
        QTest::newRow("sin ventana") << desdeCeroConDirecto(0.3, 40) << 0.0 << true;
        QTest::newRow("silencio") << std::vector<float>(std::size_t(2 * kFsDelDirecto), 0.0f) << 1.0 << false;
    }
    void fueraComoUnoAUno()
    {
        QFETCH(std::vector<float>, desdeCero);
        QFETCH(double, ventana);
        QFETCH(bool, hay);
        const std::optional<double> esperado = fueraUnoAUno(desdeCero, kFsDelDirecto, ventana);
        // Pins the reference itself to the table, so both calculations cannot go wrong together
        // unnoticed.
        QCOMPARE(esperado.has_value(), hay);
        for (int carriles : {8, 4, 2}) {
            DSP::Carriles::limitar(carriles);
            const std::optional<double> hallado = SonidoDirecto::fueraDeLaVentana(desdeCero, kFsDelDirecto, ventana);
            DSP::Carriles::limitar(8);
            // The times must be equal exactly: both are a sample index over the same rate.
            QVERIFY2(hallado == esperado, qPrintable(QStringLiteral("%1 carriles: %2 en vez de %3")
                                                         .arg(carriles)
                                                         .arg(hallado.value_or(-1))
                                                         .arg(esperado.value_or(-1))));
        }
    }
};

QTEST_APPLESS_MAIN(SonidoDirectoTest)
#include "tst_sonido_directo.moc"
