/*
 * Builds lists of 21 third-octave bands, index 10 being 500 Hz, from one constant or from a
 * 16-value reference curve whose first value goes in the band the caller picks.
 */
#pragma once
// Band lists for the insulation tests.

#include "Dominio/Aislamiento/ListaDeTercios.h"

#include <QMetaType>

#include <array>
#include <optional>

using Aislamiento::ListaDeTercios;
Q_DECLARE_METATYPE(ListaDeTercios)

inline constexpr std::array<double, 16> kRefAerea{33, 36, 39, 42, 45, 48, 51, 52, 53, 54, 55, 56, 56, 56, 56, 56};
inline constexpr std::array<double, 16> kRefStc{-16, -13, -10, -7, -4, -1, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4};
inline constexpr std::array<double, 16> kRefImpacto{62, 62, 62, 62, 62, 62, 61, 60, 59, 58, 57, 54, 51, 48, 45, 42};
inline constexpr std::array<double, 16> kRefIic{2, 2, 2, 2, 2, 2, 1, 0, -1, -2, -3, -6, -9, -12, -15, -18};

inline constexpr int k100Hz = 3;
inline constexpr int k125Hz = 4;

// 21 bands: the 16 values from band `desde` up, `relleno` in every other band.
inline ListaDeTercios curva(const std::array<double, 16>& valores, int desde, double mas = 0,
                            std::optional<double> relleno = 40)
{
    // `desde` must lie in 0 to 5 for the 16 values to fit: from k100Hz they fill bands 3 to 18,
    // from k125Hz bands 4 to 19. A null `relleno` leaves the rest absent.
    ListaDeTercios l(21, relleno);
    for (int k = 0; k < 16; ++k)
        l[static_cast<std::size_t>(desde + k)] = valores[static_cast<std::size_t>(k)] + mas;
    return l;
}

inline ListaDeTercios constante(double v, std::size_t n = 21)
{
    return ListaDeTercios(n, v);
}
