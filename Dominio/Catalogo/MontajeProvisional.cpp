/*
 * Stores a mounting as an object with one key, which names the case; only camara carries a value,
 * its mm.
 */
#include "Dominio/Catalogo/MontajeProvisional.h"

#include "Dominio/Json/LecturaJson.h"

QJsonObject Montaje::aJson() const
{
    if (caso == Caso::directo)
        return {{QStringLiteral("directo"), QJsonObject{}}};
    return {{QStringLiteral("camara"), QJsonObject{{QStringLiteral("mm"), Json::valor(static_cast<double>(mm))}}}};
}

Montaje Montaje::deJson(const QJsonObject& o)
{
    const bool directo = o.contains(QStringLiteral("directo"));
    const bool camara = o.contains(QStringLiteral("camara"));
    // Equal flags mean both keys or neither, and then no case can be chosen.
    if (directo == camara)
        Json::fallar(QStringLiteral("Invalid number of keys found, expected one."));
    if (directo) {
        // Nothing to keep: directo has no fields.
        Json::objeto(o, QStringLiteral("directo"));
        return Montaje::directo();
    }
    return Montaje::camara(Json::entero(Json::objeto(o, QStringLiteral("camara")), QStringLiteral("mm")));
}
