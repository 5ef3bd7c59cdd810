#include "Dominio/Proyecto/Montaje.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"

#include <QHashFunctions>

QString Montaje::nombre() const
{
    if (!mm)
        return QStringLiteral("directo");
    return Idioma::formato(QStringLiteral("cámara %lld mm"), {*mm});
}

QJsonObject Montaje::aJson(const Montaje& m)
{
    if (!m.mm)
        return Json::objetoDeCaso(QStringLiteral("directo"));
    return Json::objetoDeCaso(QStringLiteral("camara"), {{QStringLiteral("mm"), *m.mm}});
}

Montaje Montaje::deJson(const QJsonObject& o)
{
    const auto caso = Json::claveDeCaso(o, {QLatin1StringView("directo"), QLatin1StringView("camara")});
    const auto valores = Json::objeto(o, caso);
    if (caso == QLatin1StringView("directo"))
        return directo();
    return camara(Json::entero(valores, QStringLiteral("mm")));
}

size_t qHash(const Montaje& m, size_t semilla)
{
    return qHashMulti(semilla, m.mm.has_value(), m.mm.value_or(0));
}
