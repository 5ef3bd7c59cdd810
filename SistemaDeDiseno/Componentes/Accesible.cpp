#include "SistemaDeDiseno/Componentes/Accesible.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace Accesible {

namespace {
constexpr const char* comoSeElige = "quilvanoEleccion";
constexpr const char* siEsLaElegida = "quilvanoElegida";
} // namespace

void ponerEleccion(QWidget* w, Eleccion como, bool elegida)
{
    const Eleccion antes = eleccion(w);
    const bool eraLaElegida = Accesible::elegida(w);
    if (como == antes && elegida == eraLaElegida)
        return;
    w->setProperty(comoSeElige, int(como));
    w->setProperty(siEsLaElegida, elegida);
    if (como != antes || como == Eleccion::ninguna)
        return;
    QAccessible::State cambio;
    if (como == Eleccion::pestana)
        cambio.selected = true;
    else
        cambio.checked = true;
    QAccessibleStateChangeEvent evento(w, cambio);
    QAccessible::updateAccessibility(&evento);
}

Eleccion eleccion(const QWidget* w)
{
    return Eleccion(w->property(comoSeElige).toInt());
}

bool elegida(const QWidget* w)
{
    return w->property(siEsLaElegida).toBool();
}

void avisarMarcado(QWidget* w)
{
    QAccessible::State cambio;
    cambio.checked = true;
    QAccessibleStateChangeEvent evento(w, cambio);
    QAccessible::updateAccessibility(&evento);
}

void nombrar(QWidget* control, const QString& nombre)
{
    QList<QWidget*> controles = control->findChildren<QWidget*>();
    controles.prepend(control);
    for (QWidget* w : controles)
        if ((w == control || (w->focusPolicy() & Qt::TabFocus)) && w->accessibleName().isEmpty())
            w->setAccessibleName(nombre);
}

} // namespace Accesible
