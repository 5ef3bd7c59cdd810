/*
 * Converts a microphone position to and from JSON and hashes it.
 */
#include "Dominio/Proyecto/Posicion.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Posicion::aJson(const Posicion& p)
{
    return Json::aObjeto(p);
}

void Posicion::escribir(Json::Escritor& e, const Posicion& p)
{
    e.abrirObjeto();
    e.clave("numero").entero(p.numero);
    // The origin is stored as its text from the case table in the header, so reordering the enum
    // leaves stored documents readable, while changing a text does not.
    e.clave("origen").texto(Json::textoDeCaso(p.origen));
    e.clave("x").numero(p.x);
    e.clave("y").numero(p.y);
    e.clave("z").numero(p.z);
    e.cerrarObjeto();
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
    // Takes in every member, not just the number: two positions with the same number but other
    // coordinates are unequal.
    return Hash::campos(semilla, p.numero, p.x, p.y, p.z, p.origen);
}
