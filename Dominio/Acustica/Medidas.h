#pragma once
// Measures of a room: floor area, volume, the walls as plan segments with the face that
// covers each, face areas, and the plane helpers shared by the position rules, the plan
// and the loudspeaker placement. Lengths in metres.

#include "Dominio/Proyecto/Cara.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <vector>

namespace Acustica {

// One wall: the face that covers edge k of the outline and the edge's ends.
struct Muro {
    Cara cara;
    Punto desde;
    Punto hasta;
    bool operator==(const Muro&) const = default;
};

double areaEnPlanta(const std::vector<Punto>& vertices);
double volumen(const Recinto& recinto);
// The k-th wall face covers edge k (vertex k to k + 1, wrapping), while both exist.
std::vector<Muro> muros(const Recinto& recinto);
double areaBruta(const Cara& cara, const Recinto& en);
// Gross area less the openings on the face, never below 0.
double areaNeta(const Cara& cara, const Recinto& en);
// Every face's gross area; floor and ceiling each count the floor area.
double superficieTotal(const Recinto& recinto);
// Even-odd rule; points exactly on an edge fall where the arithmetic puts them.
bool adentro(const Punto& p, const std::vector<Punto>& poligono);
double distanciaASegmento(const Punto& p, const Punto& a, const Punto& b);
// To the nearest edge of the outline, walls or not; +inf without vertices.
double distanciaAMuros(const Punto& p, const Recinto& en);

double largoDe(const Muro& muro);

} // namespace Acustica
