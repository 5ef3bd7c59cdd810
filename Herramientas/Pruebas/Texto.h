#pragma once
// Small text helpers of the check details.

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace Pruebas {

inline const QString noDisponible = QStringLiteral("no disponible");
inline const QString noSePudo = QStringLiteral("no se pudo");

inline QString f(const char* formato, double valor)
{
    return QString::asprintf(formato, valor);
}

// "nan" when there is no value, as printf writes it.
inline QString f(const char* formato, const std::optional<double>& valor)
{
    return QString::asprintf(formato, valor ? *valor : std::numeric_limits<double>::quiet_NaN());
}

} // namespace Pruebas
