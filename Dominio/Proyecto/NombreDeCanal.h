#pragma once
// The channel a loudspeaker letter plays in a room's system, by name.

#include "Dominio/Proyecto/Bocina.h"

// Spanish source text ("Izquierda", "Envolvente derecha", "Subwoofer"…), untranslated.
QString nombreDeCanal(Bocina::Letra letra);
