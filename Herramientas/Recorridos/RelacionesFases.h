#pragma once
// The phases of the cross-effects walkthrough, each checking that a change made in one
// place shows where it must show elsewhere. They run in the order declared.

#include "Herramientas/Recorridos/Corrida.h"

class EstudioFacade;

namespace Recorridos::Relaciones {

// On the room-conditioning sample, opened without a package.
void renombrarVersion(Corrida& corrida, EstudioFacade& estudio);
void cotizacionDeLaVersion(Corrida& corrida, EstudioFacade& estudio);
void materialBorradoEnLaCotizacion(Corrida& corrida);
void barridoParaProbar(Corrida& corrida, EstudioFacade& estudio);
void hallazgosDelBarrido(Corrida& corrida, EstudioFacade& estudio);
void borrarBarrido(Corrida& corrida, EstudioFacade& estudio);
void borrarRuido(Corrida& corrida, EstudioFacade& estudio);
void datosDelProyecto(Corrida& corrida, EstudioFacade& estudio);
void planoDeFondo(Corrida& corrida, EstudioFacade& estudio);

// Each on models of its own.
void canalesDeSalida(Corrida& corrida);
void cambiarDeRecinto(Corrida& corrida);
void recientes(Corrida& corrida);
void materialEnUso(Corrida& corrida);

} // namespace Recorridos::Relaciones
