#include "Dominio/Comun/Escrito.h"

namespace Escrito {

namespace {

bool esBlanco(QChar c)
{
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

} // namespace Escrito
