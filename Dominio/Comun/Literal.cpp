/*
 * Escapes a text in one pass, putting a backslash before each backslash, asterisk, underscore or
 * backtick and before a hyphen that would open a list item.
 */
#include "Dominio/Comun/Literal.h"

namespace Literal {

QString enMarcas(const QString& texto)
{
    QString salida;
    salida.reserve(texto.size() + 8);
    bool inicioDeLinea = true;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const bool marca = c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('_')
            || c == QLatin1Char('`');
        // "- " opens a list item only at the start of a line.
        const bool vineta = inicioDeLinea && c == QLatin1Char('-') && i + 1 < texto.size()
            && texto.at(i + 1) == QLatin1Char(' ');
        if (marca || vineta)
            salida += QLatin1Char('\\');
        salida += c;
        // Leading spaces keep the line start open, so in "  - a" the hyphen is still escaped.
        if (c == QLatin1Char('\n'))
            inicioDeLinea = true;
        else if (!c.isSpace())
            inicioDeLinea = false;
    }
    return salida;
}

} // namespace Literal
