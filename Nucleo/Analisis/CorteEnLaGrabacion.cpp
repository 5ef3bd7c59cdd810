#include "Nucleo/Analisis/CorteEnLaGrabacion.h"

#include "Nucleo/Analisis/Mediana.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

namespace CorteEnLaGrabacion {

namespace {

constexpr double kDespuesDelCorte = 0.002;  // past the jump and the filter's ringing
constexpr double kCopia = 0.005;           // seconds that must repeat, sample for sample
constexpr double kRepeticionMaxima = 1.0;  // seconds back a copy is looked for
constexpr double kAnchoDeLaRafaga = 10;    // dB under the burst's top that still belong to it

// One second-order section's coefficients, run in direct form I in doubles:
// y = b0·x + b1·x[−1] + b2·x[−2] − a1·y[−1] − a2·y[−2], added in that order.
struct Seccion {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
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

// The four sections side by side, one to a lane (in 4 / L vectors of L lanes), skewed by
// two samples: at each step section k filters sample t − 2k, whose input section k − 1
// handed on two steps before. Within a step the four are independent, and a sample's way
// through one section spans two steps, so each step waits only on the sections' own
// recursions, where one sample after another waited on its way through all four. Each
// section still sees its samples in order with the arithmetic above, operation for
// operation, so the outputs are those of the four run one after another. Before its first
// sample a section takes the zeros a resting section hands on, which leave it at rest.
template <int L>
struct Escalonada {
    static constexpr int P = 4 / L;
    using V = DSP::Carriles::Dobles<L>;
    V b0[P], b1[P], b2[P], a1[P], a2[P];
    V x1[P]{}, x2[P]{}, y1[P]{}, y2[P]{};
    V antes[P]{}, ahora[P]{};  // the outputs of the step before last, and of the last

    explicit Escalonada(const std::array<Seccion, 4>& s)
    {
        for (int p = 0; p < P; ++p)
            for (int l = 0; l < L; ++l) {
                const Seccion& q = s[std::size_t(p * L + l)];
                b0[p][l] = q.b0;
                b1[p][l] = q.b1;
                b2[p][l] = q.b2;
                a1[p][l] = q.a1;
                a2[p][l] = q.a2;
            }
    }

