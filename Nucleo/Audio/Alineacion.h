#pragma once
// Puts the start of playback at a fixed place in a take's recording, from the
// frame counters of the capture stream rather than from a timer.

#include <cstdint>
#include <vector>

namespace Alineacion {

// `grabado` starts at capture frame `primerCuadro`; the output started at capture
// frame `inicio`. The result holds exactly `preRoll` samples before that frame:
// leading samples are dropped, or zeros put in front when too few were recorded.
std::vector<float> alinear(std::vector<float> grabado, std::int64_t primerCuadro, std::int64_t inicio,
                           std::int64_t preRoll);

} // namespace Alineacion
