/*
 * Animates a widget's size along one axis by pinning its minimum and maximum to the same growing
 * value. The widget's real limits travel as properties on the animation, which is also the only
 * record that a growth is under way. Every end of a growth, natural or cut short, goes through
 * terminar(), which puts those limits back.
 */
#include "SistemaDeDiseno/Componentes/Aparicion.h"

#include "SistemaDeDiseno/Fichas.h"

#include <QVariantAnimation>
#include <QWidget>

namespace Aparicion {

namespace {

const QString kNombre = QStringLiteral("aparicion");

void fijar(QWidget* w, Qt::Orientation eje, int minimo, int maximo)
{
    if (eje == Qt::Horizontal) {
        w->setMinimumWidth(minimo);
        w->setMaximumWidth(maximo);
    } else {
        w->setMinimumHeight(minimo);
        w->setMaximumHeight(maximo);
    }
}

// Gives the widget back the limits it had before it grew.
void terminar(QVariantAnimation* a, QWidget* w, Qt::Orientation eje)
{
    a->stop();
    // deleteLater() leaves the animation a child of the widget for a while; without its name a new
    // ponerVisible() cannot take it for one still running.
    a->setObjectName(QString());
    fijar(w, eje, a->property("minimo").toInt(), a->property("maximo").toInt());
    a->deleteLater();
}

} // namespace

void ponerVisible(QWidget* w, bool visible, Qt::Orientation eje)
{
    if (auto* a = w->findChild<QVariantAnimation*>(kNombre, Qt::FindDirectChildrenOnly)) {
        if (visible)
            return;
        // Hiding in mid-growth restores the limits first, so the next showing does not read a
        // half-grown size as the real one.
        terminar(a, w, eje);
    }
    if (visible == !w->isHidden())
        return;
    if (!visible || !w->window()->isVisible()) {
        w->setVisible(visible);
        return;
    }
    const bool horizontal = eje == Qt::Horizontal;
    const int minimo = horizontal ? w->minimumWidth() : w->minimumHeight();
    const int maximo = horizontal ? w->maximumWidth() : w->maximumHeight();
    // A fixed size is the goal; otherwise the size the widget asks for.
    const int destino = maximo < QWIDGETSIZE_MAX ? maximo : (horizontal ? w->sizeHint().width() : w->sizeHint().height());

    auto* a = new QVariantAnimation(w);
    a->setObjectName(kNombre);
    a->setProperty("minimo", minimo);
    a->setProperty("maximo", maximo);
    a->setStartValue(0);
    a->setEndValue(std::max(destino, 0));
    a->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    a->setEasingCurve(Fichas::Movimiento::suave.tipo);
    QObject::connect(a, &QVariantAnimation::valueChanged, w,
                     [w, eje](const QVariant& v) { fijar(w, eje, v.toInt(), v.toInt()); });
    QObject::connect(a, &QVariantAnimation::finished, w, [a, w, eje] { terminar(a, w, eje); });
    // Collapsed before show(), so the full size never flashes ahead of the growth.
    fijar(w, eje, 0, 0);
    w->show();
    a->start();
}

} // namespace Aparicion
