#include "Senales.h"

#include <cmath>
#include <complex>
#include <algorithm>
#include <numbers>

namespace Senales {

std::vector<float> barrido(double f1, double f2, double duracion, double fs)
{
    const auto n = std::size_t(fs * duracion);
    const double r = std::log(f2 / f1);
    const std::size_t fundido = std::max<std::size_t>(std::size_t(0.05 * fs), 1);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / fs;
        double v = std::sin(2 * std::numbers::pi * f1 * duracion / r * (std::exp(t * r / duracion) - 1));
        if (i < fundido)
            v *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fundido));
        if (i > n - fundido)
            v *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(n - i) / double(fundido));
        s[i] = float(v);
    }
    return s;
}

std::vector<float> ruido(std::size_t n, std::uint64_t semilla)
{
    std::vector<float> x(n);
    std::uint64_t estado = semilla * 2862933555777941757ULL + 3037000493ULL;
    for (auto& v : x) {
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        v = float(double(estado >> 11) / 4503599627370496.0 - 1.0);
    }
    return x;
}

std::vector<float> decaimiento(double t, double duracion, double fs, std::uint64_t semilla, double fondo)
{
    std::vector<float> x = ruidoPeriodico(std::size_t(duracion * fs), fs, 20, 0.45 * fs, semilla);
    const std::vector<float> piso = ruido(x.size(), semilla + 1);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = float(x[i] * std::exp(-6.907755278982137 * (double(i) / fs) / t) + fondo * piso[i]);
    return x;
}

std::vector<float> ruidoPeriodico(std::size_t n, double fs, double desde, double hasta, std::uint64_t semilla)
{
    const auto periodo = std::size_t(fs / 50);
    std::vector<double> uno(periodo, 0.0);
    const std::vector<float> fases = ruido(1000, semilla);
    for (int k = int(std::ceil(desde / 50)); k * 50 < hasta && k < 1000; ++k)
        for (std::size_t i = 0; i < periodo; ++i)
            uno[i] += std::cos(2 * std::numbers::pi * (50.0 * k * double(i) / fs + fases[std::size_t(k)]));
    double pico = 0;
    for (double v : uno)
        pico = std::max(pico, std::fabs(v));
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = pico > 0 ? float(uno[i % periodo] / pico) : 0.0f;
    return x;
}

std::vector<double> convolucionDirecta(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<double> c(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            c[i + j] += double(a[i]) * double(b[j]);
    return c;
}

double gananciaDB(const std::vector<std::vector<double>>& secciones, double f, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * f / fs);
    std::complex<double> h = 1;
    for (const auto& s : secciones)
        h *= (s[0] + s[1] * z1 + s[2] * z1 * z1) / (1.0 + s[3] * z1 + s[4] * z1 * z1);
    return 20 * std::log10(std::abs(h));
}

std::size_t indiceDelMayor(const std::vector<float>& x)
{
    std::size_t p = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[p]))
            p = i;
    return p;
}

} // namespace Senales
