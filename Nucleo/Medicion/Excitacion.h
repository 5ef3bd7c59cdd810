#pragma once
// The signals a take plays and the inverse filters that turn its recordings into
// impulse responses. Every signal is built at the capture rate; the audio engine
// resamples on playback.

#include "Nucleo/DSP/DSP.h"

#include <optional>
#include <vector>

namespace Medicion {

struct Excitacion {
    // The 20 Hz – 20 kHz sweep and its inverse; empty when pink noise is played.
    std::vector<float> barrido;
    std::vector<float> inversoDelBarrido;
    // One period of pink noise and the period repeated; empty when a sweep is played.
    std::vector<float> periodo;
    std::vector<float> ruido;
    // The 20 – 200 Hz sweep for the subwoofer, always built.
    std::vector<float> barridoSub;
    std::vector<float> inversoDelSub;
    // The two inverses' spectra, made with the signals so that every take of this
    // excitation reuses them.
    DSP::EspectroDelInverso espectroDelBarrido;
    DSP::EspectroDelInverso espectroDelSub;
    bool operator==(const Excitacion&) const = default;
};

// Raised-cosine fade length: 50 ms, at least one sample.
int largoDelDesvanecido(double fs);
// Applies the fade-in and fade-out to a sweep in place.
void desvanecer(std::vector<float>& senal, double fs);

// Exponential sweep from f1 to f2 over `duracion` seconds, floor(fs × duracion)
// samples, faded. Empty when a value is not positive and finite or f2 <= f1.
std::vector<float> barridoExponencial(double f1, double f2, double duracion, double fs);
// Inverse filter of such a sweep, scaled so that the sweep convolved with it peaks at 1.
std::vector<float> inversoDe(const std::vector<float>& barrido, double f1, double f2, double duracion, double fs);

// 20 Hz – 20 kHz over `duracion` seconds.
std::vector<float> barridoPrincipal(double duracion, double fs);
// Seconds into that sweep when it plays `hz`.
double cuandoSuena(double hz, double duracion);
// 20 – 200 Hz over 4 s, whatever the main sweep lasts.
std::vector<float> barridoDeSubwoofer(double fs);
constexpr double duracionDelSub = 4.0;

constexpr int log2DelPeriodo = 17;  // 131072 samples
// Number of periods of pink noise played: one more than the sweep duration needs, at least 3.
int periodosDeRuido(double duracion, double fs);

// Everything a take run plays. `ruidoRosa` picks pink noise over the main sweep.
// None when the duration or the rate is not positive and finite, or a signal cannot be built.
std::optional<Excitacion> construirExcitacion(bool ruidoRosa, double duracion, double fs);

} // namespace Medicion
