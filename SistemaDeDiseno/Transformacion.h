#pragma once
// Plan metres to canvas points: one uniform scale and an offset, no rotation, no
// mirroring. Plan y grows downward like canvas y. Screen plans, paper plans and room
// thumbnails all fit a room the same way.

#include <QPointF>
#include <QSizeF>

#include <vector>

struct Transformacion {
    double escala = 1;  // points per metre
    QPointF origen;     // canvas position of the plan point (0, 0)

    Transformacion() = default;
    Transformacion(double escala, QPointF origen) : escala(escala), origen(origen) {}
    // Fits the bounding box of the floor vertices (widened to at least 1 m per axis)
    // into a canvas, centred, leaving `margen` points around it; a margin above 20 pt
    // moves the drawing 8 pt down. The scale is at least 1 point per metre.
    Transformacion(const std::vector<QPointF>& vertices, QSizeF lienzo, double margen);

    QPointF enPantalla(QPointF plano) const { return origen + escala * plano; }
    QPointF enPlano(QPointF pantalla) const { return (pantalla - origen) / escala; }

    bool operator==(const Transformacion&) const = default;
};
