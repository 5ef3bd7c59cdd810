#pragma once
// A take's direct sound is looked for within a window after the recording starts: the
// pre-roll, the delays the devices announce, the measured latency and a margin. A device
// that holds the sound longer than anyone said leaves only the deconvolution's floor in
// that window; a response cut from there starts in silence with the real direct sound
// somewhere further on, and every figure drawn from it is wrong.

#include <optional>
#include <vector>

namespace SonidoDirecto {

// How far (dB) the loudest arrival past the window must stand over everything inside it
// to be taken for the direct sound: a room's reflections never come that much louder,
// nor that late.
inline constexpr double kSobreLaVentana = 20;

// `desdeCero` is a sweep's impulse response read from lag zero, at `fs`. The lag
// (seconds) of its direct sound when that lies past the first `ventana` seconds;
// nothing when the direct sound is inside the window, or for a response that tells
// nothing (empty, silent, not finite).
std::optional<double> fueraDeLaVentana(const std::vector<float>& desdeCero, double fs, double ventana);

// The response from 2 ms before its largest sample within the first second (the whole
// response when shorter); the earliest of equal samples wins. Every reading of a stored
// response starts there, and so do the figures stored with a take made without a sweep.
std::vector<float> alDirecto(const std::vector<float>& ir, double fs);

} // namespace SonidoDirecto
