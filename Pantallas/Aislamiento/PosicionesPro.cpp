/*
 * Gathers measured numbers into a set, so repeats and order do not matter, then tries each from 1:
 * {1, 3} of 4 gives 2.
 */
#include "Pantallas/Aislamiento/PosicionesPro.h"

namespace PosicionesPro {

std::set<qint64> medidas(const std::vector<NivelMedido>& niveles)
{
    std::set<qint64> s;
    for (const auto& n : niveles)
        s.insert(n.posicion);
    return s;
}

std::optional<qint64> siguiente(const std::vector<NivelMedido>& niveles, qint64 planeadas)
{
    const auto hechas = medidas(niveles);
    for (qint64 k = 1; k <= planeadas; ++k)
        if (!hechas.contains(k))
            return k;
    return std::nullopt;
}

} // namespace PosicionesPro
