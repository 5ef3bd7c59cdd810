#pragma once
// What a graph's strip of modes can show of a room's modes list: a large hall has tens of
// thousands below 200 Hz, far more than a strip has columns, and pairs that coincide by
// the million.

#include "Dominio/Acustica/Modos.h"

namespace Acustica {

// The first pair (in list order) of a list sorted by frequency whose frequencies differ by
// less than 1 Hz, in one pass.
std::optional<std::pair<Modo, Modo>> primeraCoincidencia(const std::vector<Modo>& ordenados);

// What a strip of `columnas` columns on a logarithmic axis from `desde` to `hasta` Hz can
// show of a list sorted by frequency: every axial mode, and in each column the lowest
// tangential and the lowest oblique one. In frequency order; at most every axial mode
// plus two a column.
std::vector<Modo> rayasDeModos(const std::vector<Modo>& ordenados, double desde, double hasta, int columnas);

} // namespace Acustica
