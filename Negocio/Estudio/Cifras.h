#pragma once
// Figures that several screens, the status bar, the report and the act all show, read
// from the study model through one function each so that they read the same everywhere.

#include "Dominio/Tratamiento/DespuesDeInstalar.h"

#include <QString>

#include <optional>
#include <vector>

class EstudioFacade;
struct Proyecto;

namespace Cifras {

// The octave bands the verification takes into account (from the measured Schroeder
// frequency up when the settings say not to promise below it), and each of them as the
// dialog and the act show it; empty without a verification.
std::vector<int> bandasDeLaVerificacion(const EstudioFacade& modelo);
std::vector<Tratamiento::BandaVerificada> bandasVerificadas(const EstudioFacade& modelo);

// Why no act can be written now (no after-installation set, or no takes in it); absent
// when it can, or without a project.
std::optional<QString> porQueNoHayActa(const EstudioFacade& modelo);

// How many octave bands count for "bands within the target" (the plan level's range, from
// the measured Schroeder frequency up); the bands within are EstudioFacade::bandasDentro.
qint64 bandasQueCuentan(const EstudioFacade& modelo);

// Whether the project's target differs from its use's row because the settings stretch it
// to the room's volume, so a screen that shows the target can say so.
bool objetivoAjustado(const Proyecto& proyecto);

} // namespace Cifras
