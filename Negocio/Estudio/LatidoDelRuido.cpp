/*
 * Compares the state at the last rebuild with the state now, so the rebuilds where the noise
 * measurement starts or ends still go through.
 */
#include "Negocio/Estudio/LatidoDelRuido.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <algorithm>

bool LatidoDelRuido::escuchando() const
{
    const auto& t = modelo_.pantallaDeToma();
    return t && t->caso == PantallaDeToma::Caso::ruido;
}

bool LatidoDelRuido::sobra(const std::vector<QMetaMethod>& causas) const
{
    static const QMetaMethod latido[] = {QMetaMethod::fromSignal(&EstudioFacade::pantallaDeTomaCambio),
                                         QMetaMethod::fromSignal(&EstudioFacade::ruidoEnVivoCambio)};
    // An empty list must be ruled out first, because all_of is true over nothing.
    return escuchaba_ && escuchando() && !causas.empty() && std::all_of(causas.begin(), causas.end(), [](const QMetaMethod& c) {
        return std::find(std::begin(latido), std::end(latido), c) != std::end(latido);
    });
}

void LatidoDelRuido::rehecho()
{
    escuchaba_ = escuchando();
}
