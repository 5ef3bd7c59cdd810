#pragma once
// Writing into the study model's open project the way the walkthroughs of insulation jobs
// and cross-effects do: read the active tab, change its project, write the tab back.

#include "Dominio/Proyecto/Proyecto.h"

#include <functional>

class EstudioFacade;

namespace Recorridos {

// False, touching nothing, when no project is active.
bool cambiarActivo(EstudioFacade& estudio, const std::function<void(Proyecto&)>& cambio);

} // namespace Recorridos
