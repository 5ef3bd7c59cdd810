#pragma once
// Where a measurement position may go in a room: the 10 cm cells whose centre breaks no
// placement rule, merged into a few rectangles. Testing every cell takes far longer than a
// frame, so the rectangles are made once per room and rules and kept.

#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Proyecto/Recinto.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QPainterPath>
#include <QRectF>

#include <vector>

namespace ZonaPermitida {

// Rectangles in plan metres that do not overlap; their union is the allowed cells.
std::vector<QRectF> rectangulos(const Recinto& recinto, const Acustica::ReglasDePosicion& reglas);

// The same, from a small cache keyed by the room and the rules; safe from any thread.
std::vector<QRectF> guardados(const Recinto& recinto, const Acustica::ReglasDePosicion& reglas);

// The zone on the canvas; each rectangle reaches half a point further right and down, so
// that antialiased edges of neighbouring zones never leave a seam.
QPainterPath enPantalla(const std::vector<QRectF>& rectangulos, const Transformacion& t);

} // namespace ZonaPermitida
