#pragma once
// The width the docked selection card takes at the right of a view's canvas, card and
// margins together; none while the card is closed, torn off or absent. Charts and sheets
// lay their content out in the width left of it.

#include "Negocio/Estudio/EstudioFacade.h"

namespace Tarjetas {

inline constexpr int anchoAcoplada = 312;

inline int anchoOcupado(const EstudioFacade& modelo)
{
    return modelo.tarjeta() && modelo.tarjetaVisible() && !modelo.tarjetaSuelta() ? anchoAcoplada : 0;
}

// The model's signals after which that width may differ.
inline const auto& senalesDeLaTarjeta()
{
    static const std::array senales{&EstudioFacade::tarjetaCambio, &EstudioFacade::tarjetaCerradaCambio,
                                    &EstudioFacade::seleccionCambio, &EstudioFacade::vistaCambio,
                                    &EstudioFacade::activoIDCambio};
    return senales;
}

} // namespace Tarjetas
