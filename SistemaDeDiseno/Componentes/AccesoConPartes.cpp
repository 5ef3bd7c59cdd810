/*
 * Makes one accessibility interface per drawn part the first time it is asked for, keeps only its
 * id, and goes back through Qt's registry whenever the interface itself is needed.
 */
#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"

#include <QWidget>
#include <QWindow>

AccesoConPartes::~AccesoConPartes()
{
    for (QAccessible::Id id : hijos_)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* AccesoConPartes::child(int indice) const
{
    if (indice < 0 || indice >= childCount())
        return nullptr;
    // The list fills in index order, so asking first for part 3 also makes 0, 1 and 2; an id's
    // position is therefore its part's index.
    while (int(hijos_.size()) <= indice)
        hijos_.push_back(QAccessible::registerAccessibleInterface(crearParte(int(hijos_.size()))));
    return QAccessible::accessibleInterface(hijos_[size_t(indice)]);
}

int AccesoConPartes::indexOfChild(const QAccessibleInterface* hijo) const
{
    for (size_t i = 0; i < hijos_.size(); ++i)
        if (QAccessible::accessibleInterface(hijos_[i]) == hijo)
            return int(i);
    return -1;
}

QAccessibleInterface* AccesoConPartes::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* h = child(i); h && h->rect().contains(x, y))
            return h;
    return nullptr;
}

QWindow* HojaDeWidget::window() const
{
    return dueno_ ? dueno_->window()->windowHandle() : nullptr;
}

QRect HojaDeWidget::enLaPantalla(const QRectF& r) const
{
    if (!dueno_)
        return {};
    // The rectangle is rounded outwards to whole pixels before it is moved.
    const QRect caja = r.toAlignedRect();
    return QRect(dueno_->mapToGlobal(caja.topLeft()), caja.size());
}
