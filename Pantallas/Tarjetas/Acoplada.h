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

// The width a card against the canvas's right edge (in the corner, or beside a tree row)
// takes; a card beside a plan object moves with it and takes none for good.
inline int anchoOcupadoALaDerecha(const EstudioFacade& modelo)
{
    const auto tarjeta = modelo.tarjeta();
    return tarjeta && tarjeta->ancla.caso != Tarjeta::Ancla::Caso::objeto ? anchoOcupado(modelo) : 0;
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
