/*
 * Carries an installation check to JSON and back. `escribir` and `deJson` must agree on the keys
 * and on the kind of each value, so a field added to one has to be added to the other.
 */
#include "Dominio/Catalogo/Verificacion.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"

QJsonObject Verificacion::aJson(const Verificacion& v)
{
    return Json::aObjeto(v);
}

void Verificacion::escribir(Json::Escritor& e, const Verificacion& v)
{
    // The keys go out in alphabetical order; a new one belongs at its place in it.
    e.abrirObjeto();
    e.clave("barrido").uuid(v.barrido);
    e.clave("cerrado").booleano(v.cerrado);
    e.clave("dentro").booleanos(v.dentro);
    e.clave("fecha").texto(Json::textoDeFecha(v.fecha));
    e.clave("medido").numerosOpcionales(v.medido);
    e.clave("prometido").numeros(v.prometido);
    e.cerrarObjeto();
}

Verificacion Verificacion::deJson(const QJsonObject& o)
{
    Verificacion v;
    v.fecha = Json::fecha(o, QStringLiteral("fecha"));
    v.barrido = Json::uuid(o, QStringLiteral("barrido"));
    v.medido = Json::numerosOpcionales(Json::lista(o, QStringLiteral("medido")), QStringLiteral("medido"));
    v.prometido = Json::numeros(Json::lista(o, QStringLiteral("prometido")), QStringLiteral("prometido"));
    for (const auto& b : Json::lista(o, QStringLiteral("dentro"))) {
        // `toBool` turns a value of another type into false, which would read as a band that
        // failed, so the type is tested first.
        if (!b.isBool())
            Json::fallar(QStringLiteral("\"dentro\" debía ser una lista de valores lógicos"));
        v.dentro.push_back(b.toBool());
    }
    v.cerrado = Json::booleano(o, QStringLiteral("cerrado"));
    return v;
}
