#pragma once
// A point of the live sweep curve: where in frequency the play is now, and the input
// level heard there.

#include <optional>
#include <utility>

namespace Medicion {

// `avance` is the fraction of signal plus tail already played. While the signal sounds
// (after its first 0.2 s) answers [the sweep's instantaneous frequency, `nivel`]; the
// subwoofer sweep spans one decade from 20 Hz, the main sweep three.
std::optional<std::pair<double, double>> puntoDeLaCurva(double avance, double segundosDeSenal, double cola,
                                                        bool barridoDelSub, double nivel);

} // namespace Medicion
