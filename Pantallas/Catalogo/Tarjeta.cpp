#include "Pantallas/Catalogo/Tarjeta.h"

#include <QEvent>
#include <QHBoxLayout>

void TarjetaDeCatalogo::ponerEnLaCabeza(QWidget* accesorio)
{
    // The header is the card's second row, after its title bar.
    QLayoutItem* item = layout()->itemAt(1);
    QWidget* cabeza = item ? item->widget() : nullptr;
    auto* fila = cabeza ? qobject_cast<QHBoxLayout*>(cabeza->layout()) : nullptr;
    if (!fila)
        return;
    fila->setContentsMargins(18, 18, 18, 18);
    accesorio->setParent(cabeza);
    fila->addSpacing(4);
    fila->addWidget(accesorio, 0, Qt::AlignVCenter);
}

bool TarjetaDeCatalogo::event(QEvent* evento)
{
    const bool hecho = Inicio::Modal::event(evento);
    // The veil sizes its dialog by its size hint and listens for drags only.
    if (evento->type() == QEvent::LayoutRequest && parentWidget() && sizeHint().height() != height())
        Q_EMIT desplazamientoCambiado(desplazamiento());
    return hecho;
}
