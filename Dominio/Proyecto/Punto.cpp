/*
 * Converts a plan point to and from JSON and hashes it, whatever unit its owner gives the
 * coordinates.
 */
#include "Dominio/Proyecto/Punto.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"

#include <QHashFunctions>

QJsonObject Punto::aJson(const Punto& p)
{
    return Json::aObjeto(p);
}

void Punto::escribir(Json::Escritor& e, const Punto& p)
{
    e.abrirObjeto();
    e.clave("x").numero(p.x);
    e.clave("y").numero(p.y);
    e.cerrarObjeto();
}

Punto Punto::deJson(const QJsonObject& o)
{
    // Filled by position, so the order must follow the members: x, then y.
    return {Json::numero(o, QStringLiteral("x")), Json::numero(o, QStringLiteral("y"))};
}

size_t qHash(const Punto& p, size_t semilla)
{
    return qHashMulti(semilla, p.x, p.y);
}
