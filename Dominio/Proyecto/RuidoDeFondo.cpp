#include "Dominio/Proyecto/RuidoDeFondo.h"

#include "Dominio/Proyecto/Hash.h"

QJsonObject RuidoDeFondo::aJson(const RuidoDeFondo& r)
{
    return {
        {QStringLiteral("fecha"), Json::textoDeFechaValida(r.fecha)},
        {QStringLiteral("dB"), Json::valores(r.dB)},
        {QStringLiteral("nc"), r.nc},
        {QStringLiteral("condicion"), Json::textoDeCaso(r.condicion)},
    };
}

RuidoDeFondo RuidoDeFondo::deJson(const QJsonObject& o)
{
    RuidoDeFondo r;
    r.fecha = Json::fecha(o, QStringLiteral("fecha"));
    r.dB = Json::numeros(Json::lista(o, QStringLiteral("dB")), QStringLiteral("dB"));
    r.nc = Json::entero(o, QStringLiteral("nc"));
    r.condicion = Json::caso<Condicion>(o, QStringLiteral("condicion"));
    return r;
}

size_t qHash(const RuidoDeFondo& r, size_t semilla)
{
    return Hash::campos(semilla, r.fecha, r.dB, r.nc, r.condicion);
}
