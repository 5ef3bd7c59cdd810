#pragma once
// Bringing a room back from the history: the snapshot an entry keeps replaces the room
// the entry was recorded for, and only that room.

#include "Dominio/Proyecto/EventoDelHistorial.h"

class EstudioFacade;
struct Proyecto;

namespace Historial {

// Whether `volver` can act on the entry in that project: it has a snapshot that reads as
// a room, whose outline (when it has one) is one a plan edit accepts, and names one of
// the project's rooms.
bool sePuedeVolver(const Proyecto& proyecto, const EventoDelHistorial& evento);

// Makes the entry's room the active one (as choosing it does) and writes the snapshot into
// it as one recorded change titled "Volvió a «…»" (the entry's title cut short in it to
// keep the line within the document's) with the detail "historial". An entry without a
// snapshot, with one that does not read or whose outline is refused, or whose room index
// is missing or not one of the project's rooms changes nothing: the snapshot could belong
// to any room, and writing it over another would lose that room's walls. A snapshot equal
// to the room records nothing.
void volver(EstudioFacade& modelo, const EventoDelHistorial& evento);

} // namespace Historial
