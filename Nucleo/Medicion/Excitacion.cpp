/*
 * Builds what a take plays, exponential sweeps or repeated pink noise, and the inverse filters
 * with their spectra. construirExcitacion drives the rest: it picks noise or the main sweep, adds
 * the subwoofer sweep either way, and returns nothing if a signal comes out empty. Sweeps are
 * faded as they are computed, so each inverse is made from the faded samples and must be given the
 * same limits, duration and rate.
 */
#include "Nucleo/Medicion/Excitacion.h"

#include "Nucleo/DSP/DSP.h"

#include <cmath>
#include <numbers>

namespace Medicion {

namespace {

bool positivo(double v)
{
    return std::isfinite(v) && v > 0;
}

// A sample count that fits comfortably in memory and in an int.
constexpr double muestrasMaximas = 1 << 30;

} // namespace

int largoDelDesvanecido(double fs)
{
    // An unusable rate still gives 1, so the fade formulas never divide by zero. At 48000 Hz the
    // result is 2400 samples.
    if (!positivo(fs))
        return 1;
    const double f = std::floor(0.05 * fs);
    return f >= 1 ? int(std::min(f, muestrasMaximas)) : 1;
}

namespace {

// Both factors apply to a sample when the sweep is shorter than two fades.
double factorDeDesvanecido(double i, double n, double f)
{
    double g = 1;
    if (i < f)
        g *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / f);
    if (i > n - f)
        g *= 0.5 - 0.5 * std::cos(std::numbers::pi * (n - i) / f);
    return g;
}

} // namespace

void desvanecer(std::vector<float>& senal, double fs)
{
    const double f = largoDelDesvanecido(fs);
    const double n = double(senal.size());
    for (std::size_t k = 0; k < senal.size(); ++k)
        senal[k] = float(double(senal[k]) * factorDeDesvanecido(double(k), n, f));
}

std::vector<float> barridoExponencial(double f1, double f2, double duracion, double fs)
{
    if (!positivo(f1) || !positivo(f2) || !(f2 > f1) || !positivo(duracion) || !positivo(fs))
        return {};
    const double total = std::floor(fs * duracion);
    // Tested as a double, before the conversion to an integer and the allocation it sizes.
    if (!(total >= 1) || total > muestrasMaximas)
        return {};
    const std::size_t n = std::size_t(total);
    const double r = std::log(f2 / f1);
    // Scales the phase so that its derivative is 2π·f1·e^(t·r/duracion): the frequency starts at
    // f1 and tends to f2 as t nears duracion.
    const double a = 2 * std::numbers::pi * f1 * duracion / r;
    const double f = largoDelDesvanecido(fs);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / fs;
        s[i] = float(std::sin(a * (std::exp(t * r / duracion) - 1)) * factorDeDesvanecido(double(i), total, f));
    }
    return s;
}

std::vector<float> inversoDe(const std::vector<float>& barrido, double f1, double f2, double duracion, double fs)
{
    return DSP::inverso(barrido, f1, f2, duracion, fs);
}

std::vector<float> barridoPrincipal(double duracion, double fs)
{
    return barridoExponencial(20, 20000, duracion, fs);
}

double cuandoSuena(double hz, double duracion)
{
    // Solves 20·e^(t·r/duracion) = hz for t: in a 10 s sweep, 200 Hz sounds at 10·ln 10 / ln 1000
    // ≈ 3.33 s.
    return duracion * std::log(hz / 20) / std::log(20000.0 / 20);
}

std::vector<float> barridoDeSubwoofer(double fs)
{
    return barridoExponencial(20, 200, duracionDelSub, fs);
}

int periodosDeRuido(double duracion, double fs)
{
    if (!positivo(duracion) || !positivo(fs))
        return 3;
    // For 10 s at 48000 Hz, 480000 / 131072 ≈ 3.66 rounds to 4, so 5 periods are played; 4 s
    // rounds to 1 and is raised to 3.
    const double k = std::round(fs * duracion / double(1 << log2DelPeriodo));
    // Keeps the conversion to int within range.
    if (!(k < 1e6))
        return 3;
    return std::max(int(k) + 1, 3);
}

std::optional<Excitacion> construirExcitacion(bool ruidoRosa, double duracion, double fs)
{
    if (!positivo(duracion) || !positivo(fs))
        return std::nullopt;
    Excitacion e;
    if (ruidoRosa) {
        // The seed is fixed, and the duration only decides how often the period is repeated.
        e.periodo = DSP::ruidoRosa(log2DelPeriodo, fs, 7);
        if (e.periodo.empty())
            return std::nullopt;
        const int r = periodosDeRuido(duracion, fs);
        e.ruido.reserve(e.periodo.size() * std::size_t(r));
        for (int k = 0; k < r; ++k)
            e.ruido.insert(e.ruido.end(), e.periodo.begin(), e.periodo.end());
    } else {
        e.barrido = barridoPrincipal(duracion, fs);
        e.inversoDelBarrido = inversoDe(e.barrido, 20, 20000, duracion, fs);
        if (e.barrido.empty() || e.inversoDelBarrido.empty())
            return std::nullopt;
        e.espectroDelBarrido = DSP::espectroDelInverso(e.inversoDelBarrido, fs);
    }
    e.barridoSub = barridoDeSubwoofer(fs);
    e.inversoDelSub = inversoDe(e.barridoSub, 20, 200, duracionDelSub, fs);
    if (e.barridoSub.empty() || e.inversoDelSub.empty())
        return std::nullopt;
    e.espectroDelSub = DSP::espectroDelInverso(e.inversoDelSub, fs);
    return e;
}

} // namespace Medicion
