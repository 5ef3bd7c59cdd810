#pragma once
// Names typed by the user lose the blanks and tabs at both ends; line breaks stay.

#include "Dominio/Comun/Escrito.h"

inline QString sinBlancosALosLados(const QString& texto)
{
    return Escrito::recortar(texto);
}
