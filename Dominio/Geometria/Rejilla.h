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

// A length or coordinate rounded to the centimetre, as the plan shows and stores it.
inline double alCentimetro(double v)
{
    return std::round(v * 100) / 100;
}

inline Punto aLaRejilla(const Punto& p)
{
    return Punto{aLaRejilla(p.x), aLaRejilla(p.y)};
}

} // namespace Geometria
