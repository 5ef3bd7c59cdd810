/*
 * Stores a rating together with the fit behind it as JSON, reads it back and hashes it. Integers
 * pass through the range-checked readers, so a figure too large for int is refused instead of
 * altered.
 */
#include "Dominio/Aislamiento/NumeroUnico.h"

#include "Dominio/Aislamiento/Hash.h"
#include "Dominio/Aislamiento/LecturaDeEnteros.h"
#include "Dominio/Json/LecturaJson.h"

QJsonObject NumeroUnico::aJson(const NumeroUnico& n)
{
    QJsonObject o;
    o.insert(QStringLiteral("valor"), n.valor);
    o.insert(QStringLiteral("sumaDesfavorable"), Json::valor(n.sumaDesfavorable));
    o.insert(QStringLiteral("maxima"), Json::valor(n.maxima));
    // An absent term leaves its key out, while a term of 0 is written as 0; reading keeps that
    // difference.
    if (n.c)
        o.insert(QStringLiteral("c"), *n.c);
    if (n.ctr)
        o.insert(QStringLiteral("ctr"), *n.ctr);
    o.insert(QStringLiteral("referenciaDesplazada"), Json::valoresOpcionales(n.referenciaDesplazada));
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

size_t qHash(const NumeroUnico& n, size_t semilla)
{
    using namespace Aislamiento;
    // The shifted reference is hashed band by band, each hash seeding the next, so both the
    // position of a value and a gap in the list affect the result.
    return qHashMulti(semilla, n.valor, n.sumaDesfavorable, n.maxima, hashOpcional(n.c), hashOpcional(n.ctr),
                      hashDeOpcionales(n.referenciaDesplazada));
}
