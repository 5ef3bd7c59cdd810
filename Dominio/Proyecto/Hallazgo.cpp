#include "Dominio/Proyecto/Hallazgo.h"

#include "Dominio/Proyecto/Hash.h"

QJsonObject Hallazgo::aJson(const Hallazgo& h)
{
    QJsonObject o{
        {QStringLiteral("id"), Json::textoDeUuid(h.id)},
        {QStringLiteral("tipo"), Json::textoDeCaso(h.tipo)},
        {QStringLiteral("magnitud"), Json::valor(h.magnitud)},
        {QStringLiteral("causa"), h.causa},
        {QStringLiteral("accion"), h.accion},
    };
    if (h.frecuencia)
        o.insert(QStringLiteral("frecuencia"), Json::valor(*h.frecuencia));
    return o;
}

Hallazgo Hallazgo::deJson(const QJsonObject& o)
{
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
