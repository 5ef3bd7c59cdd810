#pragma once
// The band chart of the insulation jobs: one bar per third-octave band (50 Hz to 5 kHz),
// optionally against the shifted reference curve of a rating, with the unfavourable
// deviations in amber and the bands that are only a bound marked. Stateless.

#include "Dominio/Aislamiento/ListaDeTercios.h"
#include "Pantallas/Graficas/LecturaDeGrafica.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace Barras {

// The value axis for the levels drawn: bottom, top, and where the bars start.
struct Escala {
    double lo = 0;
    double hi = 0;
    double base = 0;
    bool operator==(const Escala&) const = default;
};
// None when neither list holds a level.
std::optional<Escala> escala(const Aislamiento::ListaDeTercios& valores,
                             const std::optional<Aislamiento::ListaDeTercios>& referencia);

// Bands whose label is written under the axis, for a chart of that width and range.
std::vector<int> bandasRotuladas(double ancho, std::pair<double, double> rango);

void dibujar(QPainter& p, QSizeF tamano, const Aislamiento::ListaDeTercios& valores,
             const std::optional<Aislamiento::ListaDeTercios>& referencia, bool malasArriba,
             std::pair<double, double> rango, const std::vector<bool>& alLimite);

std::optional<LecturaDeGrafica> lectura(QPointF punto, QSizeF tamano, const Aislamiento::ListaDeTercios& valores,
                                        const std::optional<Aislamiento::ListaDeTercios>& referencia,
                                        const QString& nombre);

} // namespace Barras
