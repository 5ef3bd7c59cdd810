/*
 * Names the kinds of opening and carries an opening to and from JSON. Writing and reading must
 * agree on the eight keys and on the kind's text, which comes from the table beside the struct.
 */
#include "Dominio/Proyecto/Abertura.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Escritor.h"

#include <QHashFunctions>

QString Abertura::nombre(Tipo tipo)
{
    switch (tipo) {
    case Tipo::ventana: return QStringLiteral("Ventana");
    case Tipo::puerta: return QStringLiteral("Puerta");
    case Tipo::vano: return Idioma::traducir(QStringLiteral("Hueco"));
    case Tipo::domo: return QStringLiteral("Domo");
    }
    // Reached just by a value outside the enum, such as a bad cast.
    return {};
}

QJsonObject Abertura::aJson(const Abertura& a)
{
    return Json::aObjeto(a);
}

void Abertura::escribir(Json::Escritor& e, const Abertura& a)
{
    // Keys go out in character order, capitals first, hence "aLaEsquina" before "alfeizar". A new
    // key belongs in its sorted place.
    e.abrirObjeto();
    e.clave("aLaEsquina").numero(a.aLaEsquina);
    e.clave("alfeizar").numero(a.alfeizar);
    e.clave("alto").numero(a.alto);
    e.clave("ancho").numero(a.ancho);
    e.clave("cara").texto(a.cara);
    e.clave("id").uuid(a.id);
    e.clave("material").texto(a.material);
    e.clave("tipo").texto(Json::textoDeCaso(a.tipo));
    e.cerrarObjeto();
}

Abertura Abertura::deJson(const QJsonObject& o)
{
    // No key has a fallback here, unlike the optional ones of a loudspeaker.
    Abertura a;
    a.id = Json::uuid(o, QStringLiteral("id"));
    a.tipo = Json::caso<Tipo>(o, QStringLiteral("tipo"));
    a.cara = Json::texto(o, QStringLiteral("cara"));
    a.ancho = Json::numero(o, QStringLiteral("ancho"));
    a.alto = Json::numero(o, QStringLiteral("alto"));
    a.alfeizar = Json::numero(o, QStringLiteral("alfeizar"));
    a.aLaEsquina = Json::numero(o, QStringLiteral("aLaEsquina"));
    a.material = Json::texto(o, QStringLiteral("material"));
    return a;
}

size_t qHash(const Abertura& a, size_t semilla)
{
    return qHashMulti(semilla, a.id, qToUnderlying(a.tipo), a.cara, a.ancho, a.alto, a.alfeizar, a.aLaEsquina, a.material);
}
