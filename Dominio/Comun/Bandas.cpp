/*
 * Gives octave and third-octave positions their labels, empty outside the table, and finds the
 * third-octave position of a frequency.
 */
#include "Dominio/Comun/Bandas.h"

#include <cmath>

namespace Bandas {

QString rotulo(int indice)
{
    if (indice < 0 || indice >= cuantas)
        return {};
    return QString::fromLatin1(rotulosLatin1[indice]);
}

} // namespace Bandas

namespace Tercios {

QString rotulo(int indice)
{
    if (indice < 0 || indice >= cuantos)
        return {};
    return QString::fromLatin1(rotulosLatin1[indice]);
}

std::optional<int> indice(double frecuencia)
{
    if (!std::isfinite(frecuencia))
        return std::nullopt;
    // 1020 Hz is 2 % from 1000 and gives position 13; 1040 Hz is 4 % away and gives none.
    for (int i = 0; i < cuantos; ++i)
        if (std::fabs(centros[i] - frecuencia) / centros[i] < 0.03)
            return i;
    return std::nullopt;
}

} // namespace Tercios
