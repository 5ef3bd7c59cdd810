#pragma once
// A legend of coloured marks and labels laid over the top of the plan, in as many rows as
// the width it is given asks for.

#include <QColor>
#include <QPointF>
#include <QRectF>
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

    // Each item's box, from the top-left corner of a band `ancho` wide: items fill a row
    // while they fit (one too wide for any row has its own), and each row is centred.
    std::vector<QRectF> lugares(double ancho) const;
    void dibujar(QPainter& p, QPointF esquina, double ancho) const;
};
