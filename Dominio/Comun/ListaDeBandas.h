#pragma once
// Octave (and third-octave) bands named in a sentence, each unit once after its group: "8 kHz",
// "63 y 125 Hz", "63, 500 Hz, 1 y 2 kHz".

#include <QString>

#include <vector>

namespace Bandas {

// `indices` are octave-band places 0 (63 Hz) to 7 (8 kHz), in the order to name them.
QString lista(const std::vector<int>& indices);
// One band with its unit, "125 Hz", "1 kHz"; empty outside 0 to 7.
QString nombre(int indice);

} // namespace Bandas

namespace Tercios {

// The same for third-octave places 0 (50 Hz) to 20 (5 kHz): "100, 125 Hz y 3.15 kHz".
QString lista(const std::vector<int>& indices);
// One band with its unit, "100 Hz", "1.25 kHz"; empty outside 0 to 20.
QString nombre(int indice);

} // namespace Tercios
