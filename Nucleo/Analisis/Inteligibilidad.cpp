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

// Σ e[k]·e^(iωk) for every modulation frequency at once. Within a block short
// enough that the phase turns by at most 0.1 rad either side of the block's centre
// c (64 samples at 48 kHz), e^(iω(k − c)) is its Taylor series to the 8th power,
// so a block needs only the moments Σ e[k]·u^p, shared by the fourteen frequencies.
// The error stays below 1e-15 of the block's energy, far finer than the indices
// need, at a fraction of the cost of fourteen sines and cosines per sample.
std::array<std::complex<double>, modulaciones.size()> sumasModuladas(const std::vector<double>& e, double fs)
{
    const std::size_t bloque = std::size_t(std::clamp(std::trunc(0.0025 * fs), 1.0, 64.0));
    constexpr int orden = 9;
    const double mitad = double(bloque - 1) / 2.0;
    std::array<std::complex<double>, modulaciones.size()> sumas{};
    std::array<double, modulaciones.size()> omega{};
    for (std::size_t f = 0; f < omega.size(); ++f)
        omega[f] = 2 * std::numbers::pi * modulaciones[f] / fs;

    for (std::size_t inicio = 0; inicio < e.size(); inicio += bloque) {
        const std::size_t fin = std::min(inicio + bloque, e.size());
        std::array<double, orden> momentos{};
        for (std::size_t k = inicio; k < fin; ++k) {
            const double u = mitad > 0 ? (double(k - inicio) - mitad) / mitad : 0.0;
            double termino = e[k];
            for (int p = 0; p < orden; ++p) {
                momentos[std::size_t(p)] += termino;
                termino *= u;
            }
        }
        const double centro = double(inicio) + mitad;
        for (std::size_t f = 0; f < omega.size(); ++f) {
            const std::complex<double> paso(0, omega[f] * mitad);
            std::complex<double> potencia = 1, suma = 0;
            double factorial = 1;
            for (int p = 0; p < orden; ++p) {
                if (p > 0) {
                    potencia *= paso;
                    factorial *= p;
                }
                suma += potencia / factorial * momentos[std::size_t(p)];
            }
            sumas[f] += std::polar(1.0, omega[f] * centro) * suma;
        }
    }
    return sumas;
}

} // namespace

std::optional<double> mtiDeBanda(const std::vector<float>& banda, double fs, double factor)
{
    if (!(std::isfinite(fs) && fs > 0) || banda.empty() || std::isnan(factor))
        return std::nullopt;
    std::vector<double> e(banda.size());
    double total = 0;
    for (std::size_t k = 0; k < banda.size(); ++k) {
        e[k] = double(banda[k]) * double(banda[k]);
        total += e[k];
    }
    if (!(total > 0) || !std::isfinite(total))
        return std::nullopt;
    const auto sumas = sumasModuladas(e, fs);
    double suma = 0;
    for (const auto& s : sumas)
        suma += indiceDeTransmision(factor * std::abs(s) / total);
    return suma / double(sumas.size());
}

std::optional<Resultado> desdeIR(const std::vector<float>& ir, double fs, const std::vector<double>& relacionSenalRuido)
{
    if (ir.empty() || !(std::isfinite(fs) && fs > 0) || !DSP::esFinita(ir))
        return std::nullopt;
    Resultado r;
    bool alguna = false;
    for (std::size_t b = 0; b < octavas.size(); ++b) {
        const double factor = b < relacionSenalRuido.size() ? factorDeRuido(relacionSenalRuido[b]) : 1.0;
        const auto m = mtiDeBanda(DSP::octava(ir, octavas[b], fs), fs, factor);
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
