#include "Dominio/Catalogo/Verificacion.h"

#include "Dominio/Json/LecturaJson.h"

QJsonObject Verificacion::aJson(const Verificacion& v)
{
    QJsonArray banderas;
    for (bool b : v.dentro)
        banderas.append(b);
    return {
        {QStringLiteral("fecha"), Json::textoDeFecha(v.fecha)},
        {QStringLiteral("barrido"), Json::textoDeUuid(v.barrido)},
        {QStringLiteral("medido"), Json::valoresOpcionales(v.medido)},
        {QStringLiteral("prometido"), Json::valores(v.prometido)},
        {QStringLiteral("dentro"), banderas},
        {QStringLiteral("cerrado"), v.cerrado},
    };
}

Verificacion Verificacion::deJson(const QJsonObject& o)
{
    Verificacion v;
    v.fecha = Json::fecha(o, QStringLiteral("fecha"));
    v.barrido = Json::uuid(o, QStringLiteral("barrido"));
    v.medido = Json::numerosOpcionales(Json::lista(o, QStringLiteral("medido")), QStringLiteral("medido"));
    v.prometido = Json::numeros(Json::lista(o, QStringLiteral("prometido")), QStringLiteral("prometido"));
    for (const auto& b : Json::lista(o, QStringLiteral("dentro"))) {
        if (!b.isBool())
            Json::fallar(QStringLiteral("\"dentro\" debía ser una lista de valores lógicos"));
        v.dentro.push_back(b.toBool());
    }
    v.cerrado = Json::booleano(o, QStringLiteral("cerrado"));
    return v;
}