    // One step, `x` into the first section: the last section's output.
    [[gnu::always_inline]] double paso(double x)
    {
        V entrada[P];
        if constexpr (L == 4) {
            const V v = {x, x, x, x};
            entrada[0] = __builtin_shufflevector(v, antes[0], 0, 4, 5, 6);
        } else {
            const V v = {x, x};
            entrada[0] = __builtin_shufflevector(v, antes[0], 0, 2);
            entrada[1] = __builtin_shufflevector(antes[0], antes[1], 1, 2);
        }
#pragma GCC unroll 2
        for (int p = 0; p < P; ++p) {
            const V y = b0[p] * entrada[p] + b1[p] * x1[p] + b2[p] * x2[p] - a1[p] * y1[p] - a2[p] * y2[p];
            x2[p] = x1[p];
            x1[p] = entrada[p];
            y2[p] = y1[p];
            y1[p] = y;
            antes[p] = ahora[p];
            ahora[p] = y;
        }
        return ahora[P - 1][L - 1];
    }
};

// The high-passed samples x[0 … n) handed to `salida(j, y)` in order.
template <int L, class Salida>
[[gnu::always_inline]] inline void pasarAltos(const std::array<Seccion, 4>& filtro, const float* x, std::size_t n,
                                              Salida&& salida)
{
    Escalonada<L> e(filtro);
    constexpr std::size_t retraso = 6;  // steps until a sample is out of the fourth section
    std::size_t t = 0;
    for (; t < retraso; ++t)
        e.paso(t < n ? double(x[t]) : 0);
    for (; t < n; ++t)
        salida(t - retraso, e.paso(double(x[t])));
    for (; t < n + retraso; ++t)
        salida(t - retraso, e.paso(0));
}

// The high-passed x[0 … n) from sample `desde` on: each one's square, and their moving
// average over `ancho` samples as a running sum, never taken below zero.
template <int L>
[[gnu::always_inline]] inline void filtrarYPromediarEn(const std::array<Seccion, 4>& filtro, const float* x,
                                                       std::size_t n, std::size_t desde, std::size_t ancho,
                                                       double* cuadrados, double* energia)
{
    double suma = 0;
    pasarAltos<L>(filtro, x, n, [&](std::size_t j, double y) __attribute__((always_inline)) {
        if (j < desde)
            return;
        const std::size_t k = j - desde;
        cuadrados[k] = y * y;
        suma += cuadrados[k];
        if (k >= ancho)
            suma -= cuadrados[k - ancho];
        energia[k] = std::max(suma, 0.0) / double(ancho);
    });
}

__attribute__((target("avx2"), optimize("fp-contract=off"))) void
filtrarYPromediar4(const std::array<Seccion, 4>& filtro, const float* x, std::size_t n, std::size_t desde,
                   std::size_t ancho, double* cuadrados, double* energia)
{
    filtrarYPromediarEn<4>(filtro, x, n, desde, ancho, cuadrados, energia);
}

__attribute__((optimize("fp-contract=off"))) void filtrarYPromediar2(const std::array<Seccion, 4>& filtro,
                                                                     const float* x, std::size_t n,
                                                                     std::size_t desde, std::size_t ancho,
                                                                     double* cuadrados, double* energia)
{
    filtrarYPromediarEn<2>(filtro, x, n, desde, ancho, cuadrados, energia);
}

// Four sections fill four lanes: wider vectors would leave lanes idle.
void filtrarYPromediar(const std::array<Seccion, 4>& filtro, const float* x, std::size_t n, std::size_t desde,
                       std::size_t ancho, double* cuadrados, double* energia)
{
    if (DSP::Carriles::anchura() >= 4)
        filtrarYPromediar4(filtro, x, n, desde, ancho, cuadrados, energia);
    else
        filtrarYPromediar2(filtro, x, n, desde, ancho, cuadrados, energia);
}

} // namespace

std::span<const double> energiaSobreElBarrido(const std::vector<float>& grabacion, double fs, std::size_t desde,
                                              std::size_t hasta)
{
    // The lists are this thread's, kept from take to take: a take's low sweep lasts seconds.
    thread_local std::vector<double> cuadrados, energia;
    hasta = std::min(hasta, grabacion.size());
    if (!(fs > 0) || !std::isfinite(fs) || !(kMuyArriba < 0.45 * fs) || hasta <= desde)
        return {};
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    const std::size_t arranque = std::min(desde, std::size_t(kArranque * fs));
    const float* const x = grabacion.data() + (desde - arranque);
    const std::size_t n = hasta - (desde - arranque);
    if (!DSP::esFinita({x, n}))
        return {};
    cuadrados.resize(hasta - desde);
    energia.resize(hasta - desde);
    filtrarYPromediar(pasaAltos(kMuyArriba, fs), x, n, arranque, ancho, cuadrados.data(), energia.data());
    return energia;
}

std::optional<double> corte(const std::vector<float>& grabacion, double fs, double desde, double hasta)
{
    if (!(fs > 0) || !std::isfinite(fs) || !(kMuyArriba < 0.45 * fs) || !std::isfinite(desde) || !std::isfinite(hasta))
        return std::nullopt;
    const auto aIndice = [&](double s) { return std::size_t(std::clamp(s, 0.0, double(grabacion.size()) / fs) * fs); };
    const std::size_t i0 = aIndice(desde), i1 = aIndice(hasta);
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    if (i1 < i0 + 20 * ancho)
        return std::nullopt;
    const std::span<const double> energia = energiaSobreElBarrido(grabacion, fs, i0, i1);
    if (energia.empty())
        return std::nullopt;
    const auto tope = std::max_element(energia.begin() + std::ptrdiff_t(ancho), energia.end());
    const double pico = *tope;
    // The noise is the median of the energies: no jump when the top stands less than
    // `kSobreElRuido` over it.
    const std::span<const double> medidas(energia.data() + ancho, energia.size() - ancho);
    const double sobreElRuido = std::pow(10.0, kSobreElRuido / 10);
    const bool tapado =
        Mediana::enesimoPasa(medidas, medidas.size() / 2, [&](double ruido) { return pico < ruido * sobreElRuido; });
    if (!(pico > 0) || tapado)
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
