/*
 * Hands out the selection card only while a project is open and the model's current card is of the
 * design kind; otherwise it builds nothing and returns null.
 */
#include "Pantallas/Diseno/TarjetaDeDiseno.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/TarjetaDeEleccion.h"

CascaronDeTarjeta* tarjetaDeDiseno(EstudioFacade& modelo, double altoMaximo, bool suelta, QWidget* padre)
{
    const auto cual = modelo.proyecto() ? modelo.tarjeta() : std::nullopt;
    if (!cual || cual->tipo.caso != Tarjeta::Tipo::Caso::diseno)
        return nullptr;
    return TarjetaDeEleccion::crear(modelo, std::nullopt, altoMaximo, suelta, padre);
}
