#pragma once
// A one-line legend of coloured marks and labels laid over the top of the plan.

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

struct Leyenda {
    enum class Marca { rombo, caja, circulo, linea, punteada, aroPunteado, anilloParcial, anilloCompleto, marcaRoja };
    struct Renglon {
        QString texto;  // Spanish source text
        QColor color;
        Marca marca = Marca::caja;
    };
    std::vector<Renglon> items;

    // Reflections, loudspeakers and the listening point (room summary, analysis).
    static Leyenda deResumen();
    // What the measurement plan's marks mean, while planning or once accepted.
    static Leyenda deMedicion(bool aceptado);

    QSizeF tamano() const;
    void dibujar(QPainter& p, QPointF esquina) const;
};
