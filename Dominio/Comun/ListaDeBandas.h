#pragma once
// Octave bands named in a sentence, each unit once after its group: "8 kHz",
// "63 y 125 Hz", "63, 500 Hz, 1 y 2 kHz".

#include <QString>

#include <vector>

namespace Bandas {

// `indices` are octave-band places 0 (63 Hz) to 7 (8 kHz), in the order to name them.
QString lista(const std::vector<int>& indices);

} // namespace Bandas
