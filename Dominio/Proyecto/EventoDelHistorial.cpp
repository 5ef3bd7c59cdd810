/*
 * Stores and restores one history entry and hashes it. The room snapshot passes through as plain
 * text in both directions and is never parsed here, so an entry can be loaded whatever its
 * snapshot holds.
 */
#include "Dominio/Proyecto/EventoDelHistorial.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject EventoDelHistorial::aJson(const EventoDelHistorial& h)
{
    return Json::aObjeto(h);
}

void EventoDelHistorial::escribir(Json::Escritor& e, const EventoDelHistorial& h)
{
    e.abrirObjeto();
    e.clave("deshecho").booleano(h.deshecho);
    e.clave("detalle").texto(h.detalle);
    e.clave("fecha").texto(Json::textoDeFechaValida(h.fecha));
    e.clave("id").uuid(h.id);
    if (h.instantanea)
        e.clave("instantanea").texto(*h.instantanea);
    // The test is for presence, so room index 0 is written like the others.
    if (h.recinto)
        e.clave("recinto").entero(*h.recinto);
    e.clave("tipo").texto(Json::textoDeCaso(h.tipo));
    e.clave("titulo").texto(h.titulo);
    e.cerrarObjeto();
}

EventoDelHistorial EventoDelHistorial::deJson(const QJsonObject& o)
{
    // A new record starts with a random id and the current time. Both must be overwritten from the
    // document, or the same entry would compare unequal after each load.
    EventoDelHistorial e;
    e.id = Json::uuid(o, QStringLiteral("id"));
    e.tipo = Json::caso<Tipo>(o, QStringLiteral("tipo"));
    e.titulo = Json::texto(o, QStringLiteral("titulo"));
    e.detalle = Json::texto(o, QStringLiteral("detalle"));
    e.fecha = Json::fecha(o, QStringLiteral("fecha"));
    e.deshecho = Json::booleano(o, QStringLiteral("deshecho"));
    e.instantanea = Json::textoOpcional(o, QStringLiteral("instantanea"));
    e.recinto = Json::enteroOpcional(o, QStringLiteral("recinto"));
    return e;
}

size_t qHash(const EventoDelHistorial& e, size_t semilla)
{
    return Hash::campos(semilla, e.id, e.tipo, e.titulo, e.detalle, e.fecha, e.deshecho, e.instantanea, e.recinto);
}
