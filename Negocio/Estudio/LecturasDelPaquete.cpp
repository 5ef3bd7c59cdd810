#include "Negocio/Estudio/LecturasDelPaquete.h"

#include "Negocio/Estudio/EstudioFacade.h"

LecturasDelPaquete& LecturasDelPaquete::de(const EstudioFacade& modelo)
{
    // The model is the owner; asking for its companion changes nothing it shows.
    auto& dueno = const_cast<EstudioFacade&>(modelo);
    if (auto* hallada = dueno.findChild<LecturasDelPaquete*>(QString(), Qt::FindDirectChildrenOnly))
        return *hallada;
    return *new LecturasDelPaquete(&dueno);
}
