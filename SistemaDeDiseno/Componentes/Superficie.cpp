/*
 * Paints a box whose fill and optional border are resolved to real colours at each paint, and
 * separately cuts a window to a rounded shape.
 */
#include "SistemaDeDiseno/Componentes/Superficie.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

Superficie::Superficie(const ColorDinamico& fondo, QWidget* padre) : Componente(padre), fondo_(fondo) {}

void Superficie::setFondo(const ColorDinamico& fondo)
{
    fondo_ = fondo;
    update();
}

void Superficie::setRadio(double radio)
{
    radio_ = radio;
    update();
}

void Superficie::setBorde(std::optional<ColorDinamico> borde)
{
    borde_ = std::move(borde);
    update();
}

void Superficie::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    std::optional<QColor> borde;
    if (borde_)
        borde = borde_->actual();
    Dibujo::caja(pintor, QRectF(rect()), radio_, fondo_.actual(), borde);
}

void redondearVentana(QWidget& ventana, double radio)
{
    QPainterPath forma;
    forma.addRoundedRect(QRectF(ventana.rect()), radio, radio);
    // The mask is cut from the window's size at this moment; after a resize it must be set again.
    ventana.setMask(QRegion(forma.toFillPolygon().toPolygon()));
}
