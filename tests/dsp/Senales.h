#pragma once
// Test signals shared by the signal-processing tests.

#include <cstdint>
#include <vector>

namespace Senales {

// Exponential sweep from f1 to f2 over `duracion` seconds with 50 ms raised-cosine fades,
// as the measurement workflow plays it.
std::vector<float> barrido(double f1, double f2, double duracion, double fs);

// Reproducible white noise in [-1, 1).
std::vector<float> ruido(std::size_t n, std::uint64_t semilla);

// Broadband periodic noise whose envelope falls 60 dB in `t` seconds, over a steady
// floor of white noise of amplitude `fondo`.
std::vector<float> decaimiento(double t, double duracion, double fs, std::uint64_t semilla, double fondo = 0);

// Noise of period 20 ms: tones on the 50 Hz harmonics between `desde` and `hasta` with
// random phases, peak 1. Its energy over any 20 ms is the same, so a decay built on it
// is free of the random fluctuations of plain noise and its times can be checked closely.
std::vector<float> ruidoPeriodico(std::size_t n, double fs, double desde, double hasta, std::uint64_t semilla);

// Linear convolution by direct sums in double precision.
std::vector<double> convolucionDirecta(const std::vector<float>& a, const std::vector<float>& b);

// Steady-state gain in dB of a cascade given as {b0, b1, b2, a1, a2} rows at frequency f.
double gananciaDB(const std::vector<std::vector<double>>& secciones, double f, double fs);

std::size_t indiceDelMayor(const std::vector<float>& x);

} // namespace Senales
