/*
 * Paints an icon by scaling its 24-unit paths to the wanted side, then filling or stroking each
 * piece in one colour, the later pieces over the earlier.
 */
#include "SistemaDeDiseno/EqIcono.h"

#include "SistemaDeDiseno/RutasDeIconos.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

void EqIcono::dibujar(QPainter& pintor, QPointF esquina, const QColor& color) const
{
    const double escala = lado / 24;
    const QTransform aLado = QTransform::fromScale(escala, escala);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(esquina);
    for (const auto& [leida, trazo] : piezasDe(icono)) {
        // The path is mapped and not the painter, so the pen width below needs the same factor.
        const QPainterPath ruta = escala == 1 ? leida : aLado.map(leida);
        if (trazo.relleno) {
            pintor.fillPath(ruta, color);
        } else {
            QPen pluma(color, trazo.grosor * escala, Qt::SolidLine, trazo.remate, trazo.union_);
            pluma.setMiterLimit(10);
            pintor.strokePath(ruta, pluma);
        }
    }
    pintor.restore();
}
