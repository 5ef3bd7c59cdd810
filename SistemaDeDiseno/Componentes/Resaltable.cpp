#include "SistemaDeDiseno/Componentes/Resaltable.h"

#include "SistemaDeDiseno/Apariencia.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

Resaltable* Resaltable::sobre(QWidget* vista, double radio)
{
    return new Resaltable(vista, radio);
}

Resaltable::Resaltable(QWidget* vista, double radio)
    : QWidget(vista), vista_(vista), radio_(radio), animacion_(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    vista_->installEventFilter(this);
    vista_->setCursor(Qt::PointingHandCursor);
    setGeometry(vista_->rect());
    raise();
    animacion_->setDuration(120);
    animacion_->setEasingCurve(QEasingCurve::OutQuad);
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fase_ = v.toDouble();
        update();
    });
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
    // The enabled state is not consulted: a row inside a disabled group still answers.
    ponerEncima(vista_->underMouse());
}

void Resaltable::ponerEncima(bool encima)
{
    if (encima == encima_)
        return;
    encima_ = encima;
    animacion_->stop();
    animacion_->setStartValue(fase_);
    animacion_->setEndValue(encima ? 1.0 : 0.0);
    animacion_->start();
}

bool Resaltable::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vista_) {
        switch (evento->type()) {
        case QEvent::Enter:
            ponerEncima(true);
            break;
        case QEvent::Leave:
            ponerEncima(false);
            break;
        case QEvent::Resize:
            setGeometry(vista_->rect());
            break;
        case QEvent::ChildAdded:
            raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Resaltable::paintEvent(QPaintEvent*)
{
    if (fase_ <= 0)
        return;
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), radio_, Fichas::tinta(0.055 * fase_).actual());
}
