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

} // namespace SonidoDirecto
