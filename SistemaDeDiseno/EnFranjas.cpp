#include "SistemaDeDiseno/EnFranjas.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace EnFranjas {

namespace {

// Three spans a row at most in an antialiased shape's straight stretch: 30 rows stay under 96.
constexpr double filas = 30;

// The translation to device rows, where bands help and keep the pixels.
std::optional<double> desplazamiento(const QPainter& p, const QRectF& zona)
{
    const QPaintEngine* motor = p.paintEngine();
    if (!motor || motor->type() != QPaintEngine::Raster || zona.height() <= filas)
        return std::nullopt;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate)
        return std::nullopt;
    return t.dy();
}

// The cuts between bands, on whole device rows, in logical coordinates.
template <typename F>
void cortar(double dy, const QRectF& zona, F&& franja)
{
    const double hasta = zona.bottom();
    for (double y = zona.top(); y < hasta;) {
        const double corte = std::min(hasta, std::floor(y + dy + filas) - dy);
        franja(y, corte);
        y = corte;
    }
}

} // namespace

void dibujar(QPainter& p, const QRectF& zona, const std::function<void()>& dibujar)
{
    const auto dy = desplazamiento(p, zona);
    if (!dy) {
        dibujar();
        return;
    }
    // A shape may reach past its box by its pen: the bands start and end a row beyond.
    cortar(*dy, zona.adjusted(0, -2, 0, 2), [&](double desde, double hasta) {
        p.save();
        p.setClipRect(QRectF(zona.left() - 2, desde, zona.width() + 4, hasta - desde), Qt::IntersectClip);
        dibujar();
        p.restore();
    });
}

void rellenar(QPainter& p, const QRectF& r, const QColor& color)
{
    const auto dy = desplazamiento(p, r);
    if (!dy) {
        p.fillRect(r, color);
        return;
    }
    cortar(*dy, r, [&](double desde, double hasta) { p.fillRect(QRectF(r.left(), desde, r.width(), hasta - desde), color); });
}

} // namespace EnFranjas
