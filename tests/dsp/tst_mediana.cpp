// The selection of the k-th energy against std::nth_element over the lists the checks hand
// it: values in one narrow range, spread over many decades, ties at the place read, zeros
// of both signs, subnormals, and the first and last places.

#include "Nucleo/Analisis/Mediana.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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
        const double hallado = Mediana::enesimoNoNegativo(valores, k);
        QVERIFY(valores == antes);
        Energias orden = valores;
        std::nth_element(orden.begin(), orden.begin() + std::ptrdiff_t(k), orden.end());
        QCOMPARE(std::bit_cast<std::uint64_t>(std::fabs(hallado)), std::bit_cast<std::uint64_t>(std::fabs(orden[k])));
    }
};

QTEST_APPLESS_MAIN(TstMediana)
#include "tst_mediana.moc"
