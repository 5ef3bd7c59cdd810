/*
 * Names a mounting, stores it as a JSON object whose single key tells the case, and hashes it. The
 * presence of `mm` alone decides the case throughout.
 */
#include "Dominio/Proyecto/Montaje.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Json/Escritor.h"

#include <QHashFunctions>

QString Montaje::nombre() const
{
    if (!mm)
        return QStringLiteral("directo");
    return Idioma::formato(QStringLiteral("cámara %lld mm"), {*mm});
}

QJsonObject Montaje::aJson(const Montaje& m)
{
    return Json::aObjeto(m);
}

void Montaje::escribir(Json::Escritor& e, const Montaje& m)
{
    e.abrirObjeto();
    if (m.mm) {
        // A 50 mm cavity becomes {"camara": {"mm": 50}}; the inner object must be closed before
        // the outer one.
        e.clave("camara").abrirObjeto();
        e.clave("mm").entero(*m.mm);
        e.cerrarObjeto();
    } else {
        e.clave("directo").abrirObjeto();
        e.cerrarObjeto();
    }
    e.cerrarObjeto();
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
    // Presence is hashed beside the depth because a cavity of 0 mm and a direct mounting would
    // otherwise feed in the same value.
    return qHashMulti(semilla, m.mm.has_value(), m.mm.value_or(0));
}
