#pragma once
// The verification act's chart: reverberation per octave band before the treatment,
// the promise with its tolerance band, and the measurement after installation, the bands
// below the Schroeder limit shaded, and a read-out of the band under the pointer. It
// takes plain values; a list is drawn only when it holds one value per octave band.

#include "Dominio/Catalogo/Objetivo.h"
#include "Pantallas/Graficas/LecturaDeGrafica.h"

#include <QRectF>

#include <vector>

class LienzoDeGrafica;
class QWidget;

struct GraficaVerificacion {
    std::vector<double> antes;      // s; NaN where a band has no value
    std::vector<double> despues;    // s; NaN where a band has no value
    std::vector<double> prometido;  // s
    Objetivo objetivo;              // only its tolerance is used
    double schroeder = 0;           // Hz; 0 when no limit applies
    bool schroederEstimado = false; // the drawn room's estimate, no stored set giving it
    bool schroederDeOtroBarrido = false;  // lent by another set than the one in analysis

    static QRectF marco(QSizeF tamano);
    // The top of the value scale: 1.1 with no finite value, else 1.1 × the largest
    // finite value of the three lists, but at least 1.
    double tope() const;
    // Grid values: 0.5, 1.0, … strictly below the top.
    std::vector<double> rejilla() const;
    // The shading's label: the limit and whether it was measured or estimated, as every
    // other place that shows it says.
    QString rotuloDeSchroeder() const;
    // Right edge of the Schroeder shading; none when the limit is not above 63 Hz.
    std::optional<double> finDeLaSombra(const QRectF& marco) const;
    // Pieces of a polyline: a missing value breaks the line.
    std::vector<std::vector<QPointF>> tramos(const std::vector<double>& valores, const QRectF& marco) const;
    // The band read at a pointer x; none further than 10 pt outside the plot.
    static std::optional<int> bandaEn(double x, const QRectF& marco);
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;

    void pintar(QPainter& p, QSizeF tamano) const;

    // The canvas widget with the hover read-out; it reads the values from `valores`
    // on every paint.
    static LienzoDeGrafica* crear(std::function<GraficaVerificacion()> valores, QWidget* padre = nullptr);
};
