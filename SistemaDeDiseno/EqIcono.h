#pragma once
// One icon drawn at a given side in the colour its caller picks.

#include "SistemaDeDiseno/Icono.h"

#include <QColor>
#include <QPointF>

class QPainter;

struct EqIcono {
    Icono icono;
    double lado = 24;  // points

    // Outline widths scale with the side: a 1.5 outline is 0.75 pt wide at side 12.
    void dibujar(QPainter& pintor, QPointF esquina, const QColor& color) const;
};
