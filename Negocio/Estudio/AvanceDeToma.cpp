#include "Negocio/Estudio/AvanceDeToma.h"

#include "Negocio/Estudio/EstudioFacade.h"

AvanceDeToma::AvanceDeToma(EstudioFacade& modelo) : QObject(&modelo) {}

AvanceDeToma& AvanceDeToma::de(const EstudioFacade& modelo)
{
    // The model is the owner; asking for its companion changes nothing it shows.
    auto& dueno = const_cast<EstudioFacade&>(modelo);
    if (auto* hallado = dueno.findChild<AvanceDeToma*>(QString(), Qt::FindDirectChildrenOnly))
        return *hallado;
    return *new AvanceDeToma(dueno);
}
