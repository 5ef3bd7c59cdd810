#include "Nucleo/Analisis/CorteEnLaGrabacion.h"

#include "Nucleo/Analisis/Mediana.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

namespace CorteEnLaGrabacion {

namespace {

constexpr double kSuavizado = 0.001;      // seconds of the moving energy average
constexpr double kArranque = 0.02;        // seconds the filter runs before what it judges
constexpr double kDespuesDelCorte = 0.002;  // past the jump and the filter's ringing
constexpr double kCopia = 0.005;           // seconds that must repeat, sample for sample
constexpr double kRepeticionMaxima = 1.0;  // seconds back a copy is looked for
constexpr double kAnchoDeLaRafaga = 10;    // dB under the burst's top that still belong to it

// One second-order section, direct form I in doubles.
struct Seccion {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double paso(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// An eighth-order Butterworth high-pass at `fc`: four sections. Steep enough that a sweep
// a few octaves below it leaves less than the quietest noise.
std::array<Seccion, 4> pasaAltos(double fc, double fs)
{
    std::array<Seccion, 4> s;
    const double w0 = 2 * std::numbers::pi * fc / fs, c = std::cos(w0);
    for (std::size_t k = 0; k < s.size(); ++k) {
        const double q = 1 / (2 * std::sin(std::numbers::pi * double(2 * k + 1) / 16));
        const double alfa = std::sin(w0) / (2 * q), a0 = 1 + alfa;
        s[k].b0 = (1 + c) / 2 / a0;
        s[k].b1 = -(1 + c) / a0;
        s[k].b2 = (1 + c) / 2 / a0;
        s[k].a1 = -2 * c / a0;
        s[k].a2 = (1 - alfa) / a0;
    }
    return s;
}

} // namespace

std::optional<double> corte(const std::vector<float>& grabacion, double fs, double desde, double hasta)
{
    if (!(fs > 0) || !std::isfinite(fs) || !(kMuyArriba < 0.45 * fs) || !std::isfinite(desde) || !std::isfinite(hasta))
        return std::nullopt;
    const auto aIndice = [&](double s) { return std::size_t(std::clamp(s, 0.0, double(grabacion.size()) / fs) * fs); };
    const std::size_t i0 = aIndice(desde), i1 = aIndice(hasta);
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    if (i1 < i0 + 20 * ancho)
        return std::nullopt;
    // The energy above the sweep, smoothed; the lists are this thread's, kept from take to
    // take: a take's low sweep lasts seconds.
    thread_local std::vector<double> cuadrados, energia;
    const std::size_t arranque = std::min(i0, std::size_t(kArranque * fs));
    cuadrados.resize(i1 - i0);
    energia.resize(i1 - i0);
    auto filtro = pasaAltos(kMuyArriba, fs);
    double suma = 0;
    for (std::size_t i = i0 - arranque; i < i1; ++i) {
        const double x = double(grabacion[i]);
        if (!std::isfinite(x))
            return std::nullopt;
        double y = x;
        for (Seccion& s : filtro)
            y = s.paso(y);
        if (i < i0)
            continue;
        const std::size_t k = i - i0;
        cuadrados[k] = y * y;
        suma += cuadrados[k];
        if (k >= ancho)
            suma -= cuadrados[k - ancho];
        energia[k] = std::max(suma, 0.0) / double(ancho);
    }
    const auto tope = std::max_element(energia.begin() + std::ptrdiff_t(ancho), energia.end());
    const double pico = *tope;
    const std::span<const double> medidas(energia.data() + ancho, energia.size() - ancho);
    const double ruido = Mediana::enesimoNoNegativo(medidas, medidas.size() / 2);
    if (!(pico > 0) || pico < ruido * std::pow(10.0, kSobreElRuido / 10))
        return std::nullopt;
    // A jump is a burst: what stays near the top is a few milliseconds long at most.
    const double cerca = pico * std::pow(10.0, -kAnchoDeLaRafaga / 10);
    auto inicio = tope, fin = tope;
    while (inicio != energia.begin() && *(inicio - 1) >= cerca)
        --inicio;
    while (fin + 1 != energia.end() && *(fin + 1) >= cerca)
        ++fin;
    if (double(fin - inicio) > kRafagaMaxima * fs)
        return std::nullopt;
    // The average trails its samples: the jump lies about its width before the top.
    const auto donde = std::size_t(tope - energia.begin());
    return double(i0 + (donde > ancho ? donde - ancho : 0)) / fs;
}

std::optional<double> repeticion(const std::vector<float>& grabacion, double fs, double segundos)
{
    if (!(fs > 0) || !std::isfinite(fs) || !std::isfinite(segundos) || segundos < 0)
        return std::nullopt;
    const auto desde = std::size_t((segundos + kDespuesDelCorte) * fs);
    const auto n = std::max<std::size_t>(8, std::size_t(kCopia * fs));
    if (desde + n > grabacion.size())
        return std::nullopt;
    const float* despues = grabacion.data() + desde;
    // Silence repeats anything: only a stretch that holds a signal can be told a copy.
    if (std::all_of(despues, despues + n, [&](float x) { return x == despues[0]; }))
        return std::nullopt;
    const std::size_t mayor = std::min(desde, std::size_t(kRepeticionMaxima * fs));
    for (std::size_t l = 1; l <= mayor; ++l)
        if (std::equal(despues, despues + n, despues - l))
            return double(l) / fs;
    return std::nullopt;
}

} // namespace CorteEnLaGrabacion
