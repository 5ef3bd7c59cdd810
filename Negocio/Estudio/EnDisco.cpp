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
    anotarGuardado(id, true);
}

bool EnDisco::sinGuardar(const EstudioFacade& modelo, const QUuid& id)
{
    const auto* enDisco = modelo.findChild<const EnDisco*>(QString(), Qt::FindDirectChildrenOnly);
    return enDisco && enDisco->sinGuardar_.contains(id);
}

void EnDisco::anotarGuardado(const QUuid& id, bool guardado)
{
    if (guardado == !sinGuardar_.contains(id))
        return;
    if (guardado)
        sinGuardar_.remove(id);
    else
        sinGuardar_.insert(id);
    emit sinGuardarCambio();
}
