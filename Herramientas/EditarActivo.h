#pragma once
// Writing into the study model's open project as the harness does it (picture states and
// walkthroughs): read the active tab, change its project, write the tab back.

#include "Dominio/Proyecto/Proyecto.h"

#include <functional>

class EstudioFacade;

namespace Herramientas {

// False, touching nothing, when no project is active.
bool editarActivo(EstudioFacade& estudio, const std::function<void(Proyecto&)>& cambio);

} // namespace Herramientas
