/*
 * Rates octave-band noise levels against a fixed table of limit curves and, the other way, gives
 * the curve for a rating; both blend neighbouring rows of that table linearly.
 */
#include "Nucleo/Analisis/CurvasNC.h"

#include <algorithm>
#include <cmath>

namespace CurvasNC {

const std::vector<Curva>& curvas()
{
    static const std::vector<Curva> tabla{
        {15, {47, 36, 29, 22, 17, 14, 12, 11}},
        {20, {51, 40, 33, 26, 22, 19, 17, 16}},
        {25, {54, 44, 37, 31, 27, 24, 22, 21}},
        {30, {57, 48, 41, 35, 31, 29, 28, 27}},
        {35, {60, 52, 45, 40, 36, 34, 33, 32}},
        {40, {64, 56, 50, 45, 41, 39, 38, 37}},
        {45, {67, 60, 54, 49, 46, 44, 43, 42}},
        {50, {71, 64, 58, 54, 51, 49, 48, 47}},
        {55, {74, 67, 62, 58, 56, 54, 53, 52}},
        {60, {77, 71, 67, 63, 61, 59, 58, 57}},
        {65, {80, 75, 71, 68, 66, 64, 63, 62}},
    };
    return tabla;
}

namespace {

bool dentro(const std::vector<double>& niveles, const std::array<double, 8>& limite)
{
    const std::size_t bandas = std::min(niveles.size(), limite.size());
    // NaN is tested first because the negated comparison alone would count it as over the limit.
    for (std::size_t b = 0; b < bandas; ++b)
        if (!std::isnan(niveles[b]) && !(niveles[b] <= limite[b]))
            return false;
    return true;
}

std::array<double, 8> entre(const Curva& lo, const Curva& hi, double t)
{
    std::array<double, 8> c{};
    for (std::size_t b = 0; b < c.size(); ++b)
        c[b] = lo.db[b] + t * (hi.db[b] - lo.db[b]);
    return c;
}

} // namespace

int nc(const std::vector<double>& niveles)
{
    const auto& tabla = curvas();
    // Limits rise with the rating in every band, so the first fit is the lowest. Levels fitting at
    // i = 2, paso = 3 (t = 0.6) rate 28.
    for (std::size_t i = 0; i + 1 < tabla.size(); ++i)
        for (int paso = 0; paso < 5; ++paso)
            if (niveles.empty() || dentro(niveles, entre(tabla[i], tabla[i + 1], paso / 5.0)))
                return tabla[i].nc + paso;
    if (dentro(niveles, tabla.back().db))
        return 65;
    return 70;
}

std::vector<double> curva(int nc)
{
    const auto& tabla = curvas();
    const long long r = nc;  // wide enough that r − 15 never overflows
    // Held to 0…9 so that row i + 1 exists; beyond the table t leaves 0…1 and extends the end
    // segment: 70 gives i = 9, t = 2, first band 77 + 2·3 = 83.
    const long long i = std::min(r - 15 < 5 ? 0 : (r - 15) / 5, 9LL);
    const Curva& lo = tabla[std::size_t(i)];
    const auto c = entre(lo, tabla[std::size_t(i) + 1], double(r - lo.nc) / 5);
    return {c.begin(), c.end()};
}

} // namespace CurvasNC
