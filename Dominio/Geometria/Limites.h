#pragma once
// What a real room has. Every computation over a room (areas, modes, grids, drawing) is
// sized by these bounds, the editor keeps a room within them, and a document that holds
// more is refused on opening: such sizes only come from a damaged or hostile file.

#include "Dominio/Proyecto/Punto.h"

#include <QtGlobal>

#include <vector>

namespace Geometria {

inline constexpr qsizetype verticesMaximos = 64;   // corners of one outline
inline constexpr double extensionMaxima = 200;     // metres from side to side, along x and along y
inline constexpr double alturaMaxima = 100;        // metres from floor to ceiling
// A crawl space is lower; no room is. (The blank room a project starts with has no
// outline and no height yet: 0.)
inline constexpr double alturaMinima = 1;
inline constexpr double coordenadaMaxima = 10000;  // metres from the plan's origin

// Cells of a grid laid over a room: where each cell costs much (drawn at every repaint,
// or a sum over the room's modes), and where each is a few distances (the search for
// microphone positions).
inline constexpr qint64 celdasMaximas = 40000;
inline constexpr qint64 celdasDeBusqueda = 1000000;

// Whether an outline stays within those bounds: few enough corners, finite coordinates
// near the origin, and an extent a room can have.
bool cabeEnUnaSala(const std::vector<Punto>& vertices);

// The step of a grid over a largo × ancho box: `paso`, made coarser where that would give
// more than `celdas` cells. `paso` when a side is not a finite positive length.
double pasoLimitado(double largo, double ancho, double paso, qint64 celdas);

} // namespace Geometria
