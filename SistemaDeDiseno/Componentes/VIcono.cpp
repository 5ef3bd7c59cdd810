/*
 * Paints a named icon, either straight onto a painter or through a fixed-size widget that centres
 * it in its own area. The widget only stores name, side and colour; the name is looked up and the
 * colour resolved at each paint, so a setter just has to ask for a repaint.
 */
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include "SistemaDeDiseno/EqIcono.h"

#include <QPainter>

void pintarIcono(QPainter& pintor, const QString& nombre, QPointF esquina, double lado, const QColor& color)
{
    if (const std::optional<Icono> icono = Icono::deTexto(nombre)) {
        EqIcono{*icono, lado}.dibujar(pintor, esquina, color);
        return;
    }
    // Conspicuous on purpose: a misspelt name must be seen, not hidden.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QPen pluma(Fichas::rojo().actual(), 1);
    pluma.setDashPattern({2, 2});
    pintor.setPen(pluma);
    pintor.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-wide line inside the square: with side 16 it runs from 0.5
    // to 15.5.
    pintor.drawRect(QRectF(esquina, QSizeF(lado, lado)).adjusted(0.5, 0.5, -0.5, -0.5));
    pintor.restore();
}

VIcono::VIcono(const QString& nombre, double lado, QWidget* padre)
    : Componente(padre), nombre_(nombre), lado_(lado), color_(Fichas::texto())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VIcono::setNombre(const QString& nombre)
{
    if (nombre == nombre_)
        return;
    nombre_ = nombre;
    update();
}

void VIcono::setLado(double lado)
{
    if (lado == lado_)
        return;
    lado_ = lado;
    // The size policy is fixed, so the layout must be told that `sizeHint` changed.
    updateGeometry();
    update();
}

void VIcono::setColor(const ColorDinamico& color)
{
    color_ = color;
    update();
}

QSize VIcono::sizeHint() const
{
    const int l = int(std::ceil(lado_));
    return {l, l};
}

void VIcono::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QPointF esquina = QRectF(rect()).center() - QPointF(lado_ / 2, lado_ / 2);
    pintarIcono(pintor, nombre_, esquina, lado_, color_.actual());
}

MarcaQuilvano::MarcaQuilvano(double lado, QWidget* padre) : VIcono(QStringLiteral("quilvano"), lado, padre) {}
