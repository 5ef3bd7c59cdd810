#pragma once
// The measured result of a sweep set: per octave band the mean T20 of the takes valid
// there and its spread, the reverberation the project reads from the set, and how many
// takes count at all.

#include "Dominio/Proyecto/Barrido.h"

#include <optional>
#include <vector>

namespace Tratamiento {

struct Resultado {
    std::vector<std::optional<double>> t20;         // 8 bands, 63 Hz first
    std::vector<std::optional<double>> desviacion;  // sample deviation; absent below two takes
    // The measured reverberation per band that every figure built on the set reads (the
    // promise, the verification, the headlines): the mean valid T20, else, where no take
    // has a valid T20, the mean T30 of the takes that have one, flagged in `conT30`.
    std::vector<std::optional<double>> tiempo;
    std::vector<bool> conT30;
    qint64 tomasValidas = 0;                        // takes valid in at least one band
    bool operator==(const Resultado&) const = default;
};

inline constexpr int bandasDelResultado = 8;

// Absent without a sweep set or without takes. Takes shorter than eight bands simply
// do not contribute where they stop.
std::optional<Resultado> resultado(const std::optional<Barrido>& barrido);

// The mean of the values present; absent when none is.
std::optional<double> mediaPresente(const std::vector<std::optional<double>>& valores);

// Mean of the 500 Hz and 1 kHz bands, only when both are present.
std::optional<double> mediaDeMedias(const std::vector<std::optional<double>>& porBanda);

// The headline of a result: the mean of `tiempo` at 500 Hz and 1 kHz, and whether one of
// the two is a T30.
struct Titular {
    std::optional<double> segundos;
    bool conT30 = false;
    bool operator==(const Titular&) const = default;
};
Titular titular(const std::optional<Resultado>& resultado);

// 2000·√(T/V) in Hz; 0 for a volume that is not positive or a time that is not usable.
double schroeder(double t, double volumen);

} // namespace Tratamiento
