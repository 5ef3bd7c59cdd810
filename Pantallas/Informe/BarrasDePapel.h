#pragma once
// The third-octave bar chart of the insulation report, in print colours: one bar per
// band from 50 Hz to 5 kHz against the rating's shifted reference curve.

#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

struct BarrasDePapel {
    std::vector<std::optional<double>> valores;     // 21 bands, dB; empty without a result
    std::vector<std::optional<double>> referencia;  // empty without one
    bool malasArriba = false;                       // values above the reference are the bad ones
    double desde = 100, hasta = 3150;               // Hz, the bands the rating looks at
    std::vector<bool> alLimite;                     // the value is only a bound

    void dibujar(QPainter& pintor, QSizeF tamano) const;
};
