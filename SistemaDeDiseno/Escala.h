#pragma once
// The "1 m" scale bar of the plan: a bar one metre long, capped at 90 points, and its label.

#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

struct Escala {
    double pxPorMetro = 0;  // the scale of the transform in force

    static constexpr double tope = 90;
    static constexpr double altoDeBarra = 7;
    static constexpr double separacion = 8;

    double anchoDeBarra() const;
    QString rotulo() const;
    QSizeF tamano() const;
    // Draws the row with its top-left corner at `esquina`.
    void dibujar(QPainter& pintor, QPointF esquina) const;
};
