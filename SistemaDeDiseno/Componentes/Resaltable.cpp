/*
 * Draws a hover tint from a child widget stretched over the view. An event filter on the view
 * drives it: enter and leave change the hover flag and start the fade, while resizes and new
 * children keep the overlay covering the view and on top. Painting reads the fade's current phase.
 */
#include "SistemaDeDiseno/Componentes/Resaltable.h"

#include "SistemaDeDiseno/Apariencia.h"

#include <QEvent>
#include <QPainter>

Resaltable* Resaltable::sobre(QWidget* vista, double radio)
{
    return new Resaltable(vista, radio);
}

Resaltable::Resaltable(QWidget* vista, double radio)
    : QWidget(vista), vista_(vista), radio_(radio), fundido_(new FundidoDeResaltado(this))
{
    // Otherwise the overlay would take the clicks and pointer moves meant for the view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    vista_->installEventFilter(this);
    vista_->setCursor(Qt::PointingHandCursor);
    setGeometry(vista_->rect());
    raise();
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
    // The enabled state is not consulted: a row inside a disabled group still answers.
    ponerEncima(vista_->underMouse());
}

void Resaltable::ponerEncima(bool encima)
{
    if (encima == encima_)
        return;
    encima_ = encima;
    fundido_->ponerEncima(encima);
}

double Resaltable::fase() const
{
    return fundido_->fase();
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
        // A child added later is stacked above its older siblings, so the overlay has to climb
        // back.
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
    if (fase() <= 0)
        return;
    QPainter pintor(this);
    Dibujo::pintarResaltado(pintor, QRectF(rect()), radio_, fase());
}
