#pragma once
// The floor where a microphone may stand, as the plan shows it: square cells whose centre
// breaks none of the position rules.

#include "Dominio/Acustica/Posiciones.h"

#include <vector>

namespace Acustica {

// The cells of the 0.1 m grid over the room's box, coarser for a room so large that it
// would hold more than Geometria::celdasMaximas cells.
struct ZonaPermitida {
    double lado = 0.1;           // of each cell, metres
    std::vector<Punto> centros;  // the cells whose centre breaks no rule
};
ZonaPermitida zonaPermitida(const Recinto& recinto, const ReglasDePosicion& reglas);

} // namespace Acustica
