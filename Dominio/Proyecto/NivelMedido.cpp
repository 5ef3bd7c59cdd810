#include "Dominio/Proyecto/NivelMedido.h"

#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject NivelMedido::aJson(const NivelMedido& n)
{
    return {
        {QStringLiteral("id"), Json::textoDeUuid(n.id)},
        {QStringLiteral("posicion"), n.posicion},
        {QStringLiteral("niveles"), Json::valoresOpcionales(n.niveles)},
        {QStringLiteral("fecha"), Json::textoDeFechaValida(n.fecha)},
    };
}

NivelMedido NivelMedido::deJson(const QJsonObject& o)
{
    NivelMedido n;
    n.id = Json::uuid(o, QStringLiteral("id"));
    n.posicion = Json::entero(o, QStringLiteral("posicion"));
    n.niveles = Json::numerosOpcionales(Json::lista(o, QStringLiteral("niveles")), QStringLiteral("niveles"));
    n.fecha = Json::fecha(o, QStringLiteral("fecha"));
    return n;
}

size_t qHash(const NivelMedido& n, size_t semilla)
{
    return Hash::campos(semilla, n.id, n.posicion, n.niveles, n.fecha);
}
