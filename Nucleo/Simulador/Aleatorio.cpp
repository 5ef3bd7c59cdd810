/*
 * Advances one 64-bit state, wrapping modulo 2^64, and shapes its output into uniform or normal
 * draws.
 */
#include "Nucleo/Simulador/Aleatorio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double Aleatorio::uniforme()
{
    estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits fit a double exactly, so the quotient cannot round up to 1.
    return double(estado >> 11) / 9007199254740992.0;  // 2^53
}

double Aleatorio::gauss()
{
    // Raised so that the logarithm stays finite.
    const double u1 = std::max(uniforme(), 1e-12);
    const double u2 = uniforme();
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}
