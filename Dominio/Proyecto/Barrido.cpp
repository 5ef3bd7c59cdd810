#include "Dominio/Proyecto/Barrido.h"

#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Barrido::aJson(const Barrido& b)
{
    return {
        {QStringLiteral("id"), Json::textoDeUuid(b.id)},
        {QStringLiteral("fecha"), Json::textoDeFechaValida(b.fecha)},
        {QStringLiteral("tomas"), Json::aLista(b.tomas)},
        {QStringLiteral("vigente"), b.vigente},
        {QStringLiteral("cerrado"), b.cerrado},
    };
}

Barrido Barrido::deJson(const QJsonObject& o)
{
    Barrido b;
    b.id = Json::uuid(o, QStringLiteral("id"));
    b.fecha = Json::fecha(o, QStringLiteral("fecha"));
    b.tomas = Json::registrosDe<Toma>(o, QStringLiteral("tomas"));
    b.vigente = Json::booleano(o, QStringLiteral("vigente"));
    b.cerrado = Json::booleanoOpcional(o, QStringLiteral("cerrado")).value_or(b.vigente);
    return b;
}

size_t qHash(const Barrido& b, size_t semilla)
{
    return Hash::campos(semilla, b.id, b.fecha, b.tomas, b.vigente, b.cerrado);
}
