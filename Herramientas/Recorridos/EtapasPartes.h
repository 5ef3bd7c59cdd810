#pragma once
// The three phases of the stages walkthrough: what each view of each job shows, what the
// window's commands answer, and whether a few settings really act. The last two share
// one study model holding the house sample.

#include "Herramientas/Recorridos/Corrida.h"

class EstudioFacade;

namespace Recorridos {

void etapasDeLasVistas(Corrida& corrida);
void etapasDeLosBotones(Corrida& corrida, EstudioFacade& estudio);
void etapasDeLosAjustes(Corrida& corrida, EstudioFacade& estudio);

} // namespace Recorridos
