#include "SistemaDeDiseno/Componentes/Interruptor.h"

#include <QPainter>
#include <QVariantAnimation>

Interruptor::Interruptor(bool encendido, QWidget* padre)
    : Pulsable(padre), encendido_(encendido), fase_(encendido ? 1 : 0), animacion_(new QVariantAnimation(this))
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    cursorDeMano();
    animacion_->setEasingCurve(Fichas::Movimiento::curvaDePulgar());
    animacion_->setDuration(int(Fichas::Movimiento::pulgar.duracion() * 1000));
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fase_ = v.toDouble();
        update();
    });
    connect(this, &Pulsable::pulsado, this, [this] { Q_EMIT cambiado(!encendido_); });
}

void Interruptor::setEncendido(bool encendido)
{
    if (encendido == encendido_)
        return;
    encendido_ = encendido;
    animacion_->stop();
    if (!isVisible()) {
        fase_ = encendido ? 1 : 0;
        update();
        return;
    }
    animacion_->setStartValue(fase_);
    animacion_->setEndValue(encendido ? 1.0 : 0.0);
    animacion_->start();
}

void Interruptor::pintar(QPainter& pintor)
{
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF pista = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radio = pista.height() / 2;
    QColor apagado = Fichas::control2().actual();
    const QColor prendido = Dibujo::acento();
    QColor relleno;
    relleno.setRgbF(apagado.redF() + (prendido.redF() - apagado.redF()) * fase_,
                    apagado.greenF() + (prendido.greenF() - apagado.greenF()) * fase_,
                    apagado.blueF() + (prendido.blueF() - apagado.blueF()) * fase_,
                    apagado.alphaF() + (prendido.alphaF() - apagado.alphaF()) * fase_);
    if (!isEnabled())
        relleno = Dibujo::conOpacidad(relleno, 0.5);
    Dibujo::caja(pintor, pista, radio, relleno, fase_ < 0.5 ? std::optional(Fichas::filete2().actual()) : std::nullopt);
    const double lado = pista.height() - 4;
    const double x = pista.left() + 2 + (pista.width() - 4 - lado) * fase_;
    pintor.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    pintor.setBrush(Qt::white);
    pintor.drawEllipse(QRectF(x, pista.top() + 2, lado, lado));
}
