#pragma once
// The index of a third-octave band in the stored lists, by its centre in hertz.

#include "Dominio/Comun/Bandas.h"

#include <algorithm>

inline int banda(double centro)
{
    return int(std::find(Tercios::centros.begin(), Tercios::centros.end(), centro) - Tercios::centros.begin());
}
