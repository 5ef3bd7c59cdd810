/*
 * Converts an analysis finding to and from JSON and hashes it. The frequency is the one optional
 * field: it is left out when absent instead of being written as 0, so a finding without one stays
 * distinct.
 */
#include "Dominio/Proyecto/Hallazgo.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Hallazgo::aJson(const Hallazgo& h)
{
    return Json::aObjeto(h);
}

void Hallazgo::escribir(Json::Escritor& e, const Hallazgo& h)
{
    e.abrirObjeto();
    e.clave("accion").texto(h.accion);
    e.clave("causa").texto(h.causa);
    if (h.frecuencia)
        e.clave("frecuencia").numero(*h.frecuencia);
    e.clave("id").uuid(h.id);
    e.clave("magnitud").numero(h.magnitud);
    e.clave("tipo").texto(Json::textoDeCaso(h.tipo));
    e.cerrarObjeto();
}

Hallazgo Hallazgo::deJson(const QJsonObject& o)
{
    // The random id that a new record gets is replaced by the stored one, which keeps a finding
    // equal to itself across a save and load.
    Hallazgo h;
    h.id = Json::uuid(o, QStringLiteral("id"));
    h.tipo = Json::caso<Tipo>(o, QStringLiteral("tipo"));
    h.frecuencia = Json::numeroOpcional(o, QStringLiteral("frecuencia"));
    h.magnitud = Json::numero(o, QStringLiteral("magnitud"));
    h.causa = Json::texto(o, QStringLiteral("causa"));
    h.accion = Json::texto(o, QStringLiteral("accion"));
    return h;
}

size_t qHash(const Hallazgo& h, size_t semilla)
{
    return Hash::campos(semilla, h.id, h.tipo, h.frecuencia, h.magnitud, h.causa, h.accion);
}
