/*
 * Applies a change to a copy of the active tab and puts that copy back; without an active tab the
 * change never runs.
 */
#include "Herramientas/Recorridos/ProActivo.h"

#include "Negocio/Estudio/EstudioFacade.h"

namespace Recorridos {

bool cambiarActivo(EstudioFacade& estudio, const std::function<void(Proyecto&)>& cambio)
{
    const EstudioFacade::Abierto* activo = estudio.activo();
    if (!activo)
        return false;
    EstudioFacade::Abierto tab = *activo;
    cambio(tab.proyecto);
    estudio.ponerActivo(tab);
    return true;
}

} // namespace Recorridos
