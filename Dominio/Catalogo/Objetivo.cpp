/*
 * Converts a room target to and from a JSON object, using the same four keys in both directions.
 */
#include "Dominio/Catalogo/Objetivo.h"

#include "Dominio/Json/LecturaJson.h"

QJsonObject Objetivo::aJson(const Objetivo& o)
{
    return {
        {QStringLiteral("t"), Json::valor(o.t)},
        {QStringLiteral("tolerancia"), Json::valor(o.tolerancia)},
        {QStringLiteral("nc"), Json::valor(static_cast<double>(o.nc))},
        {QStringLiteral("referencia"), o.referencia},
    };
}

Objetivo Objetivo::deJson(const QJsonObject& o)
{
    Objetivo r;
    r.t = Json::numero(o, QStringLiteral("t"));
    r.tolerancia = Json::numero(o, QStringLiteral("tolerancia"));
    // Written as a double, the number type of JSON, but read back as a whole number.
    r.nc = Json::entero(o, QStringLiteral("nc"));
    r.referencia = Json::texto(o, QStringLiteral("referencia"));
    return r;
}
