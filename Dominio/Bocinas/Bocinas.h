#pragma once
// Which loudspeakers play in a measurement and how long a position takes, and each
// channel letter's ideal angle around the listener.

#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/SistemaDeBocinas.h"

#include <optional>
#include <vector>

namespace Bocinas {

// Degrees from the front, positive to the listener's right.
struct Angulo {
    double ideal = 0;
    double desde = 0;
    double hasta = 0;
    bool operator==(const Angulo&) const = default;
};

// Absent for the subwoofer; the side surrounds move forward in a 7.1 layout.
std::optional<Angulo> angulo(Bocina::Letra letra, SistemaDeBocinas en);

// The layout's letters with a loudspeaker placed in the active room, in playing order;
// A, B when none is placed.
std::vector<Bocina::Letra> bocinasQueSuenan(const Proyecto& proyecto);
// Seconds to measure one position: each letter's sweep (4 s for the subwoofer) plus 2.5 s.
double segundosPorPosicion(const Proyecto& proyecto, double barrido);
// The first loudspeaker of the active room with that letter.
std::optional<Bocina> bocina(const Proyecto& proyecto, Bocina::Letra letra);

} // namespace Bocinas
