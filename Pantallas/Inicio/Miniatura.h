#pragma once
// The drawn thumbnail of a recent project's room: floor, treatment pieces on the walls,
// openings, loudspeakers and the listening point, fitted into the box.

#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QRectF>

#include <vector>

class QPainter;

namespace Miniatura {

// The pieces a row shows: those of the quoted proposal, else of the last one.
std::vector<Pieza> piezas(const Proyecto& proyecto);

// Draws the room into the box (its own rounded background included).
void pintar(QPainter& pintor, const QRectF& caja, const Recinto& recinto, const std::vector<Pieza>& piezas);

} // namespace Miniatura
