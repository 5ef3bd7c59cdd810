#pragma once
// First-order reflections from one loudspeaker to the listening point by mirror images:
// one per wall that the path can really strike, the floor and the ceiling.

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <optional>
#include <vector>

namespace Acustica {

struct Reflexion {
    QString cara;
    QString nombre;
    double retrasoMS = 0;  // after the direct sound
    double nivelDB = 0;    // relative to the direct sound
    std::optional<Punto> punto;  // where it strikes a wall on the plan; absent for floor and ceiling
    bool operator==(const Reflexion&) const = default;
};

// Earliest first. A wall reflection is reported only when it strikes the wall segment
// itself and its path stays on the floor; the floor and the ceiling always reflect.
std::vector<Reflexion> reflexiones(const Bocina& de, const Punto& a, double alturaOido, const Recinto& en,
                                   const BuscarMaterial& catalogo = materialDelCatalogo);

// Whether the plan segment stays on the floor: it crosses no edge of the outline and its
// middle lies inside (or on the outline).
bool dentroDelContorno(const Punto& a, const Punto& b, const std::vector<Punto>& contorno);

} // namespace Acustica

size_t qHash(const Acustica::Reflexion& reflexion, size_t semilla = 0);
