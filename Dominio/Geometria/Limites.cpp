/*
 * Measures an outline against the size limits, and coarsens a grid step until its cells fit a
 * budget.
 */
#include "Dominio/Geometria/Limites.h"

#include <algorithm>
#include <cmath>

namespace Geometria {

bool cabeEnUnaSala(const std::vector<Punto>& vertices)
{
    if (qsizetype(vertices.size()) > verticesMaximos)
        return false;
    if (vertices.empty())
        return true;
    double xmin = vertices.front().x, xmax = xmin, ymin = vertices.front().y, ymax = ymin;
    for (const Punto& v : vertices) {
        // Written as a negation so that NaN, which fails these comparisons, is refused too.
        if (!(std::abs(v.x) <= coordenadaMaxima && std::abs(v.y) <= coordenadaMaxima))
            return false;
        xmin = std::min(xmin, v.x);
        xmax = std::max(xmax, v.x);
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    return xmax - xmin <= extensionMaxima && ymax - ymin <= extensionMaxima;
}

double pasoLimitado(double largo, double ancho, double paso, qint64 celdas)
{
    if (!(largo > 0) || !(ancho > 0) || !std::isfinite(largo * ancho) || celdas < 1)
        return paso;
    // Cells along each side count their partial last one too.
    const auto cuantas = [&](double p) { return (std::floor(largo / p) + 1) * (std::floor(ancho / p) + 1); };
    // At this step the area alone fills the budget; partial cells come on top, so the loop widens
    // it. A 10 × 10 box with 100 cells starts at 1, counts 121, and settles at 1.05 with 100.
    double limitado = std::max(paso, std::sqrt(largo * ancho / double(celdas)));
    while (cuantas(limitado) > double(celdas))
        limitado *= 1.05;
    return limitado;
}

} // namespace Geometria
