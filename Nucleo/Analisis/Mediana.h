#pragma once
// The k-th smallest of many energies, found without ordering them: the checks of a take read
// the median of a few hundred thousand smoothed energies per call, and a selection over
// that many doubles costs as much as a fifth of the whole analysis.

#include <cstddef>
#include <span>

namespace Mediana {

// The value std::nth_element would put at `k` (k < valores.size()) among values that are
// zero or positive and not NaN; the list is left as it is. Non-negative doubles order as
// their bits do: a count over the top bits finds the narrow range that holds it, and only
// that range is selected from.
double enesimoNoNegativo(std::span<const double> valores, std::size_t k);

} // namespace Mediana
