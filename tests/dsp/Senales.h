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

// Noise whose envelope falls 60 dB in `t` seconds, summed with one such noise per band
// when band-limited noises are wanted; here plain broadband noise with a known decay.
std::vector<float> decaimiento(double t, double duracion, double fs, std::uint64_t semilla, double fondo = 0);

// Linear convolution by direct sums in double precision.
std::vector<double> convolucionDirecta(const std::vector<float>& a, const std::vector<float>& b);

// Steady-state gain in dB of a cascade given as {b0, b1, b2, a1, a2} rows at frequency f.
double gananciaDB(const std::vector<std::vector<double>>& secciones, double f, double fs);

std::size_t indiceDelMayor(const std::vector<float>& x);

} // namespace Senales
