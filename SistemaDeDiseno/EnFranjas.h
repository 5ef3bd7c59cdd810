#pragma once
// Qt's raster engine hands a blend of 96 spans or more (as many rows of a plain fill, fewer
// of an antialiased shape) to its thread pool and waits for it: for a tall shape on the
// window's thread, waking those threads costs more than the ink. Drawn in bands of whole
// device rows, short enough for any shape, it stays on this thread with the same pixels.

#include <functional>

class QColor;
class QPainter;
class QRectF;

namespace EnFranjas {

// Runs `dibujar` once per band across `zona` (logical coordinates), the painter clipped to
// the band; once, unclipped, where bands would not help or could change the pixels:
// another engine than the raster one, a transform beyond a translation, a short `zona`.
void dibujar(QPainter& p, const QRectF& zona, const std::function<void()>& dibujar);
// `p.fillRect(r, color)`, in bands.
void rellenar(QPainter& p, const QRectF& r, const QColor& color);

} // namespace EnFranjas
