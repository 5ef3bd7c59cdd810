#pragma once
// A capture path that loses a stretch while the sweep is low moves everything swept after
// it earlier, every band above the loss alike: the octave bands of the response still start
// together, and a loudspeaker that delays its low end by a few milliseconds (a small one's
// high-pass filter) does what a short loss does to the bands' starts. The recording itself
// tells it: the two moments a lost stretch joins do not meet, and while the sweep is low
// nothing else in a recording reaches far above it but the room's noise. A stretch handed
// over twice leaves the same jump, and then what follows it is a copy, sample for sample,
// of what came just before.

#include <optional>
#include <span>
#include <vector>

namespace CorteEnLaGrabacion {

// Above this (Hz) a recording holds nothing of a sweep still under `kBarridoBajo` Hz (nor of
// a loudspeaker's distortion of it) but the room's noise and a jump of the capture.
inline constexpr double kMuyArriba = 4000;
inline constexpr double kBarridoBajo = 150;
// The longest stretch looked for (s): a loss moves the response's start that much earlier,
// and the low sweep's end with it.
inline constexpr double kTramoMayor = 0.3;
// Seconds the high-pass runs before what it judges, and of the moving energy average.
inline constexpr double kArranque = 0.02;
inline constexpr double kSuavizado = 0.001;

// How far (dB) above its noise, in how short a burst (seconds), a jump stands out: a knock
// in the room lasts longer.
inline constexpr double kSobreElRuido = 20;
inline constexpr double kRafagaMaxima = 0.005;

// The recording's energy above the sweep from sample `desde` to `hasta`: through an
// eighth-order Butterworth high-pass at `kMuyArriba` (four sections, direct form I in
// doubles, run from rest `kArranque` seconds earlier, or from the first sample), squared and
// averaged over the last millisecond as a running sum never taken below zero. In this
// thread's list, valid until its next call; empty when a sample is not finite, or for an
// unusable rate or stretch.
std::span<const double> energiaSobreElBarrido(const std::vector<float>& grabacion, double fs, std::size_t desde,
                                              std::size_t hasta);

// The seconds into `grabacion` (at `fs`) where it jumps, looked for between `desde` and
// `hasta` seconds; nothing when it does not, or when the stretch is too short to tell.
std::optional<double> corte(const std::vector<float>& grabacion, double fs, double desde, double hasta);

// When the recording after the jump at `segundos` repeats what came before it, the seconds
// between the two copies (the stretch handed over twice); nothing for a stretch lost.
std::optional<double> repeticion(const std::vector<float>& grabacion, double fs, double segundos);

} // namespace CorteEnLaGrabacion
