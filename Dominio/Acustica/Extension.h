#pragma once
// How far a face reaches, for what is placed on it: a wall's length and the room's height;
// the floor's or the ceiling's longest side both ways. Lengths in metres.

#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <optional>

namespace Acustica {

struct Extension {
    double largo = 0;
    double alto = 0;
    bool operator==(const Extension&) const = default;
};

// None for a face the room lacks.
std::optional<Extension> extension(const Recinto& recinto, const QString& cara);

} // namespace Acustica
