#pragma once
// Projects for the package-store tests.

#include "Dominio/Proyecto/Proyecto.h"

#include <optional>

namespace Ejemplos {

// One rectangular room, no measurements: only what every document holds.
Proyecto minimo();

// `recintos` rooms and `tomas` takes with every octave band filled (some bands absent),
// a background image and a colour tag.
Proyecto completo(int recintos, int tomas);

} // namespace Ejemplos
