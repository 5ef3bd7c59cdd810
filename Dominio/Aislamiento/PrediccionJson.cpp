#include "Dominio/Aislamiento/Hash.h"
#include "Dominio/Aislamiento/Prediccion.h"

namespace Prediccion {

QJsonObject Capa::aJson(const Capa& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), Json::textoDeUuid(c.id));
    o.insert(QStringLiteral("nombre"), c.nombre);
    o.insert(QStringLiteral("tipo"), Json::textoDeCaso(c.tipo));
    o.insert(QStringLiteral("espesorMM"), Json::valor(c.espesorMM));
    o.insert(QStringLiteral("masaSuperficial"), Json::valor(c.masaSuperficial));
    if (c.moduloElastico)
        o.insert(QStringLiteral("moduloElastico"), Json::valor(*c.moduloElastico));
    o.insert(QStringLiteral("perdida"), Json::valor(c.perdida));
    return o;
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

QJsonObject Elemento::aJson(const Elemento& e)
{
    QJsonObject o;
    o.insert(QStringLiteral("nombre"), e.nombre);
    o.insert(QStringLiteral("capas"), Json::escribirRegistros(e.capas, &Capa::aJson));
    o.insert(QStringLiteral("bastidoresDesacoplados"), e.bastidoresDesacoplados);
    return o;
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
    return qHashMulti(semilla, e.nombre, qHashRange(e.capas.begin(), e.capas.end()), e.bastidoresDesacoplados);
}

} // namespace Prediccion
