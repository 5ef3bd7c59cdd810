/*
 * Works out the uniform scale and offset that fit a floor outline into a canvas. The room
 * constructor copies its vertices into QPointF values and delegates, so both share the same
 * fitting.
 */
#include "SistemaDeDiseno/Transformacion.h"

#include "Dominio/Proyecto/Recinto.h"

#include <algorithm>
#include <cmath>
#include <limits>

Transformacion::Transformacion(const std::vector<QPointF>& vertices, QSizeF lienzo, double margen)
{
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
    double minY = minX, maxY = -minX;
    for (const QPointF& v : vertices) {
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()))
            continue;
        minX = std::min(minX, v.x());
        maxX = std::max(maxX, v.x());
        minY = std::min(minY, v.y());
        maxY = std::max(maxY, v.y());
    }
    // Still infinite when no vertex was finite: the box becomes a point at the origin.
    if (!std::isfinite(minX)) {
        minX = maxX = minY = maxY = 0;
    }
    const double lx = maxX - minX > 1 ? maxX - minX : 1;
    const double ly = maxY - minY > 1 ? maxY - minY : 1;
    const double ancho = std::isfinite(lienzo.width()) ? lienzo.width() : 0;
    const double alto = std::isfinite(lienzo.height()) ? lienzo.height() : 0;
    const double m = std::isfinite(margen) ? margen : 0;

    // The tighter axis decides: a 5 × 4 m room on 200 × 100 with margin 10 gives min(36, 20) = 20.
    const double cabe = std::min((ancho - 2 * m) / lx, (alto - 2 * m) / ly);
    escala = std::isfinite(cabe) && cabe > 1 ? cabe : 1;
    // Subtracting escala * minX brings the box's left edge to the centred position: in that
    // example, with minX 1, x is 50 - 20 = 30.
    origen = QPointF((ancho - lx * escala) / 2 - escala * minX,
                     (alto - ly * escala) / 2 - escala * minY + (m > 20 ? 8 : 0));
}

namespace {

std::vector<QPointF> puntos(const Recinto& recinto)
{
    std::vector<QPointF> resultado;
    resultado.reserve(recinto.vertices.size());
    for (const Punto& v : recinto.vertices)
        resultado.emplace_back(v.x, v.y);
    return resultado;
}

} // namespace

Transformacion::Transformacion(const Recinto& recinto, QSizeF lienzo, double margen)
    : Transformacion(puntos(recinto), lienzo, margen)
{
}
