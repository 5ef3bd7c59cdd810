// The loudest sample of a stretch on every width of lanes, against the loop that keeps the
// first sample beating the largest so far: ties, signs, values that are not numbers or not
// finite, and lengths that leave samples past the last whole vector.

#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/MayorMagnitud.h"
#include "Senales.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The reference. The strict comparison keeps the first of several equal magnitudes, and it is
// false for a NaN, which is therefore passed over. If nothing beats the starting value, the
// default DSP::Mayor comes back.
DSP::Mayor mayorUnoAUno(const std::vector<float>& x)
{
    DSP::Mayor m;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (const float v = std::fabs(x[i]); v > m.magnitud) {
            m.magnitud = v;
            m.indice = i;
        }
    return m;
}

} // namespace

class MayorMagnitudTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comoUnoAUno_data()
    {
        QTest::addColumn<std::vector<float>>("x");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // 4099 is 512 vectors of 8 and 3 samples more; with 4 lanes 3 are left over as well, and
        // with 2 lanes one.
        const std::vector<float> ruido = Senales::ruido(4099, 3);
        QTest::newRow("vacía") << std::vector<float>{};
        QTest::newRow("una") << std::vector<float>{-0.5f};
        QTest::newRow("ruido") << ruido;
        std::vector<float> negativo = ruido;
        // Found only if magnitudes are compared, not signed values.
        negativo[1234] = -2;
        QTest::newRow("el mayor, negativo") << negativo;
        std::vector<float> empate = ruido;
        // The answer is 77, the lowest index. Modulo 8 the three places fall in lanes 0, 5 and 4,
        // so a tie has to be settled by position in the list and not by lane order.
        empate[3000] = 2;
        empate[77] = -2;
        empate[3500] = 2;
        QTest::newRow("empatados, con signos distintos") << empate;
        std::vector<float> alFinal = ruido;
        alFinal.back() = 3;
        QTest::newRow("el último, tras los vectores enteros") << alFinal;
        std::vector<float> conNan = ruido;
        // The first sample, one in the middle, and the last, which lies past the whole vectors at
        // every width.
        conNan[0] = nan;
        conNan[2001] = nan;
        conNan[4098] = nan;
        QTest::newRow("números que no lo son") << conNan;
        // Right after the largest, in every lane: a comparison that let them in would lose it.
        std::vector<float> nanTrasElMayor = ruido;
        nanTrasElMayor[1000] = 5;
        std::fill(nanTrasElMayor.begin() + 1001, nanTrasElMayor.begin() + 1100, nan);
        QTest::newRow("números que no lo son tras el mayor") << nanTrasElMayor;
        std::vector<float> conInfinito = ruido;
        // Infinities take part like other values: both have the same magnitude, so the negative
        // one at 901 wins by coming first.
        conInfinito[901] = -inf;
        conInfinito[1800] = inf;
        QTest::newRow("infinitos") << conInfinito;
        // Nine zeros fill one vector of eight and leave one over. The magnitude has to come out as
        // +0, since the check compares bits.
        QTest::newRow("ceros con signo") << std::vector<float>{0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f};
        QTest::newRow("solo números que no lo son") << std::vector<float>(37, nan);
        std::vector<float> subnormales(100);
        // The largest is 12 times the smallest subnormal, first at index 12 and again at 25, 38
        // and so on. Arithmetic that flushed subnormals to zero would find nothing there.
        for (std::size_t i = 0; i < subnormales.size(); ++i)
            subnormales[i] = std::numeric_limits<float>::denorm_min() * float(i % 13);
        QTest::newRow("subnormales") << subnormales;
    }
    void comoUnoAUno()
    {
        QFETCH(std::vector<float>, x);
        const DSP::Mayor esperado = mayorUnoAUno(x);
        for (int carriles : {8, 4, 2}) {
            DSP::Carriles::limitar(carriles);
            const DSP::Mayor m = DSP::mayorMagnitud(x);
            // The width goes back to 8 before the check, which leaves the method when it fails.
            DSP::Carriles::limitar(8);
            // Comparing bits tells -0 from +0, which == takes as equal.
            QVERIFY2(std::bit_cast<std::uint32_t>(m.magnitud) == std::bit_cast<std::uint32_t>(esperado.magnitud)
                         && m.indice == esperado.indice,
                     qPrintable(QStringLiteral("%1 carriles: %2 en %3 en vez de %4 en %5")
                                    .arg(carriles)
                                    .arg(double(m.magnitud))
                                    .arg(m.indice)
                                    .arg(double(esperado.magnitud))
                                    .arg(esperado.indice)));
        }
    }
};

QTEST_APPLESS_MAIN(MayorMagnitudTest)
#include "tst_mayor_magnitud.moc"
