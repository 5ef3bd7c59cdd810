/*
 * Changes the active project through a copy of its tab, which ponerActivo stores only after the
 * callback has returned.
 */
#include "Herramientas/EditarActivo.h"

#include "Negocio/Estudio/EstudioFacade.h"

namespace Herramientas {

bool editarActivo(EstudioFacade& estudio, const std::function<void(Proyecto&)>& cambio)
{
    const EstudioFacade::Abierto* activo = estudio.activo();
    if (!activo)
        return false;
    EstudioFacade::Abierto tab = *activo;
    cambio(tab.proyecto);
    estudio.ponerActivo(tab);
    return true;
}

} // namespace Herramientas
