/*
 * Finds where the direct sound lies in an impulse response, in two independent ways: one reports
 * an arrival that stands out past an expected window, the other cuts a response just before its
 * peak.
 */
#include "Nucleo/Analisis/SonidoDirecto.h"

#include "Nucleo/DSP/MayorMagnitud.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace SonidoDirecto {

std::optional<double> fueraDeLaVentana(const std::vector<float>& desdeCero, double fs, double ventana)
{
    if (!(fs > 0) || !std::isfinite(fs) || !(ventana >= 0) || !std::isfinite(ventana))
        return std::nullopt;
    const auto borde = std::size_t(ventana * fs);
    if (borde >= desdeCero.size())
        return std::nullopt;
    const std::span<const float> todas(desdeCero);
    const double dentro = DSP::mayorMagnitud(todas.first(borde)).magnitud;
    const DSP::Mayor despues = DSP::mayorMagnitud(todas.subspan(borde));
    const double fuera = despues.magnitud;
    const std::size_t donde = borde + despues.indice;
    if (!std::isfinite(dentro) || !std::isfinite(fuera) || !(fuera > 0))
        return std::nullopt;
    // 20 dB is a tenfold magnitude: 0.05 inside needs more than 0.5 outside. After pure silence,
    // any positive peak passes.
    if (!(fuera > dentro * std::pow(10.0, kSobreLaVentana / 20)))
        return std::nullopt;
    return double(donde) / fs;
}

std::vector<float> alDirecto(const std::vector<float>& ir, double fs)
{
    if (ir.empty())
        return {};
    // An unusable rate gives a window of 0, so nothing is searched and the whole response comes
    // back.
    const double ventana = std::isfinite(fs) && fs > 0 ? std::floor(fs) : 0;
    const size_t mira = size_t(std::min(double(ir.size()), ventana));
    size_t pico = 0;
    // Starting below zero lets the first sample win even in silence.
    float mayor = -1;
    for (size_t i = 0; i < mira; ++i) {
        const float a = std::abs(ir[i]);
        if (a > mayor) {
            mayor = a;
            pico = i;
        }
    }
    // At 48000 Hz the lead is 96 samples; a peak earlier than that starts the cut at 0.
    const long adelanto = long(std::floor(0.002 * ventana));
    const size_t inicio = size_t(std::clamp(long(pico) - adelanto, 0L, long(ir.size())));
    return std::vector<float>(ir.begin() + long(inicio), ir.end());
}

} // namespace SonidoDirecto
