/*
 * Converts a treatment proposal to and from JSON and hashes it, pieces included. The pieces form a
 * nested list of records in vector order, and that order also takes part in equality.
 */
#include "Dominio/Proyecto/Version.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Version::aJson(const Version& v)
{
    return Json::aObjeto(v);
}

void Version::escribir(Json::Escritor& e, const Version& v)
{
    e.abrirObjeto();
    e.clave("id").uuid(v.id);
    e.clave("nombre").texto(v.nombre);
    e.clave("piezas").registros(v.piezas);
    e.cerrarObjeto();
}

Version Version::deJson(const QJsonObject& o)
{
    Version v;
    // Overwrites the random identifier made by the default constructor, so a loaded proposal keeps
    // its identity.
    v.id = Json::uuid(o, QStringLiteral("id"));
    v.nombre = Json::texto(o, QStringLiteral("nombre"));
    v.piezas = Json::registrosDe<Pieza>(o, QStringLiteral("piezas"));
    return v;
}

size_t qHash(const Version& v, size_t semilla)
{
    return Hash::campos(semilla, v.id, v.nombre, v.piezas);
}
