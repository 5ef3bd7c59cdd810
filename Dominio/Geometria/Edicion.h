#pragma once
// The rules that plan edits obey: when a floor outline is acceptable, moving corners and
// walls, splitting a wall and removing a corner (with the faces and openings that follow),
// keeping openings inside their walls, snapping a dropped opening to a wall, and placing a
// treatment piece on the walls after an edit. A refused edit leaves the room as it was.

#include "Dominio/Geometria/Limites.h"
#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace Geometria {

// Where a dropped opening lands on the nearest wall.
struct Imantada {
    QString cara;
    QString nombreDelMuro;
    double aLaEsquina = 0;
    double largoDelMuro = 0;
    Punto desde;
    Punto hasta;
    bool operator==(const Imantada&) const = default;
};

// Comfortable: three or more points, every edge at least 0.5 m, more than 1 m² and no
// crossing edges (a crossing outline makes every area after it wrong).
bool esValido(const std::vector<Punto>& puntos);
// Whether two edges of the closed outline that are not neighbours cross.
bool seCruza(const std::vector<Punto>& puntos);
// Acceptable after an edit: comfortable, or tolerated (edges of at least 0.025 m, more
// than 0.05 m²); never with crossing edges. `antes` plays no part.
bool esValido(const std::vector<Punto>& puntos, const std::vector<Punto>& antes);

// Whether an opening of this width can sit on a wall of this length: narrowed to no less
// than 0.3 m (or its own width when narrower), it keeps 0.05 m from both ends.
bool cabeAbertura(double ancho, double largoDelMuro);
// Openings whose wall is too short to hold them (they are left as they are).
std::vector<QUuid> aberturasQueNoCaben(const Recinto& recinto);
// Every opening that fits narrowed and slid into its wall.
Recinto ajustarAberturas(Recinto recinto);

// Rectangles and L rooms keep their corners square. Unchanged when refused.
Recinto moverVertice(const Recinto& recinto, qint64 indice, const Punto& a);
// Moves wall `indice` parallel to itself; positive towards its right-hand normal
// (direction turned from +x towards +y). Unchanged when refused.
Recinto moverMuro(const Recinto& recinto, qint64 indice, double desplazamiento);
// Splits a wall at the point's projection (kept 0.05 m from its ends) with a new face.
std::optional<Recinto> insertarVertice(const Recinto& recinto, qint64 enMuro, const Punto& en);
// Removes a corner, merging its two walls under the earlier one's face.
std::optional<Recinto> quitarVertice(const Recinto& recinto, qint64 indice);

std::optional<Imantada> imantarAbertura(const Punto& punto, double ancho, const Recinto& en,
                                        std::optional<double> paso = std::nullopt);
// The piece on the nearest wall of the edited room, keeping its centre where it was.
Pieza reubicar(const Pieza& pieza, const Recinto& de, const Recinto& a);

// The heights a room's ceiling may be set to, floor to ceiling in metres.
inline constexpr double altoMinimo = 2.0;
inline constexpr double altoMaximo = 20.0;
// Every height the editor sets, the reader opens again.
static_assert(altoMinimo >= alturaMinima && altoMaximo <= alturaMaxima);
bool altoAdmitido(double alto);
// The room with its ceiling at `alto`, and what hangs from the walls kept under it: an
// opening whose top would pass the ceiling comes down by its sill first and is only
// shortened when it is taller than the room; a loudspeaker comes down to the ceiling.
// Nothing else moves.
Recinto conAlto(Recinto recinto, double alto);
// A wall piece of the room kept under its ceiling the same way: lowered, then shortened
// only when it is taller than the wall. Pieces on the floor, the ceiling or another
// room's faces are returned as they are.
Pieza bajoElTecho(Pieza pieza, const Recinto& recinto);

// Clockwise as drawn (y down): the outline unchanged or reversed.
std::vector<Punto> enSentidoDelReloj(std::vector<Punto> puntos);
// Angle at b, degrees; 90 when a or c coincides with b.
double angulo(const Punto& a, const Punto& b, const Punto& c);

} // namespace Geometria
