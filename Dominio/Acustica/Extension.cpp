/*
 * Looks a face up first among the walls that have an edge, then among the other faces.
 */
#include "Dominio/Acustica/Extension.h"

#include "Dominio/Acustica/Medidas.h"

#include <algorithm>

namespace Acustica {

std::optional<Extension> extension(const Recinto& recinto, const QString& cara)
{
    for (const Muro& muro : muros(recinto))
        if (muro.cara.id == cara)
            return Extension{largoDe(muro), recinto.alto};
    // Walls are excluded here, so a wall face without an edge of its own gives none.
    for (const Cara& c : recinto.caras)
        if (c.id == cara && c.tipo != Cara::Tipo::muro) {
            const double lado = std::max(recinto.largo(), recinto.ancho());
            return Extension{lado, lado};
        }
    return std::nullopt;
}

} // namespace Acustica
