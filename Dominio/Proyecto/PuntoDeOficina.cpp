#include "Dominio/Proyecto/PuntoDeOficina.h"

#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject PuntoDeOficina::aJson(const PuntoDeOficina& p)
{
    return {
        {QStringLiteral("distancia"), Json::valor(p.distancia)},
        {QStringLiteral("sti"), Json::valor(p.sti)},
        {QStringLiteral("hablaA"), Json::valor(p.hablaA)},
    };
}

PuntoDeOficina PuntoDeOficina::deJson(const QJsonObject& o)
{
    return {Json::numero(o, QStringLiteral("distancia")), Json::numero(o, QStringLiteral("sti")),
            Json::numero(o, QStringLiteral("hablaA"))};
}

size_t qHash(const PuntoDeOficina& p, size_t semilla)
{
    return Hash::campos(semilla, p.distancia, p.sti, p.hablaA);
}
