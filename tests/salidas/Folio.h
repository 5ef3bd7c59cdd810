#pragma once
// The folio the next quotation will take, from the shared settings.

#include "Negocio/Ajustes/Ajustes.h"

inline qint64 contador()
{
    return Ajustes::compartidos().d().siguienteFolio;
}
