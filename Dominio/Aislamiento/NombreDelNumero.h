#pragma once
// The name of an insulation result's ISO rating, for every screen and the report.

#include "Dominio/Aislamiento/Resultados.h"

#include <QString>

namespace Aislamiento {

// A Spanish key: without the reverberation that normalises it, the uncorrected D_w or
// L_i,w; read from the result's flag, never from its note, which is already translated.
QString nombreDelNumero(const ResultadoAereo& resultado);
QString nombreDelNumero(const ResultadoImpacto& resultado);

} // namespace Aislamiento
