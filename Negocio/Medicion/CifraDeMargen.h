#pragma once
// A take's margin over the noise as a figure without its unit, for a column of bars that
// already says "dB": the same figure the take's result writes with Medicion::textoDeMargen.

#include <QString>

namespace Medicion {

// "78", "> 90", "—".
QString cifraDeMargen(double margen);

} // namespace Medicion
