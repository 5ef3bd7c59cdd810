#include "Nucleo/Analisis/SonidoDirecto.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace SonidoDirecto {

std::optional<double> fueraDeLaVentana(const std::vector<float>& desdeCero, double fs, double ventana)
{
    if (!(fs > 0) || !std::isfinite(fs) || !(ventana >= 0) || !std::isfinite(ventana))
        return std::nullopt;
    const auto borde = std::size_t(ventana * fs);
    if (borde >= desdeCero.size())
        return std::nullopt;
    double dentro = 0;
    for (std::size_t i = 0; i < borde; ++i)
        dentro = std::max(dentro, double(std::fabs(desdeCero[i])));
    double fuera = 0;
    std::size_t donde = borde;
    for (std::size_t i = borde; i < desdeCero.size(); ++i)
        if (const double v = std::fabs(desdeCero[i]); v > fuera) {
            fuera = v;
            donde = i;
        }
    if (!std::isfinite(dentro) || !std::isfinite(fuera) || !(fuera > 0))
        return std::nullopt;
    if (!(fuera > dentro * std::pow(10.0, kSobreLaVentana / 20)))
        return std::nullopt;
    return double(donde) / fs;
}

std::vector<float> alDirecto(const std::vector<float>& ir, double fs)
{
    if (ir.empty())
        return {};
    const double ventana = std::isfinite(fs) && fs > 0 ? std::floor(fs) : 0;
    const size_t mira = size_t(std::min(double(ir.size()), ventana));
    size_t pico = 0;
    float mayor = -1;
    for (size_t i = 0; i < mira; ++i) {
        const float a = std::abs(ir[i]);
        if (a > mayor) {
            mayor = a;
            pico = i;
        }
    }
    const long adelanto = long(std::floor(0.002 * ventana));
    const size_t inicio = size_t(std::clamp(long(pico) - adelanto, 0L, long(ir.size())));
    return std::vector<float>(ir.begin() + long(inicio), ir.end());
}

} // namespace SonidoDirecto
