#pragma once
// Whether the take stopped because the output was cut, which a loaded machine's sound
// server can do: the tests run that take again instead of failing.

#include "Negocio/Estudio/EstudioFacade.h"

inline bool interrumpida(const EstudioFacade& e)
{
    const auto& p = e.pantallaDeToma();
    return p && p->caso == PantallaDeToma::Caso::falla && p->texto.startsWith(QStringLiteral("La salida se interrumpió"));
}
