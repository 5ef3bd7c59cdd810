#pragma once
// The hover read-out of a chart: a dashed line at the x its chart answers and a label box
// beside it. The point read is the pointer while it is over the chart, else the
// screenshot pointer of QUILVANO_PUNTERO (fractions of the chart's size), else none.

#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

struct LecturaDeGrafica {
    double x = 0;
    QString texto;  // lines, each read as Markdown (bold with **)
};

// What a chart reads at a point of a view of a size.
using Leer = std::function<std::optional<LecturaDeGrafica>(QPointF, QSizeF)>;

namespace LecturaAlPasar {

// From the environment on every call; none unless exactly two numbers remain.
std::optional<QPointF> punteroDePrueba(QSizeF tamano);
// The parsing rule on its own, for a given value of the variable.
std::optional<QPointF> punteroDe(const QString& valor, QSizeF tamano);
// Top-left corner of the label box: right of the line when a 200-pt box fits there.
QPointF esquinaDeLaCaja(double x, double punteroY, QSizeF vista);
// Draws the line and the box for a read-out at `punto`.
void dibujar(QPainter& p, QSizeF vista, const LecturaDeGrafica& lectura, QPointF punto);
// Every pixel `dibujar` may touch for that read-out: what a moving read-out repaints.
QRegion area(QSizeF vista, const LecturaDeGrafica& lectura, QPointF punto);

} // namespace LecturaAlPasar
