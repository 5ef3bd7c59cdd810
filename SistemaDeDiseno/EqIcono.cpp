#include "SistemaDeDiseno/EqIcono.h"

#include "SistemaDeDiseno/RutaSVG.h"

#include <QPainter>
#include <QPen>

void EqIcono::dibujar(QPainter& pintor, QPointF esquina, const QColor& color) const
{
    const double escala = lado / 24;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(esquina);
    for (const TrazoDeIcono& trazo : icono.trazos()) {
        QPainterPath ruta = RutaSVG::path(trazo.d, escala);
        if (trazo.relleno) {
            ruta.setFillRule(trazo.parImpar ? Qt::OddEvenFill : Qt::WindingFill);
            pintor.fillPath(ruta, color);
        } else {
            QPen pluma(color, trazo.grosor * escala, Qt::SolidLine, trazo.remate, trazo.union_);
            pluma.setMiterLimit(10);
            pintor.strokePath(ruta, pluma);
        }
    }
    pintor.restore();
}
