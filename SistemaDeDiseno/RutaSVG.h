#pragma once
// SVG path data (all ten commands, absolute and relative, implicit repetition and
// elliptical arcs) to a drawable path. Bad data never fails loudly: the parse stops at
// the first token it cannot read and returns what it has built so far.

#include <QPainterPath>
#include <QStringView>

namespace RutaSVG {

// `escala` multiplies every coordinate about the origin; exactly 1 leaves them as read.
QPainterPath path(QStringView datos, double escala = 1.0);

} // namespace RutaSVG
