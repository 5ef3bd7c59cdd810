#include "Nucleo/Analisis/Inteligibilidad.h"

#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace STI {

double indiceDeTransmision(double m)
{
    if (std::isnan(m) || m <= 0)
        return 0;
    if (m >= 1)
        return 1;
    const double x = 10 * std::log10(m / (1 - m));
    if (x < -15)
        return 0;
    return (std::min(x, 15.0) + 15) / 30;
}

double factorDeRuido(double relacionSenalRuido)
{
    if (std::isnan(relacionSenalRuido))
        return 1;
    return 1 / (1 + std::pow(10.0, -relacionSenalRuido / 10));
}

namespace {

struct Sumas {
    std::array<std::complex<double>, modulaciones.size()> moduladas{};
    double total = 0;
};

using Dos = double __attribute__((vector_size(16)));

// Σ e[k]·e^(iωk) with e[k] = x[k]² for every modulation frequency at once. Within a
// block of 2.5 ms the phase turns by at most 0.1 rad either side of the block's
// centre c, so e^(iω(k − c)) is its Taylor series to the 7th power, and a block needs
// only the eight moments Σ e[k]·u^p (u = (k − c)/half the block), shared by the
// fourteen frequencies. The error stays below 1e-12 of the block's energy, far finer
// than the indices need, at a fraction of the cost of fourteen sines and cosines per
// sample.
Sumas sumasModuladas(const std::vector<float>& x, double fs)
{
    constexpr std::size_t orden = 8;
    const std::size_t bloque = std::size_t(std::clamp(std::trunc(0.0025 * fs), 1.0, 128.0));
    const double mitad = double(bloque - 1) / 2.0;

    // u^0 … u^7 of every position in a block, as four pairs.
    std::vector<Dos> potencias(4 * bloque);
    for (std::size_t j = 0; j < bloque; ++j) {
        const double u = mitad > 0 ? (double(j) - mitad) / mitad : 0.0;
        double termino = 1;
        for (std::size_t p = 0; p < orden; ++p) {
            potencias[4 * j + p / 2][p % 2] = termino;
            termino *= u;
        }
    }
    std::array<std::array<std::complex<double>, orden>, modulaciones.size()> taylor{};
    std::array<std::complex<double>, modulaciones.size()> fase{}, avance{};
    for (std::size_t f = 0; f < modulaciones.size(); ++f) {
        const double omega = 2 * std::numbers::pi * modulaciones[f] / fs;
        std::complex<double> termino = 1;
        for (std::size_t p = 0; p < orden; ++p) {
            taylor[f][p] = termino;
            termino *= std::complex<double>(0, omega * mitad) / double(p + 1);
        }
        fase[f] = std::polar(1.0, omega * mitad);
        avance[f] = std::polar(1.0, omega * double(bloque));
    }

    Sumas s;
    for (std::size_t inicio = 0; inicio < x.size(); inicio += bloque) {
        const std::size_t fin = std::min(inicio + bloque, x.size());
        Dos m0{}, m1{}, m2{}, m3{};
        for (std::size_t k = inicio; k < fin; ++k) {
            const double e = double(x[k]) * double(x[k]);
            const Dos* u = &potencias[4 * (k - inicio)];
            m0 += e * u[0];
            m1 += e * u[1];
            m2 += e * u[2];
            m3 += e * u[3];
        }
        const double momentos[orden] = {m0[0], m0[1], m1[0], m1[1], m2[0], m2[1], m3[0], m3[1]};
        s.total += momentos[0];
        for (std::size_t f = 0; f < modulaciones.size(); ++f) {
            std::complex<double> suma = 0;
            for (std::size_t p = 0; p < orden; ++p)
                suma += taylor[f][p] * momentos[p];
            s.moduladas[f] += fase[f] * suma;
            // The phase at the next block's centre; a million blocks drift by far less than 1e-9.
            fase[f] *= avance[f];
        }
    }
    return s;
}

} // namespace

std::optional<double> mtiDeBanda(const std::vector<float>& banda, double fs, double factor)
{
    if (!(std::isfinite(fs) && fs > 0) || banda.empty() || std::isnan(factor))
        return std::nullopt;
    // No separate pass for non-finite samples: the square of any finite float is finite in
    // double precision, so the total is finite exactly when every sample is.
    const Sumas s = sumasModuladas(banda, fs);
    if (!(s.total > 0) || !std::isfinite(s.total))
        return std::nullopt;
    double suma = 0;
    for (const auto& m : s.moduladas)
        suma += indiceDeTransmision(factor * std::abs(m) / s.total);
    return suma / double(s.moduladas.size());
}

std::optional<Resultado> desdeIR(const std::vector<float>& ir, double fs, const std::vector<double>& relacionSenalRuido)
{
    if (ir.empty() || !(std::isfinite(fs) && fs > 0) || !DSP::esFinita(ir))
        return std::nullopt;
    return desdeBandas(DSP::octavasEnTaller(ir, {octavas.begin(), octavas.end()}, fs), fs, relacionSenalRuido);
}

std::optional<Resultado> desdeBandas(std::span<const std::vector<float>> bandas, double fs,
                                     const std::vector<double>& relacionSenalRuido)
{
    if (bandas.size() != octavas.size() || !(std::isfinite(fs) && fs > 0))
        return std::nullopt;
    Resultado r;
    bool alguna = false;
    for (std::size_t b = 0; b < octavas.size(); ++b) {
        const double factor = b < relacionSenalRuido.size() ? factorDeRuido(relacionSenalRuido[b]) : 1.0;
        const auto m = mtiDeBanda(bandas[b], fs, factor);
        alguna = alguna || m.has_value();
        r.mti.push_back(m.value_or(0));
    }
    if (!alguna)
        return std::nullopt;
    r.sti = combinar(r.mti);
    return r;
}

double combinar(const std::vector<double>& mti)
{
    if (mti.size() != alfa.size())
        return 0;
    for (double m : mti)
        if (!std::isfinite(m))
            return 0;
    double sti = 0;
    for (std::size_t k = 0; k < alfa.size(); ++k)
        sti += alfa[k] * mti[k];
    for (std::size_t k = 0; k < beta.size(); ++k)
        sti -= beta[k] * std::sqrt(std::max(mti[k] * mti[k + 1], 0.0));
    return std::clamp(sti, 0.0, 1.0);
}

} // namespace STI
