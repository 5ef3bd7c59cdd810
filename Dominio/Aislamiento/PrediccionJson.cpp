/*
 * Writes wall layers and build-ups as JSON, reads them back and hashes them. The two escribir
 * methods and the two deJson methods have to agree on every key, and a build-up handles its layers
 * through the layer versions. A field added to either struct needs a place in both the writer and
 * the reader, or it is lost on a round trip.
 */
#include "Dominio/Aislamiento/Hash.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Json/Escritor.h"

namespace Prediccion {

QJsonObject Capa::aJson(const Capa& c)
{
    return Json::aObjeto(c);
}

void Capa::escribir(Json::Escritor& e, const Capa& c)
{
    // The keys go out in alphabetical order, not in the order of the struct; a new key belongs at
    // its sorted place.
    e.abrirObjeto();
    e.clave("espesorMM").numero(c.espesorMM);
    e.clave("id").uuid(c.id);
    e.clave("masaSuperficial").numero(c.masaSuperficial);
    // An absent modulus leaves the key out altogether, which is why deJson reads it with
    // numeroOpcional.
    if (c.moduloElastico)
        e.clave("moduloElastico").numero(*c.moduloElastico);
    e.clave("nombre").texto(c.nombre);
    e.clave("perdida").numero(c.perdida);
    e.clave("tipo").texto(Json::textoDeCaso(c.tipo));
    e.cerrarObjeto();
}

Capa Capa::deJson(const QJsonObject& o)
{
    Capa c;
    c.id = Json::uuid(o, QStringLiteral("id"));
    c.nombre = Json::texto(o, QStringLiteral("nombre"));
    c.tipo = Json::caso<Capa::Tipo>(o, QStringLiteral("tipo"));
    c.espesorMM = Json::numero(o, QStringLiteral("espesorMM"));
    c.masaSuperficial = Json::numero(o, QStringLiteral("masaSuperficial"));
    c.moduloElastico = Json::numeroOpcional(o, QStringLiteral("moduloElastico"));
    c.perdida = Json::numero(o, QStringLiteral("perdida"));
    return c;
}

QJsonObject Elemento::aJson(const Elemento& m)
{
    return Json::aObjeto(m);
}

void Elemento::escribir(Json::Escritor& e, const Elemento& m)
{
    e.abrirObjeto();
    e.clave("bastidoresDesacoplados").booleano(m.bastidoresDesacoplados);
    e.clave("capas").registros(m.capas);
    e.clave("nombre").texto(m.nombre);
    e.cerrarObjeto();
}

Elemento Elemento::deJson(const QJsonObject& o)
{
    Elemento e;
    e.nombre = Json::texto(o, QStringLiteral("nombre"));
    e.capas = Json::registros<Capa>(Json::lista(o, QStringLiteral("capas")), QStringLiteral("capas"), &Capa::deJson);
    e.bastidoresDesacoplados = Json::booleano(o, QStringLiteral("bastidoresDesacoplados"));
    return e;
}

size_t qHash(const Capa& c, size_t semilla)
{
    return qHashMulti(semilla, c.id, c.nombre, qToUnderlying(c.tipo), c.espesorMM, c.masaSuperficial,
                      Aislamiento::hashOpcional(c.moduloElastico), c.perdida);
}

size_t qHash(const Elemento& e, size_t semilla)
{
    // qHashRange depends on order, in step with operator==: the same layers listed from the other
    // face count as a different build-up.
    return qHashMulti(semilla, e.nombre, qHashRange(e.capas.begin(), e.capas.end()), e.bastidoresDesacoplados);
}

} // namespace Prediccion
