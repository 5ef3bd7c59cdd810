#pragma once
// The eight octave bands in which rooms are analysed and reported, and the 21
// third-octave bands of the insulation jobs. Every per-band list uses these positions.

#include <QString>

#include <array>
#include <optional>

namespace Bandas {

inline constexpr int cuantas = 8;
inline constexpr std::array<double, cuantas> centros{63, 125, 250, 500, 1000, 2000, 4000, 8000};
inline constexpr std::array<const char*, cuantas> rotulosLatin1{"63", "125", "250", "500", "1k", "2k", "4k", "8k"};

QString rotulo(int indice);

} // namespace Bandas

namespace Tercios {

inline constexpr int cuantos = 21;
inline constexpr std::array<double, cuantos> centros{
    50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
    630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000};
inline constexpr std::array<const char*, cuantos> rotulosLatin1{
    "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500",
    "630", "800", "1k", "1.25k", "1.6k", "2k", "2.5k", "3.15k", "4k", "5k"};

QString rotulo(int indice);

// The band whose nominal centre lies within 3 % of the frequency (relative to the centre).
std::optional<int> indice(double frecuencia);

} // namespace Tercios
