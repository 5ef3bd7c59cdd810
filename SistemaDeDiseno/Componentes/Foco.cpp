#include "SistemaDeDiseno/Componentes/Foco.h"

#include <QWidget>

namespace Foco {

namespace {

bool loToma(const QWidget* w, const QWidget* ventana, Qt::FocusPolicy como)
{
    return (w->focusPolicy() & como) == como && w->isEnabled() && w->isVisibleTo(ventana) && !w->focusProxy();
}

} // namespace

QWidget* primeroEn(QWidget* raiz, Qt::FocusPolicy como)
{
    if (!raiz)
        return nullptr;
    const QWidget* ventana = raiz->window();
    if (loToma(raiz, ventana, como))
        return raiz;
    // The Tab chain is the window's order; walk it from the root through its descendants.
    for (QWidget* w = raiz->nextInFocusChain(); w && w != raiz; w = w->nextInFocusChain())
        if (raiz->isAncestorOf(w) && loToma(w, ventana, como))
            return w;
    return nullptr;
}

void empezarEn(QWidget* w)
{
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace Foco
