/*
 * Keeps the latest failure for the whole model, one at a time, and hands it out only while its own
 * project is the active one.
 */
#include "Negocio/Estudio/FalloPro.h"

#include "Negocio/Estudio/EstudioFacade.h"

FalloPro::FalloPro(EstudioFacade& modelo) : QObject(&modelo), modelo_(modelo)
{
}

FalloPro& FalloPro::de(const EstudioFacade& modelo)
{
    // The model is the owner; asking for its companion changes nothing it shows.
    auto& dueno = const_cast<EstudioFacade&>(modelo);
    if (auto* hallado = dueno.findChild<FalloPro*>(QString(), Qt::FindDirectChildrenOnly))
        return *hallado;
    return *new FalloPro(dueno);
}

std::optional<FalloPro::Fallo> FalloPro::delActivo() const
{
    const auto* tab = modelo_.activo();
    if (!ultimo_ || !tab || tab->proyecto.id != ultimo_->proyecto)
        return std::nullopt;
    return ultimo_;
}

void FalloPro::poner(std::optional<Fallo> fallo)
{
    // An equal failure, or clearing when there is none, emits nothing, so listeners don't redraw
    // for no change.
    if (ultimo_ == fallo)
        return;
    ultimo_ = std::move(fallo);
    emit cambio();
}
