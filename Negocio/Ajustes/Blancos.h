#pragma once
// Names typed by the user lose the blanks and tabs at both ends; line breaks stay.

#include <QString>

inline QString sinBlancosALosLados(const QString& texto)
{
    qsizetype a = 0, b = texto.size();
    const auto blanco = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (a < b && blanco(texto.at(a)))
        ++a;
    while (b > a && blanco(texto.at(b - 1)))
        --b;
    return texto.mid(a, b - a);
}
