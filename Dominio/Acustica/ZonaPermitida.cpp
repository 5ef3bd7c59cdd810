/*
 * Samples the room's bounding box with square cells and keeps the centres for which the point
 * check returns no broken rule.
 */
#include "Dominio/Acustica/ZonaPermitida.h"

#include "Dominio/Geometria/Limites.h"

#include <algorithm>

namespace Acustica {

ZonaPermitida zonaPermitida(const Recinto& recinto, const ReglasDePosicion& reglas)
{
    ZonaPermitida zona;
    if (recinto.vertices.empty())
        return zona;
    const auto [xmin, xmax] = std::minmax_element(recinto.vertices.begin(), recinto.vertices.end(),
                                                  [](const Punto& a, const Punto& b) { return a.x < b.x; });
    const auto [ymin, ymax] = std::minmax_element(recinto.vertices.begin(), recinto.vertices.end(),
                                                  [](const Punto& a, const Punto& b) { return a.y < b.y; });
    const double x0 = xmin->x, x1 = xmax->x, y0 = ymin->y, y1 = ymax->y;
    // The default side goes in as the wanted step and is replaced by the one actually used, so
    // readers must take the cell size from the result.
    zona.lado = Geometria::pasoLimitado(x1 - x0, y1 - y0, zona.lado, Geometria::celdasMaximas);
    const double medio = zona.lado / 2;
    // Starts half a cell in: from x0 = 0 with side 0.1 the centres are 0.05, 0.15 and so on.
    for (double x = x0 + medio; x < x1; x += zona.lado)
        for (double y = y0 + medio; y < y1; y += zona.lado)
            if (faltas(Punto{x, y}, recinto, reglas).empty())
                zona.centros.push_back(Punto{x, y});
    return zona;
}

} // namespace Acustica
