#pragma once
// Noise-criterion (NC) rating of octave-band background-noise levels, and the
// band levels of any rating for drawing.

#include <array>
#include <vector>

namespace CurvasNC {

struct Curva {
    int nc = 0;
    std::array<double, 8> db{};  // 63 Hz … 8 kHz, like Bandas::centros
};

// The eleven published curves, NC-15 to NC-65.
const std::vector<Curva>& curvas();

// The lowest rating in 1 dB steps from 15 to 64 whose interpolated curve the
// levels do not exceed, then 65, then 70 above NC-65. An empty list rates 15.
// Levels are compared over the bands both lists have; a band whose level is not
// a number carries no information and is not compared.
int nc(const std::vector<double>& niveles);

// The eight band levels of a rating, interpolated between the tabulated rows and
// extrapolated below 15 and above 65.
std::vector<double> curva(int nc);

} // namespace CurvasNC
