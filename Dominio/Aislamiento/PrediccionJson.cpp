#include "Dominio/Aislamiento/Prediccion.h"

namespace Prediccion {

QJsonObject Capa::aJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), Json::textoDeUuid(id));
    o.insert(QStringLiteral("nombre"), nombre);
    o.insert(QStringLiteral("tipo"), Json::textoDe(tipo, tablaDeTipoDeCapa()));
    o.insert(QStringLiteral("espesorMM"), Json::valor(espesorMM));
    o.insert(QStringLiteral("masaSuperficial"), Json::valor(masaSuperficial));
    if (moduloElastico)
        o.insert(QStringLiteral("moduloElastico"), Json::valor(*moduloElastico));
    o.insert(QStringLiteral("perdida"), Json::valor(perdida));
    return o;
}

Capa Capa::deJson(const QJsonObject& o)
{
    Capa c;
    c.id = Json::uuid(o, QStringLiteral("id"));
    c.nombre = Json::texto(o, QStringLiteral("nombre"));
    c.tipo = Json::enumeracion(o, QStringLiteral("tipo"), tablaDeTipoDeCapa());
    c.espesorMM = Json::numero(o, QStringLiteral("espesorMM"));
    c.masaSuperficial = Json::numero(o, QStringLiteral("masaSuperficial"));
    c.moduloElastico = Json::numeroOpcional(o, QStringLiteral("moduloElastico"));
    c.perdida = Json::numero(o, QStringLiteral("perdida"));
    return c;
}

QJsonObject Elemento::aJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("nombre"), nombre);
    o.insert(QStringLiteral("capas"), Json::escribirRegistros(capas, [](const Capa& c) { return c.aJson(); }));
    o.insert(QStringLiteral("bastidoresDesacoplados"), bastidoresDesacoplados);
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

} // namespace Prediccion
