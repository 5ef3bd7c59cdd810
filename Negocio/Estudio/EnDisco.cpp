#include "Negocio/Estudio/EnDisco.h"

#include "Negocio/Estudio/EstudioFacade.h"

EnDisco& EnDisco::de(EstudioFacade& modelo)
{
    if (auto* enDisco = modelo.findChild<EnDisco*>(QString(), Qt::FindDirectChildrenOnly))
        return *enDisco;
    return *new EnDisco(&modelo);
}

void EnDisco::olvidar(const QUuid& id)
{
    procedencias.remove(id);
    cambiados.remove(id);
}
