#pragma once
// Plan metres to canvas points: one uniform scale and an offset, no rotation, no
// mirroring. Plan y grows downward like canvas y. Screen plans, paper plans and room
// thumbnails all fit a room the same way.

#include "Dominio/Proyecto/Punto.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

struct Recinto;

struct Transformacion {
    double escala = 1;  // points per metre
    QPointF origen;     // canvas position of the plan point (0, 0)

    Transformacion() = default;
    Transformacion(double escala, QPointF origen) : escala(escala), origen(origen) {}
    // Fits the bounding box of the floor vertices (widened to at least 1 m per axis)
    // into a canvas, centred, leaving `margen` points around it; a margin above 20 pt
    // moves the drawing 8 pt down. The scale is at least 1 point per metre.
    Transformacion(const std::vector<QPointF>& vertices, QSizeF lienzo, double margen);
    Transformacion(const Recinto& recinto, QSizeF lienzo, double margen);

    QPointF enPantalla(QPointF plano) const { return origen + escala * plano; }
    QPointF enPantalla(const Punto& plano) const { return enPantalla(QPointF(plano.x, plano.y)); }
    Punto enPlano(QPointF pantalla) const
    {
        const QPointF p = (pantalla - origen) / escala;
        return {p.x(), p.y()};
    }

    bool operator==(const Transformacion&) const = default;
};
