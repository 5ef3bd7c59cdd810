#pragma once
// The room modes of a synthetic response, one at a time: how each is added, and a
// synthesis that takes the way of adding them, so that another can be compared with it.

#include "Nucleo/Simulador/Sintesis.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Simulador {

// One room mode as it sounds in a response: from sample `desde` on, sample m gets
// amplitud · exp(ln(0.001) · (m − desde) / fs / tau) · sin(fase + 2π · f · m / fs).
struct Resonancia {
    double f = 0;
    double fase = 0;
    double amplitud = 0;
    double tau = 0;
    bool operator==(const Resonancia&) const = default;
};

// Adds the mode to `salida`, each value rounded to a float, until it has faded by 120 dB.
void sumar(std::vector<float>& salida, size_t desde, const Resonancia& modo, double fs);

using SumarResonancia = void (*)(std::vector<float>& salida, size_t desde, const Resonancia& modo, double fs);

// As `sintetizar(escena, fs, duracion, semilla)`, with `sumarModo` adding each room mode.
std::vector<float> sintetizar(const Escena& escena, double fs, double duracion, std::uint64_t semilla,
                              SumarResonancia sumarModo);

} // namespace Simulador
