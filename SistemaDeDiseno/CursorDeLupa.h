#pragma once
// Pointer shapes the system lacks, drawn from the icons: magnifiers for zooming the
// plan and pens for its editing tools. A white glyph with a black halo reads on light
// and dark plans alike.

#include "SistemaDeDiseno/Icono.h"

#include <QCursor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace CursorDeLupa {

inline constexpr double lado = 22;  // points
inline constexpr QPointF centroDeLaLente{10.12, 10.12};
inline constexpr QPointF puntaDeLaPluma{2.64, 19.36};

// Each made on first use and shared for the rest of the run.
const QCursor& acercar();
const QCursor& alejar();
const QCursor& pluma();
const QCursor& plumaAgrega();
const QCursor& plumaQuita();

// `punta` puts the click point on the pen's tip, else on the lens centre.
QCursor hacer(Icono icono, bool punta);

// Draws the image over a 22 × 22 pt area at the painter's origin; false (nothing drawn)
// without an active painter.
bool dibujar(QPainter* pintor, Icono icono);
QImage imagen(Icono icono, double escalaDePantalla = 1);

} // namespace CursorDeLupa
