/*
 * Keeps a drawing as an image and strokes it again only when something it was made from differs.
 * Each paint compares its inputs with those stored beside the image, redraws on a mismatch and
 * copies the image at the origin.
 */
#include "Pantallas/Graficas/CapaEnCache.h"

#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

void CapaEnCache::pintar(QPainter& p, QSizeF tamano, std::shared_ptr<const void> datos, const QString& clave,
                         const std::function<void(QPainter&)>& dibujar)
{
    // A painter that records or prints rather than rasterises gets the drawing itself: a
    // picture of it would hide its texts from the recorder and blur on paper.
    if (p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster) {
        p.save();
        dibujar(p);
        p.restore();
        return;
    }
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1;
    // Rounded to whole units, so widths of 300.4 and 300 share one image.
    const QSize entero = tamano.toSize();
    const QRgb tinta = Fichas::texto().actual().rgba(), acento = colorDeAcento().rgba();
    if (imagen_.isNull() || datos != datos_ || clave != clave_ || entero != tamano_ || escala != escala_ || tinta != tinta_
        || acento != acento_) {
        datos_ = std::move(datos);
        clave_ = clave;
        tamano_ = entero;
        escala_ = escala;
        tinta_ = tinta;
        acento_ = acento;
        imagen_ = QImage((QSizeF(entero) * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
        imagen_.setDevicePixelRatio(escala);
        imagen_.fill(Qt::transparent);
        QPainter q(&imagen_);
        // A new painter starts without the caller's hints, such as antialiasing.
        q.setRenderHints(p.renderHints());
        dibujar(q);
    }
    p.drawImage(QPointF(0, 0), imagen_);
}

bool CapaEnCache::soltar()
{
    // The null image alone makes the next paint redraw, so the other stored values may stay.
    if (imagen_.isNull())
        return false;
    imagen_ = QImage();
    datos_.reset();
    return true;
}
