#pragma once
// Quantities of a sound-insulation test from measured third-octave levels, and the four
// single-number ratings: ISO 717-1 (DnT,w or Rw with C and Ctr), ASTM E413 (STC; NNIC in
// the field), ISO 717-2 (L'nT,w with C_I) and ASTM E989 (IIC; NISR in the field).

#include "Dominio/Aislamiento/ListaDeTercios.h"
#include "Dominio/Aislamiento/NumeroUnico.h"
#include "Dominio/Comun/Bandas.h"

#include <array>
#include <optional>
#include <vector>

namespace Aislamiento {

using Limites = std::array<bool, Tercios::cuantos>;

// Energy average 10·log10(mean of 10^(L/10)); minus infinity for an empty list, so a
// caller that keeps or shows the result must use promedioEnergeticoOpcional.
double promedioEnergetico(const std::vector<double>& niveles);
std::optional<double> promedioEnergeticoOpcional(const std::vector<double>& niveles);

// L1 − L2 per band; absent where either is absent.
ListaDeTercios diferencia(const ListaDeTercios& l1, const ListaDeTercios& l2);

struct Dnt {
    ListaDeTercios dnt;
    Limites alLimite{};  // bands whose receiving level was at the background limit
    bool operator==(const Dnt&) const = default;
};

struct Lnt {
    ListaDeTercios lnt;
    Limites alLimite{};
    bool operator==(const Lnt&) const = default;
};

// Standardized to a reverberation time of 0.5 s, with the background-noise correction.
Dnt dnt(const ListaDeTercios& l1, const ListaDeTercios& l2, const ListaDeTercios& ruido, const ListaDeTercios& t);
Lnt lnt(const ListaDeTercios& li, const ListaDeTercios& ruido, const ListaDeTercios& t);

// Each rating needs all of its 16 bands.
std::optional<NumeroUnico> rw(const ListaDeTercios& r);
std::optional<NumeroUnico> stc(const ListaDeTercios& r);
std::optional<NumeroUnico> lntw(const ListaDeTercios& l);
std::optional<NumeroUnico> iic(const ListaDeTercios& l);

} // namespace Aislamiento
