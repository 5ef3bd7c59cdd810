#include "Dominio/Proyecto/Posicion.h"

#include "Dominio/Proyecto/Hash.h"

QJsonObject Posicion::aJson(const Posicion& p)
{
    return {
        {QStringLiteral("numero"), p.numero},
        {QStringLiteral("x"), Json::valor(p.x)},
        {QStringLiteral("y"), Json::valor(p.y)},
        {QStringLiteral("z"), Json::valor(p.z)},
        {QStringLiteral("origen"), Json::textoDeCaso(p.origen)},
    };
}

Posicion Posicion::deJson(const QJsonObject& o)
{
    Posicion p;
    p.numero = Json::entero(o, QStringLiteral("numero"));
    p.x = Json::numero(o, QStringLiteral("x"));
    p.y = Json::numero(o, QStringLiteral("y"));
    p.z = Json::numero(o, QStringLiteral("z"));
    p.origen = Json::caso<Origen>(o, QStringLiteral("origen"));
    return p;
}

size_t qHash(const Posicion& p, size_t semilla)
{
    return Hash::campos(semilla, p.numero, p.x, p.y, p.z, p.origen);
}
