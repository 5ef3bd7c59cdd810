/*
 * Trims typed text and shortens quoted text, counting in UTF-16 units.
 */
#include "Dominio/Comun/Escrito.h"

#include <algorithm>

namespace Escrito {

namespace {

bool esBlanco(QChar c)
{
    // The category takes in the no-break space but not line breaks, which are control or separator
    // characters of other categories.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QString recortar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esBlanco(texto[inicio]))
        ++inicio;
    while (fin > inicio && esBlanco(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

QString acortar(QStringView texto, qsizetype maximo)
{
    if (texto.size() <= maximo)
        return texto.toString();
    // Leaves one unit for the "…": "abcdefgh" at 5 becomes "abcd…".
    qsizetype corte = std::max<qsizetype>(1, maximo - 1);
    // A pair split by the cut is dropped whole.
    if (texto.at(corte - 1).isHighSurrogate())
        --corte;
    return texto.left(corte).toString() + QChar(0x2026);
}

} // namespace Escrito
