#include "Dominio/Proyecto/Punto.h"

#include "Dominio/Json/LecturaJson.h"

#include <QHashFunctions>

QJsonObject Punto::aJson(const Punto& p)
{
    return {{QStringLiteral("x"), Json::valor(p.x)}, {QStringLiteral("y"), Json::valor(p.y)}};
}

Punto Punto::deJson(const QJsonObject& o)
{
    return {Json::numero(o, QStringLiteral("x")), Json::numero(o, QStringLiteral("y"))};
}

size_t qHash(const Punto& p, size_t semilla)
{
    return qHashMulti(semilla, p.x, p.y);
}
