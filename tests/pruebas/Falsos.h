#pragma once
// Stand-ins for the room services, small enough to read at a glance, so that the
// suite's room, plan and analysis checks can be driven with known answers.

#include "Herramientas/Pruebas/Servicios.h"

namespace Falsos {

// A 5.40 × 4.10 × 2.70 m rectangle with its four walls, floor and ceiling, a window on
// "este", a door on "oeste", two loudspeakers and an empty plan.
Proyecto casa();

// The real services with every room service replaced by a stand-in that gives the
// expected answers for `casa()`.
Pruebas::Servicios servicios();

} // namespace Falsos
