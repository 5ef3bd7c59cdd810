#pragma once
// The values a typed number can take, sized to what a real job holds. The field that
// edits a number refuses what falls outside its range (or holds it at the nearest end,
// where that is the field's rule), the model keeps the number inside it, and the reader
// refuses a document that holds one outside it: a figure no job has only comes from a
// slip of the hand or a damaged file, and every total built on it would be absurd.

#include <algorithm>
#include <cmath>

struct Rango {
    double minimo = 0;
    double maximo = 0;
    bool minimoExcluido = false;  // a length or a rate: above 0, not 0 itself

    bool admite(double v) const
    {
        return std::isfinite(v) && (minimoExcluido ? v > minimo : v >= minimo) && v <= maximo;
    }
    // The nearest value the range holds; NaN takes the lower end.
    double acotar(double v) const { return std::isnan(v) ? minimo : std::clamp(v, minimo, maximo); }

    bool operator==(const Rango&) const = default;
};

namespace Rangos {

// Money as a person types it, in any currency the program quotes in: a unit price, a
// catalogue price, a day of labour. A hundred million covers the dearest item of the
// largest job in pesos.
inline constexpr Rango importe{0, 1e8};
// How many of a quotation line's unit: square metres, pieces, days, lots. The surfaces of
// the largest room the editor allows stay well inside it.
inline constexpr Rango cantidad{0, 1e7};
// Units of the quotation's currency for one of the catalogue's.
inline constexpr Rango tipoDeCambio{0, 1000, true};
// Shares of a quotation stored as fractions: VAT, advance.
inline constexpr Rango fraccion{0, 1};
// The margin over materials, as a fraction (0 % to 200 %).
inline constexpr Rango margen{0, 2};
// Days a quotation holds.
inline constexpr Rango vigencia{0, 365};
// A unit price as a quotation stores it: a typed price with the margin on top, converted
// to another currency.
inline constexpr Rango unitario{0, importe.maximo * (1 + margen.maximo) * tipoDeCambio.maximo};

// A separating element between two rooms, and its mass per square metre (a metre of
// steel weighs under 8000 kg/m²).
inline constexpr Rango areaDeElemento{0.5, 10000};
inline constexpr Rango masaSuperficial{0, 10000};

// Metres from a wall and between positions when planning a measurement: no room is
// wider than 200 m.
inline constexpr Rango distanciaAlMuro{0.3, 100};
inline constexpr Rango distanciaEntrePosiciones{0.5, 200};

// Two points marked on an imported plan: a wall or a written dimension of a building.
inline constexpr Rango distanciaEnElPlano{0, 1000, true};

} // namespace Rangos
