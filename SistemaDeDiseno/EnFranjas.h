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

// For a rounded box `forma`, whose curved rows break into many spans each: calls `dibujar`
// once for each band of its rows that meets `visible`, with the painter clipped to the band:
// bands of 24 rows (an upright edge makes two or three spans a row), and of 4 across the
// `curva` rows at the top and at the foot, where a rounded outline breaks each row into many.
// `dibujar` is handed the box to draw the shape in: `forma` itself, or, for a band away from
// an end, `forma` with that end moved to a little beyond the band's curve-free reach, which
// gives the band's rows the very same edges and so the same pixels, while the raster engine
// walks the outline of a few dozen rows instead of the whole box once per band.
// A painter already clipped, not raster, scaled (a screen's pixel ratio too) or moved by
// part of a pixel, where the bands would not fall on device rows, draws `forma` at once.
template <class F>
void conCurvas(QPainter& p, const QRectF& forma, int curva, const QRect& visible, F&& dibujar)
{
    const QPaintEngine* motor = p.paintEngine();
    const QTransform t = p.deviceTransform();
    if (!motor || motor->type() != QPaintEngine::Raster || p.hasClipping() || t.type() > QTransform::TxTranslate
        || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) {
        dibujar(forma);
        return;
    }
    constexpr int filas = 24, enLaCurva = 4;
    const QRect area = forma.toAlignedRect();
    const int arriba = std::min(area.top() + curva, area.bottom() + 1);
    const int abajo = std::max(arriba, area.bottom() + 1 - curva);
    // A moved end stays this far from the band: its own curve never reaches the band's rows.
    const int margen = curva + 2;
    const auto franjas = [&](int desde, int hasta, int paso) {
        for (int y = desde; y < hasta; y += paso) {
            const QRect franja(area.left(), y, area.width(), std::min(paso, hasta - y));
            if (!franja.intersects(visible))
                continue;
            p.setClipRect(franja);
            // A box shorter than its two curves would have them drawn smaller: a moved end
            // leaves it at least their height.
            const int tope = std::min(franja.top() - margen, area.bottom() + 1 - 2 * margen);
            const int pie = std::max(franja.bottom() + 1 + margen, area.top() + 2 * margen);
            QRectF trozo = forma;
            if (tope > area.top())
                trozo.setTop(tope);
            if (pie < area.bottom() + 1)
                trozo.setBottom(pie);
            dibujar(trozo);
        }
    };
    franjas(area.top(), arriba, enLaCurva);
    franjas(arriba, abajo, filas);
    franjas(abajo, area.bottom() + 1, enLaCurva);
    p.setClipping(false);
}

} // namespace EnFranjas
