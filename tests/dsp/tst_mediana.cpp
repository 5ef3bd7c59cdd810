// Whether the k-th energy passes a test, against the value std::nth_element puts there, over
// the lists the checks hand it: values in one narrow range, spread over many decades, ties at
// the place read, zeros of both signs, subnormals, and the first and last places; each with
// tests that the value there just passes or just fails, as the checks' levels over their
// noise are, on every width of lanes.

#include "Nucleo/Analisis/Mediana.h"
#include "Nucleo/DSP/Carriles.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using Energias = std::vector<double>;

// Deterministic values in [0, 1).
Energias energiasAlAzar(std::size_t n, std::uint64_t semilla)
{
    Energias v(n);
    for (double& x : v) {
        semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
        x = double(semilla >> 11) / 9007199254740992.0;
    }
    return v;
}

} // namespace

class TstMediana : public QObject {
    Q_OBJECT
private slots:
    void comoNthElement_data()
    {
        QTest::addColumn<Energias>("valores");
        QTest::addColumn<double>("fraccion");
        QTest::newRow("uno") << Energias{3.5} << 0.5;
        QTest::newRow("todos cero, con signo") << Energias{0.0, -0.0, 0.0, -0.0, 0.0} << 0.5;
        Energias estrecha = energiasAlAzar(20001, 1);
        for (double& x : estrecha)
            x = 1 + x * 1e-6;
        QTest::newRow("un rango estrecho") << estrecha << 0.5;
        Energias decadas = energiasAlAzar(30000, 2);
        for (double& x : decadas)
            x = std::pow(10.0, 600 * x - 300);
        QTest::newRow("seiscientas décadas") << decadas << 0.5;
        QTest::newRow("la primera") << decadas << 0.0;
        QTest::newRow("la última") << decadas << 1.0;
        Energias empates = energiasAlAzar(9999, 3);
        for (std::size_t i = 0; i < empates.size(); i += 2)
            empates[i] = 0.25;
        QTest::newRow("empatadas donde se lee") << empates << 0.5;
        Energias subnormales = energiasAlAzar(5000, 4);
        for (double& x : subnormales)
            x *= 1e-310;
        subnormales.push_back(0);
        subnormales.push_back(1e300);
        QTest::newRow("subnormales") << subnormales << 0.5;
        Energias ruido = energiasAlAzar(120000, 5);
        for (double& x : ruido)
            x = x * x * x;
        QTest::newRow("energías de ruido") << ruido << 0.5;
    }
    void comoNthElement()
    {
        QFETCH(Energias, valores);
        QFETCH(double, fraccion);
        const std::size_t k = std::min(valores.size() - 1, std::size_t(fraccion * double(valores.size())));
        const Energias antes = valores;
        Energias orden = valores;
        std::nth_element(orden.begin(), orden.begin() + std::ptrdiff_t(k), orden.end());
        const double enesimo = std::fabs(orden[k]);
        const double encima = std::nextafter(enesimo, HUGE_VAL);
        // A level over the noise as the checks test it: the largest against the noise over a
        // window, times a factor; just met by the k-th, and just missed.
        const double factor = std::pow(10.0, 3.5);
        const double justo = enesimo / 96 * factor;
        const struct {
            const char* nombre;
            std::function<bool(double)> pasa;
        } pruebas[] = {
            {"desde el k-ésimo", [&](double v) { return v >= enesimo; }},
            {"por encima del k-ésimo", [&](double v) { return v > enesimo; }},
            {"desde el siguiente", [&](double v) { return v >= encima; }},
            {"desde cero", [](double v) { return v >= 0; }},
            {"ninguno", [](double) { return false; }},
            {"tapa justo el mayor", [&](double v) { return !(justo > v / 96 * factor); }},
            {"no tapa un mayor algo más alto",
             [&](double v) { return !(std::nextafter(justo, HUGE_VAL) > v / 96 * factor); }},
        };
        for (int carriles : {8, 4, 2})
            for (const auto& p : pruebas) {
                DSP::Carriles::limitar(carriles);
                const bool pasa = Mediana::enesimoPasa(valores, k, p.pasa);
                DSP::Carriles::limitar(8);
                QVERIFY2(pasa == p.pasa(orden[k]), qPrintable(QStringLiteral("%1 carriles, %2: %3")
                                                                  .arg(carriles)
                                                                  .arg(QString::fromUtf8(p.nombre))
                                                                  .arg(pasa)));
            }
        QVERIFY(valores == antes);
    }
};

QTEST_APPLESS_MAIN(TstMediana)
#include "tst_mediana.moc"
