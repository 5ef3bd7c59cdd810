#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace Dibujo {

void pintarResaltado(QPainter& pintor, const QRectF& rect, double radio, double fase, bool presionado)
{
    if (fase <= 0)
        return;
    caja(pintor, rect, radio, Fichas::tinta((presionado ? 0.09 : 0.055) * fase).actual());
}

} // namespace Dibujo

namespace {

// A tint of a few percent shows no difference between a step of every frame and one of
// every third of the way: the fade takes three steps over its 0.12 s, the view repainted
// at each, and nothing wakes between them. (A coarse timer: the fades of the zone left and
// the zone entered, started together, step in the same frame.)
constexpr int duracion = 120;
constexpr int pasos = 3;

} // namespace

FundidoDeResaltado::FundidoDeResaltado(QWidget* vista) : QObject(vista), vista_(vista), paso_(new QTimer(this))
{
    paso_->setInterval(duracion / pasos);
    connect(paso_, &QTimer::timeout, this, &FundidoDeResaltado::avanzar);
}

void FundidoDeResaltado::ponerEncima(const QString& zona)
{
    if (zona == entrante_.zona)
        return;
    // Coming back to the zone that is fading out picks it up where it is.
    const double yaVa = zona == saliente_.zona ? saliente_.ahora : 0;
    saliente_ = {entrante_.zona, entrante_.ahora, 0, entrante_.ahora};
    entrante_ = {zona, yaVa, zona.isEmpty() ? 0.0 : 1.0, yaVa};
    pasos_ = 0;
    // Back to a zone whose tint had not begun to fade out, or away from one whose tint
    // had not begun to fade in: no step would show anything.
    if (!seMueve(entrante_) && !seMueve(saliente_)) {
        paso_->stop();
        return;
    }
    paso_->start();
}

bool FundidoDeResaltado::seMueve(const Tramo& tramo)
{
    return !tramo.zona.isEmpty() && tramo.desde != tramo.hasta;
}

void FundidoDeResaltado::avanzar()
{
    ++pasos_;
    const double progreso = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(double(pasos_) / pasos);
    for (Tramo* t : {&entrante_, &saliente_})
        t->ahora = t->desde + (t->hasta - t->desde) * progreso;
    if (pasos_ >= pasos)
        paso_->stop();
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
