#pragma once
// The plan's 0.1 m grid: lengths and coordinates snap to its nearest line, halves away
// from zero.

#include "Dominio/Proyecto/Punto.h"

#include <cmath>

namespace Geometria {

inline constexpr double pasoDeRejilla = 0.1;

inline double aLaRejilla(double v)
{
    return std::round(v / pasoDeRejilla) * pasoDeRejilla;
}

inline Punto aLaRejilla(const Punto& p)
{
    return Punto{aLaRejilla(p.x), aLaRejilla(p.y)};
}

} // namespace Geometria
