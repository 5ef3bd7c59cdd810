#pragma once
// Edits of the office walk share the room's undo stack. Their steps carry the office
// record through an identifier of their own (the step's `evento`, which names no history
// entry): kept here is the record on the other side of the step, and undoing or redoing
// it swaps that record with the project's.

#include "Dominio/Proyecto/Proyecto.h"

#include <QUuid>

#include <optional>

namespace Medicion {

// Keeps `otroLado` for a new step and answers the step's identifier.
QUuid recordarOficina(std::optional<MedicionDeOficina> otroLado);

// When `paso` is an office step, swaps its record with the project's; false otherwise.
bool cruzarOficina(const std::optional<QUuid>& paso, Proyecto& proyecto);

} // namespace Medicion
