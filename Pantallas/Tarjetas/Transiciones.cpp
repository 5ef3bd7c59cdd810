#include "Pantallas/Tarjetas/Transiciones.h"

#include <QPainter>
#include <QVariantAnimation>

namespace Tarjetas {

QVariantAnimation* animarCambio(QObject* duena, const QVariant& desde, const QVariant& hasta)
{
    auto* a = new QVariantAnimation(duena);
    a->setStartValue(desde);
    a->setEndValue(hasta);
    a->setDuration(int(cambio.duracion * 1000));
    a->setEasingCurve(cambio.tipo);
    return a;
}

SombraDeTarjeta::SombraDeTarjeta(QObject* padre) : QGraphicsDropShadowEffect(padre)
{
    setBlurRadius(18);
    setOffset(0, 10);
    setColor(QColor(0, 0, 0, 140));
}

void SombraDeTarjeta::ponerOpacidad(double valor)
{
    if (valor == opacidad_)
        return;
    opacidad_ = valor;
    update();
}

void SombraDeTarjeta::draw(QPainter* painter)
{
    painter->save();
    painter->setOpacity(painter->opacity() * opacidad_);
    QGraphicsDropShadowEffect::draw(painter);
    painter->restore();
}

Estela::Estela(QWidget* padre, const QList<QWidget*>& partes) : QWidget(padre), sombra_(new SombraDeTarjeta(this))
{
    setObjectName(QStringLiteral("estelaDeTarjeta"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect marco;
    for (const QWidget* w : partes)
        if (w && w->isVisible())
            marco |= w->geometry();
    const qreal escala = padre->devicePixelRatioF();
    foto_ = QPixmap(marco.size() * escala);
    foto_.setDevicePixelRatio(escala);
    foto_.fill(Qt::transparent);
    for (QWidget* w : partes) {
        if (!w || !w->isVisible())
            continue;
        // The card's own shadow is drawn again around the picture, not baked into it.
        QGraphicsEffect* efecto = w->graphicsEffect();
        const bool activo = efecto && efecto->isEnabled();
        if (efecto)
            efecto->setEnabled(false);
        w->render(&foto_, w->pos() - marco.topLeft(), QRegion(), QWidget::DrawChildren);
        if (efecto)
            efecto->setEnabled(activo);
    }
    setGeometry(marco);
    setGraphicsEffect(sombra_);
    show();
    raise();
}

void Estela::irse()
{
    QVariantAnimation* a = animarCambio(this, 1.0, 0.0);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { sombra_->ponerOpacidad(v.toDouble()); });
    connect(a, &QVariantAnimation::finished, this, &QObject::deleteLater);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void Estela::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, foto_);
}

} // namespace Tarjetas
