#pragma once
// The input meter's rules: level and peak of one block of one channel, and the
// held peak that falls 0.5 dB per block until a louder block lifts it.

#include <cstddef>

namespace Medidor {

constexpr int kBloque = 2048;  // frames per metered block
constexpr double kReposo = -90;  // what the meters read while the microphone is off

struct Medida {
    double nivel;  // dBFS RMS, never below −120
    double pico;  // dBFS, never below −180
};

// Samples of channel `canal` out of `canales` interleaved channels.
Medida medir(const float* intercalado, std::size_t cuadros, int canales, int canal);

// The channel actually read: `canal` held within the block's channels.
int canalEfectivo(int canal, int canales);

double picoSostenido(double picoNuevo, double picoAnterior);

} // namespace Medidor
