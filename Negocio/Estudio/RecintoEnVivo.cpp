#include "Negocio/Estudio/RecintoEnVivo.h"

#include "Negocio/Estudio/EstudioFacade.h"

RecintoEnVivo::RecintoEnVivo(EstudioFacade& modelo) : QObject(&modelo) {}

RecintoEnVivo& RecintoEnVivo::de(const EstudioFacade& modelo)
{
    // The model is the owner; asking for its companion changes nothing it shows.
    auto& dueno = const_cast<EstudioFacade&>(modelo);
    if (auto* hallado = dueno.findChild<RecintoEnVivo*>(QString(), Qt::FindDirectChildrenOnly))
        return *hallado;
    return *new RecintoEnVivo(dueno);
}
