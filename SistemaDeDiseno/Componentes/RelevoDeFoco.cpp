/*
 * Moves keyboard focus from a replaced part of the screen to its successor; the constructor must
 * run while the old part still holds the focus, because entregarA works only from the flag and
 * name noted then.
 */
#include "SistemaDeDiseno/Componentes/RelevoDeFoco.h"

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Foco.h"

#include <QApplication>

RelevoDeFoco::RelevoDeFoco(const QWidget* viejo)
{
    const QWidget* foco = QApplication::focusWidget();
    tenia_ = viejo && foco && (foco == viejo || viejo->isAncestorOf(foco));
    if (tenia_)
        nombre_ = foco->objectName();
}

void RelevoDeFoco::entregarA(QWidget* nuevo) const
{
    if (!tenia_ || !nuevo)
        return;
    const auto disponible = [](const QWidget* w) { return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); };
    QWidget* destino = nullptr;
    // An unnamed widget skips this search, which would otherwise match unrelated ones. isHidden()
    // still accepts children of a part not yet shown.
    if (!nombre_.isEmpty())
        for (QWidget* w : nuevo->findChildren<QWidget*>(nombre_))
            if (disponible(w) && !w->isHidden()) {
                destino = w;
                break;
            }
    if (!destino)
        for (Boton* b : nuevo->findChildren<Boton*>())
            if (disponible(b) && !b->isHidden() && b->estilo() == Boton::Estilo::acento) {
                destino = b;
                break;
            }
    if (!destino)
        destino = Foco::primeroEn(nuevo);
    if (destino)
        destino->setFocus(Qt::OtherFocusReason);
}
