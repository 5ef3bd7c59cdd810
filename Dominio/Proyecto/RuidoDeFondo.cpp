/*
 * Converts a background-noise measurement to and from JSON and hashes it. The written keys follow
 * alphabetical order, while reading looks each one up by name, so the two orders need not agree.
 */
#include "Dominio/Proyecto/RuidoDeFondo.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject RuidoDeFondo::aJson(const RuidoDeFondo& r)
{
    return Json::aObjeto(r);
}

void RuidoDeFondo::escribir(Json::Escritor& e, const RuidoDeFondo& r)
{
    e.abrirObjeto();
    e.clave("condicion").texto(Json::textoDeCaso(r.condicion));
    e.clave("dB").numeros(r.dB);
    e.clave("fecha").texto(Json::textoDeFechaValida(r.fecha));
    e.clave("nc").entero(r.nc);
    e.cerrarObjeto();
}

RuidoDeFondo RuidoDeFondo::deJson(const QJsonObject& o)
{
    RuidoDeFondo r;
    r.fecha = Json::fecha(o, QStringLiteral("fecha"));
    r.dB = Json::numeros(Json::lista(o, QStringLiteral("dB")), QStringLiteral("dB"));
    r.nc = Json::entero(o, QStringLiteral("nc"));
    // The condition travels as the text that the Textos table pairs with it, so renaming an entry
    // there changes what stored projects must contain.
    r.condicion = Json::caso<Condicion>(o, QStringLiteral("condicion"));
    return r;
}

size_t qHash(const RuidoDeFondo& r, size_t semilla)
{
    return Hash::campos(semilla, r.fecha, r.dB, r.nc, r.condicion);
}
