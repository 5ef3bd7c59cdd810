/*
 * Builds mouse cursors by painting an icon twice, a wide black pass under a narrower white one.
 * `hacer` takes the picture from `imagen`, which calls `dibujar` on a transparent image at the
 * screen's scale, and adds the click point. The named cursors are function statics, so the scale
 * is the one found at the first call, which must come after the application object exists.
 */
#include "SistemaDeDiseno/CursorDeLupa.h"

#include "SistemaDeDiseno/RutaSVG.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace CursorDeLupa {

namespace {

constexpr double escalaDeIcono = lado / 24;

void pasada(QPainter& pintor, const std::vector<TrazoDeIcono>& trazos, double ancho, const QColor& color, bool halo)
{
    for (const TrazoDeIcono& trazo : trazos) {
        QPainterPath ruta = RutaSVG::path(trazo.d, escalaDeIcono);
        if (trazo.relleno) {
            if (halo) {
                // The pen is centred on the outline, so half of its width, 1.5, shows around the
                // fill painted later.
                pintor.strokePath(ruta, QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else {
                ruta.setFillRule(trazo.parImpar ? Qt::OddEvenFill : Qt::WindingFill);
                pintor.fillPath(ruta, color);
            }
        } else {
            // A stroke of `grosor` 1.6 comes out 3.2 × 22/24 ≈ 2.93 wide in black and 1.47 in
            // white, leaving about 0.73 of halo on each side.
            const double grosor = ancho * escalaDeIcono * trazo.grosor / 1.6;
            pintor.strokePath(ruta, QPen(color, grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
}

} // namespace

bool dibujar(QPainter* pintor, Icono icono)
{
    if (!pintor || !pintor->isActive())
        return false;
    const std::vector<TrazoDeIcono> trazos = icono.trazos();
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    // All the black goes down before any white, or one stroke's halo would cover its neighbour.
    pasada(*pintor, trazos, 3.2, Qt::black, true);
    pasada(*pintor, trazos, 1.6, Qt::white, false);
    pintor->restore();
    return true;
}

QImage imagen(Icono icono, double escalaDePantalla)
{
    if (!std::isfinite(escalaDePantalla) || escalaDePantalla <= 0)
        escalaDePantalla = 1;
    // Rounded up so that no part is cut: 22 at scale 1.25 is 27.5, giving 28 pixels.
    const int pixeles = int(std::ceil(lado * escalaDePantalla));
    QImage resultado(pixeles, pixeles, QImage::Format_ARGB32_Premultiplied);
    resultado.fill(Qt::transparent);
    // Set before the painter opens, so that drawing stays in points.
    resultado.setDevicePixelRatio(escalaDePantalla);
    QPainter pintor(&resultado);
    dibujar(&pintor, icono);
    return resultado;
}

QCursor hacer(Icono icono, bool punta)
{
    const double escala = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QPointF caliente = punta ? puntaDeLaPluma : centroDeLaLente;
    return QCursor(QPixmap::fromImage(imagen(icono, escala)), int(std::lround(caliente.x())),
                   int(std::lround(caliente.y())));
}

const QCursor& acercar()
{
    static const QCursor cursor = hacer(Icono::lupamas, false);
    return cursor;
}

const QCursor& alejar()
{
    static const QCursor cursor = hacer(Icono::lupamenos, false);
    return cursor;
}

const QCursor& pluma()
{
    static const QCursor cursor = hacer(Icono::pluma, true);
    return cursor;
}

const QCursor& plumaAgrega()
{
    static const QCursor cursor = hacer(Icono::plumamas, true);
    return cursor;
}

const QCursor& plumaQuita()
{
    static const QCursor cursor = hacer(Icono::plumamenos, true);
    return cursor;
}

} // namespace CursorDeLupa
