#pragma once
// Whether the median of many energies stands above or below a level, without finding it: the
// checks of a take compare the median of a few hundred thousand smoothed energies per call
// with their largest, and a selection over that many doubles cost a twentieth of the whole
// analysis. The values that pass are counted instead.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace Mediana {

// How many of `valores` are at or above `umbral` (none for a NaN).
std::size_t cuantosDesde(std::span<const double> valores, double umbral);

// The smallest double from zero to infinity that passes `pasa`, a test that every value above
// one that passes also passes; NaN when none does. Non-negative doubles order as their bits
// do: the bits are halved over, some sixty tests.
template <class Prueba>
double menorQuePasa(Prueba&& pasa)
{
    std::uint64_t no = 0, si = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
    if (pasa(0.0))
        return 0.0;
    if (!pasa(std::bit_cast<double>(si)))
        return std::numeric_limits<double>::quiet_NaN();
    while (si - no > 1) {
        const std::uint64_t medio = no + (si - no) / 2;
        (pasa(std::bit_cast<double>(medio)) ? si : no) = medio;
    }
    return std::bit_cast<double>(si);
}

// Whether the value std::nth_element would put at `k` (k < valores.size()) among values that
// are zero or positive and not NaN passes `pasa`, a test as `menorQuePasa` takes: those that
// pass are the largest ones, so the k-th passes exactly when at least n − k of them do.
template <class Prueba>
bool enesimoPasa(std::span<const double> valores, std::size_t k, Prueba&& pasa)
{
    return cuantosDesde(valores, menorQuePasa(pasa)) >= valores.size() - k;
}

} // namespace Mediana
