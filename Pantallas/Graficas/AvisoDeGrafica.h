#pragma once
// A message in the middle of a plot (why there is nothing to draw).

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace TextoDeGrafica {

// Centred in `marco`, broken into the lines that fit there, the last one ending in "…"
// when the text goes on, so that it is never cut at either side.
void dibujarAviso(QPainter& p, const QString& texto, const QRectF& marco, const QFont& fuente, const QColor& color);

} // namespace TextoDeGrafica
