#pragma once
// How many takes of the set in view are done, for the steps list and the status bar alike.

#include "Dominio/Proyecto/Proyecto.h"

#include <QtGlobal>

namespace Medicion {

// Takes of the open set, else of the last set, with at least one valid band: a take whose
// every band was rejected is not done.
qint64 tomasHechas(const Proyecto& proyecto);

} // namespace Medicion
