#pragma once
// Speech transmission index (IEC 60268-16, indirect method, male weighting) from
// an impulse response, optionally reduced for background noise per band.

#include "Nucleo/DSP/SinRelleno.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace STI {

inline constexpr std::array<double, 7> octavas{125, 250, 500, 1000, 2000, 4000, 8000};
inline constexpr std::array<double, 14> modulaciones{0.63, 0.8, 1.0, 1.25, 1.6, 2.0, 2.5,
                                                     3.15, 4.0, 5.0, 6.3, 8.0, 10.0, 12.5};
inline constexpr std::array<double, 7> alfa{0.085, 0.127, 0.230, 0.233, 0.309, 0.224, 0.173};
inline constexpr std::array<double, 6> beta{0.085, 0.078, 0.065, 0.011, 0.047, 0.095};

struct Resultado {
    double sti = 0;           // 0 … 1
    std::vector<double> mti;  // one per band of `octavas`
    bool operator==(const Resultado&) const = default;
};

// Nothing when the response is empty, holds a non-finite sample, the rate is not
// a positive number, or no band carries any energy. A band without energy
// contributes an index of 0. A ratio list shorter than seven leaves the bands
// beyond its end uncorrected; a ratio that is not a number corrects nothing.
std::optional<Resultado> desdeIR(const std::vector<float>& ir, double fs,
                                 const std::vector<double>& relacionSenalRuido = {});

// The same from the response already filtered by each band of `octavas`, in their order
// (as DSP::octavas gives them); nothing unless there are seven.
std::optional<Resultado> desdeBandas(std::span<const DSP::Muestras> bandas, double fs,
                                     const std::vector<double>& relacionSenalRuido = {});

// The modulation transfer index of one band-filtered response, with the noise
// factor 1/(1 + 10^(−SNR/10)) (1 without noise); nothing for a band without energy.
std::optional<double> mtiDeBanda(std::span<const float> banda, double fs, double factorDeRuido = 1);

// The noise factor for a signal-to-noise ratio in dB; 1 for a ratio that is not a number.
double factorDeRuido(double relacionSenalRuido);

// The transmission index of one modulation transfer value.
double indiceDeTransmision(double m);

// Σ α·M − Σ β·√(M·M'), clamped to 0 … 1; 0 unless exactly seven finite indices.
double combinar(const std::vector<double>& mti);

} // namespace STI
