/*
 * Draws an on/off switch and slides its knob between the two ends. A press does not flip the
 * value: it emits the opposite one, and the switch changes only when `setEncendido` is called with
 * it. The animation writes `posicion_`, from which each repaint works out the knob's place, the
 * colours and the glow.
 */
#include "SistemaDeDiseno/Componentes/Interruptor.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include <QPainter>
#include <QVariantAnimation>

Interruptor::Interruptor(bool encendido, QWidget* padre)
    : Pulsable(padre), encendido_(encendido), posicion_(encendido ? 1 : 0), animacion_(new QVariantAnimation(this))
{
    setResaltado(6);
    setFixedSize(sizeHint());
    cursorDeMano();
    animacion_->setEasingCurve(Fichas::Movimiento::curvaDePulgar());
    animacion_->setDuration(int(std::lround(Fichas::Movimiento::pulgar.duracion() * 1000)));
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        posicion_ = v.toDouble();
        update();
    });
    connect(this, &Pulsable::pulsado, this, [this] {
        // The caller decides; when it takes the new value, the knob slides to it.
        animarLoQueSigue_ = true;
        // Only a `setEncendido` made inside this emit slides the knob. One that comes later,
        // through a queued connection for instance, finds the flag down and jumps.
        Q_EMIT encendidoCambiado(!encendido_);
        animarLoQueSigue_ = false;
    });
}

void Interruptor::setEncendido(bool encendido)
{
    // Returns before the animation is touched, so setting the same value again lets a slide under
    // way finish.
    if (encendido == encendido_)
        return;
    encendido_ = encendido;
    Accesible::avisarMarcado(this);
    const double destino = encendido ? 1 : 0;
    // Stopped first, or a slide under way would go on writing `posicion_` over the value placed
    // below.
    animacion_->stop();
    if (animarLoQueSigue_) {
        // Starts from where the knob is drawn, so a change of mind halfway turns back without a
        // jump.
        animacion_->setStartValue(posicion_);
        animacion_->setEndValue(destino);
        animacion_->start();
    } else {
        posicion_ = destino;
    }
    update();
}

QRectF Interruptor::rectDelPulgar() const
{
    // The left edge runs from 4 (off) to 22 (on); at half way it is at 13.
    return {4 + posicion_ * 18, 4, 14, 14};
}

void Interruptor::pintar(QPainter& pintor)
{
    pintor.setRenderHint(QPainter::Antialiasing);
    const QColor acento = Dibujo::acento();
    // The colours cross-fade with the knob.
    const auto mezcla = [this](QColor apagado, QColor encendido) {
        const double t = posicion_;
        return QColor::fromRgbF(float(apagado.redF() + (encendido.redF() - apagado.redF()) * t),
                                float(apagado.greenF() + (encendido.greenF() - apagado.greenF()) * t),
                                float(apagado.blueF() + (encendido.blueF() - apagado.blueF()) * t),
                                float(apagado.alphaF() + (encendido.alphaF() - apagado.alphaF()) * t));
    };
    Dibujo::caja(pintor, QRectF(0, 0, 40, 22), 6, Fichas::inset().actual(),
                 mezcla(Fichas::filete2().actual(), Dibujo::conOpacidad(acento, 0.38)));
    const QRectF pulgar = rectDelPulgar();
    if (posicion_ > 0) {
        // The glow: soft rings of the accent around the knob.
        for (int i = 4; i >= 1; --i) {
            // Each ring is very faint (0.072 of the accent when fully on), but the four overlap,
            // so the glow thickens towards the knob.
            QColor halo = Dibujo::conOpacidad(acento, 0.6 * posicion_ * 0.12);
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(halo);
            pintor.drawRoundedRect(pulgar.adjusted(-i, -i, i, i), 3 + i, 3 + i);
        }
    }
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(mezcla(Fichas::texto3().actual(), acento));
    pintor.drawRoundedRect(pulgar, 3, 3);
}
