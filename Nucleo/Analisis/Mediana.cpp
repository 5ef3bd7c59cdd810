#include "Nucleo/Analisis/Mediana.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace Mediana {

namespace {

// The exponent and the mantissa's top five bits: energies spanning a few tens of dB fall
// into some hundreds of ranges.
constexpr int kBitsDelRango = 16;
constexpr int kCorrimiento = 63 - kBitsDelRango;

std::size_t rango(double v)
{
    // The sign is dropped: -0 counts as 0, as std::nth_element compares it.
    return std::size_t((std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t(1) << 63)) >> kCorrimiento);
}

} // namespace

double enesimoNoNegativo(std::span<const double> valores, std::size_t k)
{
    // Both lists are this thread's, kept from call to call.
    thread_local std::vector<std::uint32_t> cuenta;
    thread_local std::vector<double> enElRango;
    cuenta.assign(std::size_t(1) << kBitsDelRango, 0);
    for (double v : valores)
        ++cuenta[rango(v)];
    std::size_t r = 0, antes = 0;
    while (antes + cuenta[r] <= k)
        antes += cuenta[r++];
    enElRango.clear();
    enElRango.reserve(cuenta[r]);
    for (double v : valores)
        if (rango(v) == r)
            enElRango.push_back(v);
    const auto en = enElRango.begin() + std::ptrdiff_t(k - antes);
    std::nth_element(enElRango.begin(), en, enElRango.end());
    return *en;
}

} // namespace Mediana
