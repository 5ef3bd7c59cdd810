#pragma once
// The screen the take window shows, when it is on screen and of that kind.

#include "App/Ventanas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"

template <class Pantalla>
Pantalla* enLaToma(const Ventanas& v)
{
    QWidget* ventana = v.ventanaDeToma();
    if (!ventana || !ventana->isVisible())
        return nullptr;
    auto* vista = ventana->findChild<VentanaDeToma*>();
    return vista ? qobject_cast<Pantalla*>(vista->pantalla()) : nullptr;
}
