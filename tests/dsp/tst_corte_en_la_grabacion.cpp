// Where a recording jumps while the sweep is low, on every width of lanes, against the check
// worked out as it defines it: the recording through four high-pass sections one sample after
// another, the running sum of its squares, and the median of the energies by a selection.

#include "Nucleo/Analisis/CorteEnLaGrabacion.h"
#include "Nucleo/DSP/Carriles.h"
#include "Senales.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// The energy above the sweep one sample after another, as the recording passes through each
// section in turn (direct form I in doubles, the terms added in their order); empty when a
// sample is not finite.
std::vector<double> energiaMuestraAMuestra(const std::vector<float>& g, double fs, std::size_t i0, std::size_t i1)
{
    using namespace CorteEnLaGrabacion;
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    struct Seccion {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::array<Seccion, 4> filtro;
    const double w0 = 2 * std::numbers::pi * kMuyArriba / fs, c = std::cos(w0);
    for (std::size_t k = 0; k < 4; ++k) {
        const double q = 1 / (2 * std::sin(std::numbers::pi * double(2 * k + 1) / 16));
        const double alfa = std::sin(w0) / (2 * q), a0 = 1 + alfa;
        filtro[k] = {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alfa) / a0};
    }
    const std::size_t arranque = std::min(i0, std::size_t(kArranque * fs));
    std::vector<double> cuadrados(i1 - i0), energia(i1 - i0);
    double suma = 0;
    for (std::size_t i = i0 - arranque; i < i1; ++i) {
        double y = g[i];
        if (!std::isfinite(y))
            return {};
        for (Seccion& s : filtro) {
            const double z = s.b0 * y + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = y;
            s.y2 = s.y1;
            s.y1 = z;
            y = z;
        }
        if (i < i0)
            continue;
        const std::size_t k = i - i0;
        cuadrados[k] = y * y;
        suma += cuadrados[k];
        if (k >= ancho)
            suma -= cuadrados[k - ancho];
        energia[k] = std::max(suma, 0.0) / double(ancho);
    }
    return energia;
}

// The check on that energy, the noise its median by a selection.
std::optional<double> corteMuestraAMuestra(const std::vector<float>& g, double fs, double desde, double hasta)
{
    using namespace CorteEnLaGrabacion;
    const auto aIndice = [&](double s) { return std::size_t(std::clamp(s, 0.0, double(g.size()) / fs) * fs); };
    const std::size_t i0 = aIndice(desde), i1 = aIndice(hasta);
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    if (i1 < i0 + 20 * ancho)
        return std::nullopt;
    const std::vector<double> energia = energiaMuestraAMuestra(g, fs, i0, i1);
    if (energia.empty())
        return std::nullopt;
    const auto tope = std::max_element(energia.begin() + std::ptrdiff_t(ancho), energia.end());
    const double pico = *tope;
    std::vector<double> orden(energia.begin() + std::ptrdiff_t(ancho), energia.end());
    std::nth_element(orden.begin(), orden.begin() + std::ptrdiff_t(orden.size() / 2), orden.end());
    const double ruido = orden[orden.size() / 2];
    if (!(pico > 0) || pico < ruido * std::pow(10.0, kSobreElRuido / 10))
        return std::nullopt;
    const double cerca = pico * std::pow(10.0, -1.0);
    auto inicio = tope, fin = tope;
    while (inicio != energia.begin() && *(inicio - 1) >= cerca)
        --inicio;
    while (fin + 1 != energia.end() && *(fin + 1) >= cerca)
        ++fin;
    if (double(fin - inicio) > kRafagaMaxima * fs)
        return std::nullopt;
    const auto donde = std::size_t(tope - energia.begin());
    return double(i0 + (donde > ancho ? donde - ancho : 0)) / fs;
}

// Three seconds of a 90 Hz tone over a faint noise floor, with a stretch of `perdidos`
// seconds lost at each of `cortes` (seconds); a knock of 30 ms at `golpe` when positive.
std::vector<float> tonoConCortes(double fs, const std::vector<double>& cortes, double perdidos, double golpe)
{
    const auto n = std::size_t(3 * fs);
    const std::vector<float> ruido = Senales::ruido(n + std::size_t(fs), 7);
    std::vector<float> g;
    double t = 0;
    for (std::size_t i = 0; g.size() < n; ++i, t += 1 / fs) {
        for (double c : cortes)
            if (g.size() == std::size_t(c * fs))
                t += perdidos;
        g.push_back(float(0.05 * std::sin(2 * std::numbers::pi * 90 * t)) + 1e-5f * ruido[i]);
    }
    if (golpe > 0)
        for (std::size_t i = std::size_t(golpe * fs); i < std::size_t((golpe + 0.03) * fs); ++i)
            g[i] += 0.01f * ruido[i + 1000];
    return g;
}

} // namespace

class CorteEnLaGrabacionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The energy itself, bit for bit, over stretches of any length and start: fewer samples
    // than the skewed sections hold, from the recording's first sample, and with the
    // high-pass started partly or fully before the stretch.
    void energiaComoMuestraAMuestra_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<std::size_t>("desde");
        QTest::addColumn<std::size_t>("largo");
        for (const std::size_t largo : {1, 5, 6, 7, 13, 4099})
            for (const std::size_t desde : {0, 300, 5000})
                QTest::addRow("%zu muestras desde la %zu", largo, desde) << 48000.0 << desde << largo;
        QTest::newRow("dos segundos a 44.1 kHz") << 44100.0 << std::size_t(9000) << std::size_t(88200);
        QTest::newRow("dos segundos a 96 kHz") << 96000.0 << std::size_t(9000) << std::size_t(192000);
    }
    void energiaComoMuestraAMuestra()
    {
        QFETCH(double, fs);
        QFETCH(std::size_t, desde);
        QFETCH(std::size_t, largo);
        const std::vector<float> g = tonoConCortes(fs, {1.1 * double(desde + largo) / fs}, 0.0031, 0);
        const std::vector<double> esperada = energiaMuestraAMuestra(g, fs, desde, desde + largo);
        QCOMPARE(esperada.size(), largo);
        for (int carriles : {8, 4, 2}) {
            DSP::Carriles::limitar(carriles);
            const std::span<const double> e = CorteEnLaGrabacion::energiaSobreElBarrido(g, fs, desde, desde + largo);
            const std::vector<double> hallada(e.begin(), e.end());
            DSP::Carriles::limitar(8);
            QVERIFY2(hallada.size() == largo && std::memcmp(hallada.data(), esperada.data(), largo * sizeof(double)) == 0,
                     qPrintable(QStringLiteral("%1 carriles").arg(carriles)));
        }
    }

    void comoMuestraAMuestra_data()
    {
        QTest::addColumn<std::vector<float>>("grabacion");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("desde");
        QTest::addColumn<double>("hasta");
        QTest::addColumn<bool>("hay");  // whether the check finds a jump there
        const double fs = 48000;
        const auto fila = [&](const char* nombre, const std::vector<float>& g, double desde, double hasta, bool hay,
                              double a = 48000) {
            QTest::newRow(nombre) << g << a << desde << hasta << hay;
        };
        fila("limpia", tonoConCortes(fs, {}, 0, 0), 0.3, 2.5, false);
        fila("un corte a mitad", tonoConCortes(fs, {1.1}, 0.0031, 0), 0.3, 2.5, true);
        fila("dos cortes, el segundo mayor", tonoConCortes(fs, {0.8, 1.6}, 0.0027, 0), 0.3, 2.5, true);
        fila("un corte al poco de empezar", tonoConCortes(fs, {0.305}, 0.0031, 0), 0.3, 2.5, true);
        // The last samples of the stretch come out of the sections after the recording has
        // gone in: a jump there is found all the same.
        fila("un corte en las últimas muestras", tonoConCortes(fs, {2.5 - 3 / fs}, 0.0031, 0), 0.3, 2.5, true);
        fila("un golpe que dura", tonoConCortes(fs, {}, 0, 1.2), 0.3, 2.5, false);
        fila("un corte desde el comienzo de la grabación", tonoConCortes(fs, {0.6}, 0.0031, 0), 0.005, 1.5, true);
        fila("un tramo muy corto", tonoConCortes(fs, {1.1}, 0.0031, 0), 1.09, 1.1, false);
        fila("a 44.1 kHz", tonoConCortes(44100, {1.3}, 0.0031, 0), 0.3, 2.5, true, 44100);
        fila("a 96 kHz", tonoConCortes(96000, {1.3}, 0.0031, 0), 0.3, 2.5, true, 96000);
        std::vector<float> conNan = tonoConCortes(fs, {1.1}, 0.0031, 0);
        conNan[std::size_t(2.0 * fs)] = std::numeric_limits<float>::quiet_NaN();
        fila("un NaN dentro", conNan, 0.3, 2.5, false);
        fila("un NaN antes de lo que se filtra", conNan, 2.1, 2.9, false);
        std::vector<float> conInfinito = tonoConCortes(fs, {1.1}, 0.0031, 0);
        conInfinito[std::size_t(0.2 * fs)] = std::numeric_limits<float>::infinity();
        fila("un infinito antes de lo que se filtra", conInfinito, 0.3, 2.5, true);
    }
    void comoMuestraAMuestra()
    {
        QFETCH(std::vector<float>, grabacion);
        QFETCH(double, fs);
        QFETCH(double, desde);
        QFETCH(double, hasta);
        QFETCH(bool, hay);
        const std::optional<double> esperado = corteMuestraAMuestra(grabacion, fs, desde, hasta);
        QCOMPARE(esperado.has_value(), hay);
        for (int carriles : {8, 4, 2}) {
            DSP::Carriles::limitar(carriles);
            const std::optional<double> hallado = CorteEnLaGrabacion::corte(grabacion, fs, desde, hasta);
            DSP::Carriles::limitar(8);
            QVERIFY2(hallado == esperado, qPrintable(QStringLiteral("%1 carriles: %2 en vez de %3")
                                                         .arg(carriles)
                                                         .arg(hallado.value_or(-1), 0, 'g', 17)
                                                         .arg(esperado.value_or(-1), 0, 'g', 17)));
        }
    }
};

QTEST_APPLESS_MAIN(CorteEnLaGrabacionTest)
#include "tst_corte_en_la_grabacion.moc"
