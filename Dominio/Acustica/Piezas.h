#pragma once
// Treatment pieces sharing a wall: overlap with a required gap, the area of a panel's
// exposed edges, and the nearest free place for a piece that does not fit. Only panels
// and diffusers take part; bass traps and clouds are left alone.

#include "Dominio/Proyecto/Pieza.h"

#include <optional>
#include <vector>

namespace Acustica {

// Bottom edge above the floor: the elevation, else centred 1.2 m up but never below 0.
double alturaDeBase(const Pieza& pieza);

bool seEnciman(const Pieza& a, const Pieza& b, double hueco);
// m² of edges not hidden by a neighbour, the floor or the top of the wall.
double cantosExpuestos(const Pieza& pieza, const std::vector<Pieza>& entre, double altoDelMuro);
// The piece where it fits (unchanged when it already does), preferring a short move up;
// absent when no place is found.
std::optional<Pieza> acomodar(const Pieza& pieza, const std::vector<Pieza>& entre, double altoDelMuro,
                              double largoDelMuro, double hueco);

} // namespace Acustica
