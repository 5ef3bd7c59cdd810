#include "Dominio/Proyecto/EventoDelHistorial.h"

#include "Dominio/Proyecto/Hash.h"

QJsonObject EventoDelHistorial::aJson(const EventoDelHistorial& e)
{
    QJsonObject o{
        {QStringLiteral("id"), Json::textoDeUuid(e.id)},
        {QStringLiteral("tipo"), Json::textoDeCaso(e.tipo)},
        {QStringLiteral("titulo"), e.titulo},
        {QStringLiteral("detalle"), e.detalle},
        {QStringLiteral("fecha"), Json::textoDeFechaValida(e.fecha)},
        {QStringLiteral("deshecho"), e.deshecho},
    };
    if (e.instantanea)
        o.insert(QStringLiteral("instantanea"), *e.instantanea);
    if (e.recinto)
        o.insert(QStringLiteral("recinto"), *e.recinto);
    return o;
}

EventoDelHistorial EventoDelHistorial::deJson(const QJsonObject& o)
{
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
