#include "Dominio/Proyecto/Pieza.h"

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
    return {};
}

QJsonObject Pieza::aJson(const Pieza& p)
{
    QJsonObject o{
        {QStringLiteral("id"), Json::textoDeUuid(p.id)},
        {QStringLiteral("tipo"), Json::textoDeCaso(p.tipo)},
        {QStringLiteral("material"), p.material},
        {QStringLiteral("cara"), p.cara},
        {QStringLiteral("posicion"), Json::valor(p.posicion)},
        {QStringLiteral("ancho"), Json::valor(p.ancho)},
        {QStringLiteral("alto"), Json::valor(p.alto)},
        {QStringLiteral("espesorMM"), p.espesorMM},
        {QStringLiteral("camaraMM"), p.camaraMM},
    };
    if (p.centro)
        o.insert(QStringLiteral("centro"), Punto::aJson(*p.centro));
    if (p.elevacion)
        o.insert(QStringLiteral("elevacion"), Json::valor(*p.elevacion));
    return o;
}

Pieza Pieza::deJson(const QJsonObject& o)
{
    Pieza p;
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
    return Hash::campos(semilla, p.id, p.tipo, p.material, p.cara, p.posicion, p.ancho, p.alto, p.espesorMM,
                        p.camaraMM, p.centro, p.elevacion);
}
