#pragma once
// Painted cards laid over the plan: the hint balloon and the facts of a treatment piece.

#include "Dominio/Proyecto/Pieza.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// One line of hint, in its ideal size; `acento` is the smaller accent variant.
struct Globo {
    QString texto;  // Spanish source text
    bool acento = false;

    QSizeF tamano() const;
    void dibujar(QPainter& p, QPointF centro) const;
};

// What a piece is, where it sits and what it does, shown while the pointer rests on it.
struct DetalleDePieza {
    Pieza pieza;
    QString cara;  // display name of its face
    bool reflexion = false;

    static constexpr double ancho = 240;
    QString titulo() const;
    QString subtitulo() const;
    // (label, value) rows, in order.
    std::vector<std::pair<QString, QString>> datos() const;
    QString nota() const;

    QSizeF tamano() const;
    void dibujar(QPainter& p, QPointF centro) const;
};
