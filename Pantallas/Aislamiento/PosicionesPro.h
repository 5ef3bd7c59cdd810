#pragma once
// Which numbered position a two-room measurement goes to next.

#include "Dominio/Proyecto/NivelMedido.h"

#include <optional>
#include <set>
#include <vector>

namespace PosicionesPro {

// The position numbers some level was measured at.
std::set<qint64> medidas(const std::vector<NivelMedido>& niveles);

// The smallest position of 1…planeadas not measured yet; none when every one is. A
// position measured out of order leaves the gap before it to be measured first.
std::optional<qint64> siguiente(const std::vector<NivelMedido>& niveles, qint64 planeadas);

} // namespace PosicionesPro
