/*
 * Converts own prices and suppliers to and from JSON. A price's supplier and unit are optional and
 * their keys are left out when absent; a supplier has all its fields written, empty or not. Unit
 * texts go through Material, so both records share one spelling.
 */
#include "Dominio/Catalogo/Catalogo.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"

namespace Catalogo {

QJsonObject PrecioPropio::aJson(const PrecioPropio& p)
{
    QJsonObject o{
        {QStringLiteral("precio"), Json::valor(p.precio)},
        {QStringLiteral("fecha"), p.fecha},
    };
    if (p.proveedor)
        o.insert(QStringLiteral("proveedor"), *p.proveedor);
    if (p.unidad)
        o.insert(QStringLiteral("unidad"), Material::textoDe(*p.unidad));
    return o;
}

PrecioPropio PrecioPropio::deJson(const QJsonObject& o)
{
    PrecioPropio p;
    p.precio = Json::numero(o, QStringLiteral("precio"));
    p.fecha = Json::texto(o, QStringLiteral("fecha"));
    p.proveedor = Json::textoOpcional(o, QStringLiteral("proveedor"));
    if (auto t = Json::textoOpcional(o, QStringLiteral("unidad"))) {
        p.unidad = Material::unidadDeTexto(*t);
        // Without this check an unknown unit such as "kg" would leave the field empty, just as if
        // the key were missing.
        if (!p.unidad)
            Json::fallar(Idioma::traducir(QStringLiteral("«%1» no es un valor válido de \"unidad\"")).arg(*t));
    }
    return p;
}

QJsonObject Proveedor::aJson(const Proveedor& v)
{
    return {
        {QStringLiteral("id"), Json::textoDeUuid(v.id)},
        {QStringLiteral("nombre"), v.nombre},
        {QStringLiteral("contacto"), v.contacto},
        {QStringLiteral("telefono"), v.telefono},
        {QStringLiteral("correo"), v.correo},
        {QStringLiteral("notas"), v.notas},
    };
}

Proveedor Proveedor::deJson(const QJsonObject& o)
{
    Proveedor p;
    // aJson stores the id as text; here it is parsed back.
    p.id = Json::uuid(o, QStringLiteral("id"));
    p.nombre = Json::texto(o, QStringLiteral("nombre"));
    p.contacto = Json::texto(o, QStringLiteral("contacto"));
    p.telefono = Json::texto(o, QStringLiteral("telefono"));
    p.correo = Json::texto(o, QStringLiteral("correo"));
    p.notas = Json::texto(o, QStringLiteral("notas"));
    return p;
}

} // namespace Catalogo
