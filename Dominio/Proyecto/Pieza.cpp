/*
 * Names the kinds of treatment piece, and stores, restores and hashes a piece. Dimensions,
 * material and face are always written; the centre and the elevation only when set. The face
 * travels as plain text and is not looked up here, so a piece can be read before or without the
 * surface it refers to.
 */
#include "Dominio/Proyecto/Pieza.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QString Pieza::nombre(Tipo tipo)
{
    switch (tipo) {
    case Tipo::panel: return QStringLiteral("Panel");
    case Tipo::trampa: return QStringLiteral("Trampa");
    case Tipo::nube: return QStringLiteral("Nube");
    case Tipo::difusor: return QStringLiteral("Difusor");
    }
    // No `default` in the switch lets a compiler warn when a new kind has no name; at run time
    // such a kind gives an empty string.
    return {};
}

QJsonObject Pieza::aJson(const Pieza& p)
{
    return Json::aObjeto(p);
}

void Pieza::escribir(Json::Escritor& e, const Pieza& p)
{
    e.abrirObjeto();
    e.clave("alto").numero(p.alto);
    e.clave("ancho").numero(p.ancho);
    e.clave("camaraMM").entero(p.camaraMM);
    e.clave("cara").texto(p.cara);
    if (p.centro)
        e.clave("centro").registro(*p.centro);
    // An elevation of 0 is a real value and is written; only an unset one is left out.
    if (p.elevacion)
        e.clave("elevacion").numero(*p.elevacion);
    e.clave("espesorMM").entero(p.espesorMM);
    e.clave("id").uuid(p.id);
    e.clave("material").texto(p.material);
    e.clave("posicion").numero(p.posicion);
    e.clave("tipo").texto(Json::textoDeCaso(p.tipo));
    e.cerrarObjeto();
}

Pieza Pieza::deJson(const QJsonObject& o)
{
    Pieza p;
    // Replaces any id the new piece began with, so it keeps its identity between sessions.
    p.id = Json::uuid(o, QStringLiteral("id"));
    p.tipo = Json::caso<Tipo>(o, QStringLiteral("tipo"));
    p.material = Json::texto(o, QStringLiteral("material"));
    p.cara = Json::texto(o, QStringLiteral("cara"));
    p.posicion = Json::numero(o, QStringLiteral("posicion"));
    p.ancho = Json::numero(o, QStringLiteral("ancho"));
    p.alto = Json::numero(o, QStringLiteral("alto"));
    p.espesorMM = Json::entero(o, QStringLiteral("espesorMM"));
    p.camaraMM = Json::entero(o, QStringLiteral("camaraMM"));
    p.centro = Json::registroOpcional<Punto>(o, QStringLiteral("centro"));
    p.elevacion = Json::numeroOpcional(o, QStringLiteral("elevacion"));
    return p;
}

size_t qHash(const Pieza& p, size_t semilla)
{
    // An absent centre or elevation hashes as 0 and a present one by its value, in the fixed order
    // given here.
    return Hash::campos(semilla, p.id, p.tipo, p.material, p.cara, p.posicion, p.ancho, p.alto, p.espesorMM,
                        p.camaraMM, p.centro, p.elevacion);
}
