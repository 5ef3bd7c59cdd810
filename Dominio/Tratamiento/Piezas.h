#pragma once
// Making, stretching and raising treatment pieces: the values behind the plan's piece
// gestures, kept apart from the proposal that stores them.

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Proyecto/Pieza.h"

#include <optional>
#include <vector>

namespace Tratamiento {

// The piece tools of the plan: a material piece (panel or cloud), a trap or a diffuser.
enum class HerramientaDePieza { pieza, trampa, difusor };

inline constexpr double anchoMinimo = 0.2;
inline constexpr double pasoDeEstirado = 0.05;

// The next piece the tool drops: new identifier, position 0, no centre, no elevation.
Pieza piezaNueva(HerramientaDePieza herramienta, const QString& materialDePieza, qint64 camaraMM,
                 const Acustica::BuscarMaterial& catalogo);

// Where a plan point falls along the wall: the distance from its start, kept in 0 … L
// and on the 0.05 m step. Absent for a wall of no length.
std::optional<double> alLargoDelMuro(const Punto& punto, const Acustica::Muro& muro);

// The piece with one end dragged to the point (`inicio`: the start end, the far end
// staying; else the far end). Never narrower than 0.2 m, and never over another piece
// of the same face: the dragged end stops at the first neighbour it meets. Absent when
// the wall has no length or no change fits.
std::optional<Pieza> estirar(const Pieza& pieza, bool inicio, const Punto& a, const Acustica::Muro& muro,
                             const std::vector<Pieza>& otras);

// The elevation a raise asks for, kept between the floor and the ceiling less the
// piece's height, to the centimetre. Absent when it would overlap another piece.
std::optional<double> elevacion(const Pieza& pieza, double pedida, double altoDelCuarto,
                                const std::vector<Pieza>& otras);

} // namespace Tratamiento
