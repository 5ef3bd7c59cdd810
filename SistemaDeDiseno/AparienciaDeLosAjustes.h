#pragma once
// Keeps the theme, the accent and the printed brand colour in step with the settings.

#include "Negocio/Ajustes/Datos.h"

namespace AparienciaDeLosAjustes {

// Applies the look that `datos` asks for. The theme and accent are put into effect only
// when they differ from those last applied, so a look chosen for this run alone survives
// writes of other settings.
void aplicar(const Ajustes::Datos& datos);

// Applies the shared settings now and again every time they are applied. Call once, at start.
void seguir();

} // namespace AparienciaDeLosAjustes
