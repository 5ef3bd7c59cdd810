#include "SistemaDeDiseno/Componentes/Foco.h"

#include <QWidget>

#include <vector>

namespace Foco {

namespace {

bool loToma(const QWidget* w, const QWidget* ventana, Qt::FocusPolicy como)
{
    return (w->focusPolicy() & como) == como && w->isEnabled() && w->isVisibleTo(ventana) && !w->focusProxy();
}

// The stops under `raiz` (itself included) in the window's Tab chain, wherever they stand
// in it; a widget that hands its focus to another is passed over by Tab.
std::vector<QWidget*> paradasBajo(QWidget* raiz)
{
    std::vector<QWidget*> r;
    QWidget* ventana = raiz->window();
    QWidget* w = ventana;
    do {
        if ((w == raiz || raiz->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            r.push_back(w);
        w = w->nextInFocusChain();
    } while (w && w != ventana);
    return r;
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

void ponerTras(QWidget* antes, QWidget* grupo)
{
    if (!antes || !grupo || antes->window() != grupo->window())
        return;
    const std::vector<QWidget*> previas = paradasBajo(antes);
    if (previas.empty())
        return;
    QWidget* ultima = previas.back();
    for (QWidget* w : paradasBajo(grupo)) {
        QWidget::setTabOrder(ultima, w);
        ultima = w;
    }
}

void empezarEn(QWidget* w)
{
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace Foco
