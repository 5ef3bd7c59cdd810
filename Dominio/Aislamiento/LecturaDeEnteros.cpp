/*
 * Reads JSON integers as 64-bit values and lets them through as int only after a range check that
 * names the offending key.
 */
#include "Dominio/Aislamiento/LecturaDeEnteros.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"

#include <limits>

namespace Aislamiento {

namespace {

int acotado(qint64 n, const QString& clave)
{
    // Compared before the cast, since narrowing would turn 4294967341 into a believable 45 dB.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        Json::fallar(Idioma::traducir(QStringLiteral("\"%1\" está fuera de rango")).arg(clave));
    return static_cast<int>(n);
}

} // namespace

int enteroDeJson(const QJsonObject& objeto, const QString& clave)
{
    return acotado(Json::entero(objeto, clave), clave);
}

std::optional<int> enteroOpcionalDeJson(const QJsonObject& objeto, const QString& clave)
{
    if (auto n = Json::enteroOpcional(objeto, clave))
        return acotado(*n, clave);
    return std::nullopt;
}

} // namespace Aislamiento
