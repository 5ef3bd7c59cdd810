#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace Dibujo {

void pintarResaltado(QPainter& pintor, const QRectF& rect, double radio, double fase, bool presionado)
{
    if (fase <= 0)
        return;
    caja(pintor, rect, radio, Fichas::tinta((presionado ? 0.09 : 0.055) * fase).actual());
}

} // namespace Dibujo

FundidoDeResaltado::FundidoDeResaltado(QWidget* vista)
    : QObject(vista), vista_(vista), animacion_(new QVariantAnimation(this))
{
    animacion_->setDuration(120);
    animacion_->setEasingCurve(QEasingCurve::OutQuad);
    animacion_->setStartValue(0.0);
    animacion_->setEndValue(1.0);
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { avanzar(v.toDouble()); });
}

void FundidoDeResaltado::ponerEncima(const QString& zona)
{
    if (zona == entrante_.zona)
        return;
    // Coming back to the zone that is fading out picks it up where it is.
    const double yaVa = zona == saliente_.zona ? saliente_.ahora : 0;
    saliente_ = {entrante_.zona, entrante_.ahora, 0, entrante_.ahora};
    entrante_ = {zona, yaVa, zona.isEmpty() ? 0.0 : 1.0, yaVa};
    animacion_->stop();
    pintado_ = 0;
    animacion_->start();
}

void FundidoDeResaltado::avanzar(double progreso)
{
    for (Tramo* t : {&entrante_, &saliente_})
        t->ahora = t->desde + (t->hasta - t->desde) * progreso;
    // A tint of a few percent shows no difference between a step of every frame and one of
    // every third of the way: the view is repainted at those and at the end only.
    if (progreso < 1 && progreso - pintado_ < 0.3)
        return;
    pintado_ = progreso < 1 ? progreso : 0;
    vista_->update();
}

double FundidoDeResaltado::fase(const QString& zona) const
{
    if (zona.isEmpty())
        return 0;
    if (zona == entrante_.zona)
        return entrante_.ahora;
    if (zona == saliente_.zona)
        return saliente_.ahora;
    return 0;
}
