/*
 * Reads a band list in two steps, so that a missing list stays distinct from a list with absent
 * bands.
 */
#include "Dominio/Proyecto/PorBandas.h"

#include "Dominio/Json/LecturaJson.h"

namespace PorBandas {

std::optional<Lista> leerOpcional(const QJsonObject& o, const QString& clave)
{
    if (auto l = Json::listaOpcional(o, clave))
        return Json::numerosOpcionales(*l, clave);
    return std::nullopt;
}

} // namespace PorBandas
