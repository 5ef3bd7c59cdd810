#include "Dominio/Proyecto/Cara.h"

#include <QHashFunctions>

QJsonObject Cara::aJson(const Cara& c)
{
    return {
        {QStringLiteral("id"), c.id},
        {QStringLiteral("nombre"), c.nombre},
        {QStringLiteral("tipo"), Json::textoDeCaso(c.tipo)},
        {QStringLiteral("material"), c.material},
        {QStringLiteral("montaje"), Montaje::aJson(c.montaje)},
    };
}

Cara Cara::deJson(const QJsonObject& o)
{
    Cara c;
    c.id = Json::texto(o, QStringLiteral("id"));
    c.nombre = Json::texto(o, QStringLiteral("nombre"));
    c.tipo = Json::caso<Tipo>(o, QStringLiteral("tipo"));
    c.material = Json::texto(o, QStringLiteral("material"));
    c.montaje = Montaje::deJson(Json::objeto(o, QStringLiteral("montaje")));
    return c;
}

size_t qHash(const Cara& c, size_t semilla)
{
    return qHashMulti(semilla, c.id, c.nombre, qToUnderlying(c.tipo), c.material, c.montaje);
}
