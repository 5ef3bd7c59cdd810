#pragma once
// The reverberation-time chart of the report: one line per series over the eight octave
// bands, the target band, the region below the Schroeder frequency shaded, axis labels
// and a legend, in print colours.

#include "Dominio/Catalogo/Objetivo.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

struct SerieDePapel {
    std::vector<double> valores;  // seconds per octave band, 63 Hz to 8 kHz; non-finite is missing
    QColor color;
    QString nombre;
};

struct GraficaDePapel {
    std::vector<SerieDePapel> series;
    Objetivo objetivo;  // `t` and `tolerancia` are drawn
    double schroeder = 0;  // Hz

    void dibujar(QPainter& pintor, QSizeF tamano) const;

    // Top of the vertical scale: the largest finite value × 1.1, at least 1.0; 1.1 with none.
    static double ymax(const std::vector<SerieDePapel>& series);
    // Least distance, in points, between the centres of two vertical-axis labels, and
    // between the top label and the unit above the plot.
    static constexpr double separacionDeMarcas = 12;
    // The labelled values below `ymax` on a plot `alto` points high: multiples of 0.5 s
    // where they stand far enough apart, else of the first of 1, 2, 5, 10, 20, 50 … s that
    // does; a value too close to the top to clear the unit is left out. When that leaves
    // fewer than three labels, multiples of 0.2 s or 0.1 s where they still stand apart.
    static std::vector<double> marcas(double ymax, double alto);
    // The highest band whose centre lies strictly below the Schroeder frequency.
    static std::optional<int> bandaBajoSchroeder(double schroeder);
};
