#pragma once
// Whether the project's Schroeder frequency (schroederMedido) was measured or estimated.

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <optional>

namespace Tratamiento {

// True while no stored set has both mid bands: the figure is then the drawn room's
// estimate, and every read-out of it says "estimada".
bool schroederEsEstimado(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis);

// True when the set in analysis gives no figure of its own (no headline time) and another
// stored set lends it: every read-out then says where it comes from.
bool schroederDeOtroBarrido(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis);

} // namespace Tratamiento
