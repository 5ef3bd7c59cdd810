#include "Dominio/Proyecto/ElementoSeparador.h"

#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject ElementoSeparador::aJson(const ElementoSeparador& e)
{
    QJsonObject o{
        {QStringLiteral("nombre"), e.nombre},
        {QStringLiteral("descripcion"), e.descripcion},
        {QStringLiteral("area"), Json::valor(e.area)},
        {QStringLiteral("losaContinua"), e.losaContinua},
        {QStringLiteral("fachadaContinua"), e.fachadaContinua},
        {QStringLiteral("ductoCompartido"), e.ductoCompartido},
    };
    if (e.masa)
        o.insert(QStringLiteral("masa"), Json::valor(*e.masa));
    if (e.alto)
        o.insert(QStringLiteral("alto"), Json::valor(*e.alto));
    return o;
}

ElementoSeparador ElementoSeparador::deJson(const QJsonObject& o)
{
    ElementoSeparador e;
    e.nombre = Json::texto(o, QStringLiteral("nombre"));
    e.descripcion = Json::texto(o, QStringLiteral("descripcion"));
    e.area = Json::numero(o, QStringLiteral("area"));
    e.masa = Json::numeroOpcional(o, QStringLiteral("masa"));
    e.alto = Json::numeroOpcional(o, QStringLiteral("alto"));
    e.losaContinua = Json::booleano(o, QStringLiteral("losaContinua"));
    e.fachadaContinua = Json::booleano(o, QStringLiteral("fachadaContinua"));
    e.ductoCompartido = Json::booleano(o, QStringLiteral("ductoCompartido"));
    return e;
}

size_t qHash(const ElementoSeparador& e, size_t semilla)
{
    return Hash::campos(semilla, e.nombre, e.descripcion, e.area, e.masa, e.alto, e.losaContinua, e.fachadaContinua,
                        e.ductoCompartido);
}
