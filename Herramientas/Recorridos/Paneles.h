#pragma once
// The panels walkthrough, run by the room-conditioning walkthrough on its own study model.

#include "Herramientas/Recorridos/Corrida.h"

#include <QString>

class EstudioFacade;

namespace Recorridos {

// Every check's name begins with `prefijo`.
void paneles(Corrida& corrida, EstudioFacade& estudio, const QString& prefijo);

} // namespace Recorridos
