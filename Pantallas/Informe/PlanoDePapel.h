#pragma once
// The floor plan of one room for printed pages: outline with its openings, treatment pieces,
// loudspeakers, listening point and dimension lines, fitted into whatever frame the page gives it.

#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QColor>
#include <QSizeF>

#include <vector>

class QPainter;

struct PlanoDePapel {
    Recinto recinto;
    std::vector<Pieza> piezas;  // those of a proposal; may be empty

    static constexpr double margen = 20;
    static inline const QColor colorDeTrampa{184, 114, 10};

    void dibujar(QPainter& pintor, QSizeF tamano) const;
};
