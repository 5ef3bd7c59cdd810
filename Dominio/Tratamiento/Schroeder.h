#pragma once
// The room's Schroeder frequency as the analysis, the design, the verification, the
// report and the act read it: one figure for one project, computed here only.

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QtGlobal>

#include <optional>

namespace Tratamiento {

// 2000·√(T/V) with T the set in analysis's headline time (Tratamiento::titular: the mean
// at 500 Hz and 1 kHz, T20 else T30); when that
// set lacks either band, of the latest stored set that has both (an after-installation
// set whose mid bands were rejected keeps the figure the room was measured with); with
// no such set, of the room as drawn, untreated. 0 without a usable volume or time.
double schroederMedido(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis);

// From the room as drawn, untreated: the estimate the room view shows before measuring.
double schroederEstimado(const Recinto& recinto);

// Whole hertz as every read-out writes the figure: truncated, as the verification's sentence
// has it; 0 for a value that is not a finite positive number.
qint64 schroederEnHercios(double hz);

} // namespace Tratamiento
