#pragma once
// Whether a control's focus ring is drawn, for the kinds of control the program draws it on.

#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Inicio/PrimeraVez.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QLineEdit>

#include <optional>

namespace Anillo {

// Null for a control whose ring the tests do not know.
inline std::optional<bool> de(QWidget* w)
{
    if (auto* t = qobject_cast<TeclaDeZona*>(w))
        return t->conAnillo();
    if (auto* p = qobject_cast<Pulsable*>(w))
        return p->conAnillo();
    if (auto* p = qobject_cast<Plano*>(w))
        return p->conAnillo();
    if (auto* p = qobject_cast<PrimeraVez*>(w))
        return p->conAnillo();
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->property("quilvanoAnillo").isValid())
        return e->hasFocus() && e->property("quilvanoAnillo").toBool();
    if (auto* a = qobject_cast<AntesDeMedir*>(w->parentWidget()); a && a->filas() == w)
        return a->filasConAnillo();
    return std::nullopt;
}

} // namespace Anillo
