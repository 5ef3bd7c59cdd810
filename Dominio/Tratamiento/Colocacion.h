#pragma once
// Where a dropped or dragged treatment piece really goes: traps to the nearest corner,
// clouds to the pointed spot, wall pieces to the nearest wall (optionally centred on its
// first-reflection point) fitted among the other pieces; and the mirror image of a piece.

#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <optional>
#include <vector>

namespace Tratamiento {

struct Imanes {
    bool rejilla = true;     // snap to the 0.1 m grid
    bool reflexion = true;   // centre wall pieces on the first-reflection point when near it
    double hueco = 0.05;     // gap kept between neighbouring pieces, m
    bool operator==(const Imanes&) const = default;
};

inline constexpr double alcanceDeTrampa = 1.2;
inline constexpr double pasoDeRejilla = 0.1;
inline constexpr double alturaDelOido = 1.2;
inline constexpr double alcanceDeReflexion = 0.6;
inline constexpr double margenDelMuro = 0.05;
inline constexpr double toleranciaDeReflexion = 0.05;

// Absent when the room has fewer than three corners or the piece finds no place.
// `piezas` are the proposal's pieces; the piece's own identifier among them is ignored.
std::optional<Pieza> colocacion(const Pieza& pieza, const Punto& cerca, const Recinto& recinto,
                                const std::vector<Pieza>& piezas, const Imanes& imanes);

// The piece on the opposite wall of a rectangular room, with a new identifier.
std::optional<Pieza> simetrica(const Pieza& pieza, const Recinto& recinto);

// Where the first loudspeaker (in room order) that reflects off the face to the
// listening point strikes it.
std::optional<Punto> primeraReflexion(const QString& cara, const Recinto& recinto);

// A wall piece whose centre lies on its wall's first-reflection point.
bool enLaReflexion(const Pieza& pieza, const Recinto& recinto);

// The face's name in the interface's language, as it reads inside a sentence ("muro este",
// "east wall", "Ostwand"); the identifier when the room has no such face.
QString nombreDeCara(const QString& cara, const Recinto& recinto);

} // namespace Tratamiento
