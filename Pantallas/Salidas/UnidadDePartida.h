#pragma once
// The unit of a quotation line as the sheet and the report show it.

#include "Dominio/Catalogo/Cotizacion.h"

#include <QString>

// Its source text for the translator: one piece is "pza", never "pzs".
inline QString unidadMostrada(const Cotizacion::Partida& partida)
{
    return partida.cantidad == 1 && partida.unidad == QLatin1String("pzs") ? QStringLiteral("pza") : partida.unidad;
}
