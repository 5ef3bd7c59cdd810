/*
 * Holds, in a map shared by the whole process, the office record on the other side of each step.
 */
#include "Negocio/Medicion/DeshacerOficina.h"

#include <map>

namespace Medicion {

namespace {

// Main thread only, like the undo stacks.
std::map<QUuid, std::optional<MedicionDeOficina>>& recordados()
{
    static std::map<QUuid, std::optional<MedicionDeOficina>> mapa;
    return mapa;
}

} // namespace

QUuid recordarOficina(std::optional<MedicionDeOficina> otroLado)
{
    const QUuid paso = QUuid::createUuid();
    recordados().emplace(paso, std::move(otroLado));
    return paso;
}

bool cruzarOficina(const std::optional<QUuid>& paso, Proyecto& proyecto)
{
    if (!paso)
        return false;
    const auto it = recordados().find(*paso);
    if (it == recordados().end())
        return false;
    // The replaced record stays under the same identifier, so crossing the step a second time
    // brings it back.
    std::swap(it->second, proyecto.oficina);
    return true;
}

} // namespace Medicion
