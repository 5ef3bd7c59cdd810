/*
 * Converts a room surface to and from JSON and hashes it. `escribir` and `deJson` must agree on
 * key names and case texts, while the mounting is left to `Montaje` on both paths.
 */
#include "Dominio/Proyecto/Cara.h"

#include "Dominio/Json/Escritor.h"

#include <QHashFunctions>

QJsonObject Cara::aJson(const Cara& c)
{
    return Json::aObjeto(c);
}

void Cara::escribir(Json::Escritor& e, const Cara& c)
{
    e.abrirObjeto();
    e.clave("id").texto(c.id);
    e.clave("material").texto(c.material);
    e.clave("montaje").registro(c.montaje);
    e.clave("nombre").texto(c.nombre);
    e.clave("tipo").texto(Json::textoDeCaso(c.tipo));
    e.cerrarObjeto();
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
    // The fields are the ones `operator==` compares, so equal faces hash equal. The kind goes in
    // as its underlying number, and the mounting through its own `qHash`.
    return qHashMulti(semilla, c.id, c.nombre, qToUnderlying(c.tipo), c.material, c.montaje);
}
