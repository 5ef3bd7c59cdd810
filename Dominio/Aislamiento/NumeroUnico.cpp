#include "Dominio/Aislamiento/NumeroUnico.h"

#include "Dominio/Aislamiento/LecturaDeEnteros.h"
#include "Dominio/Json/LecturaJson.h"

QJsonObject NumeroUnico::aJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("valor"), valor);
    o.insert(QStringLiteral("sumaDesfavorable"), Json::valor(sumaDesfavorable));
    o.insert(QStringLiteral("maxima"), Json::valor(maxima));
    if (c)
        o.insert(QStringLiteral("c"), *c);
    if (ctr)
        o.insert(QStringLiteral("ctr"), *ctr);
    o.insert(QStringLiteral("referenciaDesplazada"), Json::valoresOpcionales(referenciaDesplazada));
    return o;
}

NumeroUnico NumeroUnico::deJson(const QJsonObject& o)
{
    NumeroUnico n;
    n.valor = Aislamiento::enteroDeJson(o, QStringLiteral("valor"));
    n.sumaDesfavorable = Json::numero(o, QStringLiteral("sumaDesfavorable"));
    n.maxima = Json::numero(o, QStringLiteral("maxima"));
    n.c = Aislamiento::enteroOpcionalDeJson(o, QStringLiteral("c"));
    n.ctr = Aislamiento::enteroOpcionalDeJson(o, QStringLiteral("ctr"));
    n.referenciaDesplazada = Json::numerosOpcionales(Json::lista(o, QStringLiteral("referenciaDesplazada")),
                                                     QStringLiteral("referenciaDesplazada"));
    return n;
}
