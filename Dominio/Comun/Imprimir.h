#pragma once
// A translated printf format filled with numbers and texts. Each "%@" of the format
// takes the next text, handed to the fixed format as a "%s" argument: a text that comes
// from a project, the settings or the user is never read as part of a format.

#include "Dominio/Comun/Idioma.h"

#include <QByteArray>
#include <QString>

#include <type_traits>

namespace Idioma {

namespace detalle {
inline QByteArray paraImprimir(const QString& texto) { return texto.toUtf8(); }
template <class T>
    requires std::is_arithmetic_v<T>
T paraImprimir(T valor)
{
    return valor;
}
inline const char* crudo(const QByteArray& texto) { return texto.constData(); }
template <class T>
T crudo(T valor)
{
    return valor;
}
} // namespace detalle

// The Spanish format is translated whole, then filled.
template <class... A>
QString imprimir(const QString& formatoEspanol, const A&... valores)
{
    const QByteArray formato = traducir(formatoEspanol).replace(QStringLiteral("%@"), QStringLiteral("%s")).toUtf8();
    // The converted texts live as this call's arguments until the format is filled.
    return [&formato](const auto&... convertidos) {
        return hecho(QString::asprintf(formato.constData(), detalle::crudo(convertidos)...));
    }(detalle::paraImprimir(valores)...);
}

} // namespace Idioma
