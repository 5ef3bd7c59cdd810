#pragma once
// The program's windows and menus, wired as at start-up.

#include "App/Menus.h"
#include "App/Ventanas.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"

struct Programa {
    EstudioFacade estudio;
    InicioFacade inicio;
    Ventanas ventanas{estudio, inicio};
    Menus menus{[this] { return &ventanas; }};
    Programa() { ventanas.ponerAcciones(menus.acciones()); }
};
