#include "Dominio/Json/Casos.h"

namespace Json {

QString claveDeCaso(const QJsonObject& objeto, std::initializer_list<QLatin1StringView> casos)
{
    QString encontrada;
    int cuantas = 0;
    for (const auto& c : casos) {
        if (objeto.contains(c)) {
            encontrada = c;
            ++cuantas;
        }
    }
    // The fixed message for an object that does not name exactly one case.
    if (cuantas != 1)
        fallar(QStringLiteral("Invalid number of keys found, expected one."));
    return encontrada;
}

QJsonObject objetoDeCaso(const QString& clave, const QJsonObject& valores)
{
    return QJsonObject{{clave, valores}};
}

} // namespace Json
