#pragma once
// The volume the step texts and targets use.

#include "Dominio/Aislamiento/Resultados.h"

namespace Pasos::Detalle {
inline double volumen(const Recinto& recinto) { return Aislamiento::volumen(recinto); }
}
