#pragma once
// What the design screens share about proposals: their short names, the room as it sounds
// today (measured, else estimated), and the colour a proposal takes in the charts.

#include "Dominio/Catalogo/Objetivo.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class EstudioFacade;
struct Proyecto;

namespace Propuestas {

// The part of the name before the first " · " (the whole name when there is none).
QString nombreCorto(const QString& nombre);

// Today's reverberation per band, 63 Hz first, always eight entries: the measured result
// the promise stands on when there is one (T20, else T30 where `conT30` says so; a missing
// band stays absent), else the bare room's estimate.
struct Hoy {
    std::vector<std::optional<double>> tiempos;
    std::vector<bool> conT30;
    bool medido = false;
};
Hoy hoy(const EstudioFacade& modelo, const Proyecto& proyecto);
// The bare room's estimate of the active room, eight bands.
std::vector<double> estimado(const Proyecto& proyecto);

// The project's target: its use's row for the active room's volume, or its own time.
Objetivo objetivo(const Proyecto& proyecto);

// The n-th proposal's colour: band palette entries 1, 4, 7, 2, 5 by n modulo 5.
QColor color(int n);
int indiceDeColor(int n);

} // namespace Propuestas
