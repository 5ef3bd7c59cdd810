/*
 * Converts one office measurement point to and from JSON and hashes it.
 */
#include "Dominio/Proyecto/PuntoDeOficina.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject PuntoDeOficina::aJson(const PuntoDeOficina& p)
{
    return Json::aObjeto(p);
}

void PuntoDeOficina::escribir(Json::Escritor& e, const PuntoDeOficina& p)
{
    e.abrirObjeto();
    e.clave("distancia").numero(p.distancia);
    e.clave("hablaA").numero(p.hablaA);
    e.clave("sti").numero(p.sti);
    e.cerrarObjeto();
}

PuntoDeOficina PuntoDeOficina::deJson(const QJsonObject& o)
{
    // The braces fill the members in declaration order, which is not the order the keys are
    // written in: the index comes second here and last in the writer. All three are doubles, so a
    // swap would compile and silently exchange values.
    return {Json::numero(o, QStringLiteral("distancia")), Json::numero(o, QStringLiteral("sti")),
            Json::numero(o, QStringLiteral("hablaA"))};
}

size_t qHash(const PuntoDeOficina& p, size_t semilla)
{
    return Hash::campos(semilla, p.distancia, p.sti, p.hablaA);
}
