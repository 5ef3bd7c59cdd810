#pragma once
// Per-band values of the insulation jobs: one optional level per nominal third-octave
// centre 50 Hz … 5 kHz. Lists read from files may be shorter; the missing tail is absent.

#include <optional>
#include <vector>

namespace Aislamiento {

using ListaDeTercios = std::vector<std::optional<double>>;

// The value of band `i`, absent when the list does not reach it.
inline std::optional<double> enBanda(const ListaDeTercios& lista, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lista.size())
        return std::nullopt;
    return lista[static_cast<std::size_t>(i)];
}

} // namespace Aislamiento
