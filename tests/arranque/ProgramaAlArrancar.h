#pragma once
// The program's windows and menus, wired as at start-up.

#include "App/Menus.h"
#include "App/Ventanas.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"

struct ProgramaAlArrancar {
    EstudioFacade estudio;
    InicioFacade inicio;
    Ventanas ventanas{estudio, inicio};
    Menus menus{[this] { return &ventanas; }};
    ProgramaAlArrancar() { ventanas.ponerAcciones(menus.acciones()); }
};
