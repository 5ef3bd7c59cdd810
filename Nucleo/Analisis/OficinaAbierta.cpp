/*
 * Turns one impulse response into seven band speech levels. The peak is found once on the
 * unfiltered response, and the start of the direct sound follows from it for every band; each
 * octave-filtered copy then gives its own total and direct energy.
 */
#include "Nucleo/Analisis/OficinaAbierta.h"

#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>

namespace OficinaAbierta {

namespace {

bool positivo(double x)
{
    return std::isfinite(x) && x > 0;
}

std::optional<double> siFinito(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::vector<std::optional<double>> nivelDeHabla(const std::vector<float>& ir, double fs, double distancia)
{
    if (ir.empty() || !positivo(fs) || !positivo(distancia) || !DSP::esFinita(ir))
        return {};
    const std::size_t n = ir.size();
    std::size_t pico = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (std::fabs(ir[k]) > std::fabs(ir[pico]))
            pico = k;
    // Half a millisecond before the peak, 24 samples at 48000 Hz. Capping at n before the cast
    // keeps a huge rate within range.
    const auto antes = std::size_t(std::min(std::floor(0.0005 * fs), double(n)));
    const std::size_t inicio = pico > antes ? pico - antes : 0;

    std::vector<std::optional<double>> niveles;
    bool alguno = false;
    const auto bandas = DSP::octavas(ir, {STI::octavas.begin(), STI::octavas.end()}, fs);
    for (std::size_t b = 0; b < STI::octavas.size(); ++b) {
        const double fc = STI::octavas[b];
        const std::vector<float>& y = bandas[b];
        double total = 0, directa = 0;
        // One and a half periods of the band centre, but at least 2.5 ms: 12 ms at 125 Hz, 3 ms at
        // 500 Hz, 2.5 ms from 1000 Hz up.
        const double directaHasta = std::floor(fs * std::max(1.5 / fc, 0.0025));
        const std::size_t fin = std::min(pico + std::size_t(std::min(directaHasta, double(n))), y.size());
        for (std::size_t k = 0; k < y.size(); ++k) {
            const double e = double(y[k]) * double(y[k]);
            total += e;
            if (k >= inicio && k < fin)
                directa += e;
        }
        std::optional<double> nivel;
        // At 4 m with total twice the direct energy, the term is 10·log10(2/16), about −9 dB.
        if (inicio < fin && directa > 0 && total > 0)
            nivel = siFinito(hablaA1m[b] + 10 * std::log10(total / (distancia * distancia * directa)));
        alguno = alguno || nivel.has_value();
        niveles.push_back(nivel);
    }
    if (!alguno)
        return {};
    return niveles;
}

} // namespace OficinaAbierta
