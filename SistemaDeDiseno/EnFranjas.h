#pragma once
// Qt's raster engine hands a blend of 96 spans or more (as many rows of a plain fill, fewer
// of an antialiased shape) to its thread pool and waits for it: for a tall shape on the
// window's thread, waking those threads costs more than the ink. Drawn in bands of whole
// device rows, short enough for any shape, it stays on this thread with the same pixels
// (antialiased coverage does not depend on the clip).

#include <QPaintEngine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <functional>

class QColor;
class QRectF;

namespace EnFranjas {

// Runs `dibujar` once per band across `zona` (logical coordinates), the painter clipped to
// the band; once, unclipped, where bands would not help or could change the pixels:
// another engine than the raster one, a transform beyond a translation, a short `zona`.
void dibujar(QPainter& p, const QRectF& zona, const std::function<void()>& dibujar);
// `p.fillRect(r, color)`, in bands.
void rellenar(QPainter& p, const QRectF& r, const QColor& color);

// For a rounded box, whose curved rows break into many spans each: calls `dibujar` once for
// each band of the rows of `area` that meets `visible`, with the painter clipped to the
// band: bands of 24 rows (an upright edge makes two or three spans a row), and of 4 across
// the `curva` rows at the top and at the foot, where a rounded outline breaks each row into
// many. A painter already clipped, not raster, scaled (a screen's
// pixel ratio too) or moved by part of a pixel, where the bands would not fall on device
// rows, draws at once.
template <class F>
void conCurvas(QPainter& p, const QRect& area, int curva, const QRect& visible, F&& dibujar)
{
    const QPaintEngine* motor = p.paintEngine();
    const QTransform t = p.deviceTransform();
    if (!motor || motor->type() != QPaintEngine::Raster || p.hasClipping() || t.type() > QTransform::TxTranslate
        || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) {
        dibujar();
        return;
    }
    constexpr int filas = 24, enLaCurva = 4;
    const int arriba = std::min(area.top() + curva, area.bottom() + 1);
    const int abajo = std::max(arriba, area.bottom() + 1 - curva);
    const auto franjas = [&](int desde, int hasta, int paso) {
        for (int y = desde; y < hasta; y += paso) {
            const QRect franja(area.left(), y, area.width(), std::min(paso, hasta - y));
            if (!franja.intersects(visible))
                continue;
            p.setClipRect(franja);
            dibujar();
        }
    };
    franjas(area.top(), arriba, enLaCurva);
    franjas(arriba, abajo, filas);
    franjas(abajo, area.bottom() + 1, enLaCurva);
    p.setClipping(false);
}

} // namespace EnFranjas
