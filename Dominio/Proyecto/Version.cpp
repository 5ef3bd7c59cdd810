#include "Dominio/Proyecto/Version.h"

#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Version::aJson(const Version& v)
{
    return {
        {QStringLiteral("id"), Json::textoDeUuid(v.id)},
        {QStringLiteral("nombre"), v.nombre},
        {QStringLiteral("piezas"), Json::aLista(v.piezas)},
    };
}

Version Version::deJson(const QJsonObject& o)
{
    Version v;
    v.id = Json::uuid(o, QStringLiteral("id"));
    v.nombre = Json::texto(o, QStringLiteral("nombre"));
    v.piezas = Json::registrosDe<Pieza>(o, QStringLiteral("piezas"));
    return v;
}

size_t qHash(const Version& v, size_t semilla)
{
    return Hash::campos(semilla, v.id, v.nombre, v.piezas);
}
