#pragma once
// The three status-bar readings of an insulation job.

#include "Dominio/Aislamiento/FamiliaDeNormas.h"
#include "Dominio/Aislamiento/Lectura.h"

#include <optional>
#include <vector>

struct Proyecto;

namespace Aislamiento {

// Empty for the room-conditioning job. `distanciaDeDistraccion` is rD of the office result.
std::vector<Lectura> lecturasPro(const Proyecto& proyecto, FamiliaDeNormas familia,
                                 std::optional<double> distanciaDeDistraccion);

// rD of the project's office result, computed from its measured points; none without one.
std::optional<double> distanciaDeDistraccion(const Proyecto& proyecto);

} // namespace Aislamiento
