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

// The width a card against the canvas's right edge (in the corner, beside a tree row, or an
// object's card docked there) takes; a card beside a plan object moves with it and takes
// none for good. `acoplada` answers for the object's card in place of the model's state.
inline int anchoOcupadoALaDerecha(const EstudioFacade& modelo, std::optional<bool> acoplada = std::nullopt)
{
    const auto tarjeta = modelo.tarjeta();
    if (!tarjeta)
        return 0;
    return tarjeta->ancla.caso != Tarjeta::Ancla::Caso::objeto || acoplada.value_or(modelo.tarjetaDeObjetoAcoplada())
               ? anchoOcupado(modelo)
               : 0;
}

// The model's signals after which that width may differ.
inline const auto& senalesDeLaTarjeta()
{
    static const std::array senales{&EstudioFacade::tarjetaCambio, &EstudioFacade::tarjetaCerradaCambio,
                                    &EstudioFacade::seleccionCambio, &EstudioFacade::vistaCambio,
                                    &EstudioFacade::activoIDCambio, &EstudioFacade::tarjetaDeObjetoAcopladaCambio};
    return senales;
}

} // namespace Tarjetas
