#pragma once
// The microphone and output the settings name, found among the devices present and handed
// to the take: each start does it, so a device chosen on one day is the take's the next.

#include "Negocio/Ajustes/Ajustes.h"

class Tomador;

void ponerRutasDeAudio(Tomador& tomador, const Ajustes::Datos& ajustes);
