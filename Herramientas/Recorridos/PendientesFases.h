#pragma once
// The phases of the pending-details walkthrough, each a small behaviour of the models
// checked on its own: prices and currency, requirements and the logo, the wall layers,
// the offset of a sweep, copies of proposals, dropped pieces and lengths in feet.
//
// Every phase records the same number of checks whatever it finds: when what a check
// needs is missing (a sample, a wall, a file), the check is recorded as failed with what
// was missing as its detail, never left out.

#include "Dominio/Proyecto/Pieza.h"
#include "Herramientas/Recorridos/Corrida.h"

#include <QString>

#include <initializer_list>

class AjustesFacade;

namespace Recorridos::Pendientes {

// Phase 1: four checks. Phase 4 reuses the same settings-window model.
void unidadDePrecio(Corrida& corrida, AjustesFacade& ajustes);
// Phase 2: six checks.
void moneda(Corrida& corrida);
// Phase 3: four checks.
void requisitos(Corrida& corrida);
// Phase 4: three checks.
void logo(Corrida& corrida, AjustesFacade& ajustes);
// Phase 5: four checks.
void capas(Corrida& corrida);
// Phase 6: four checks.
void desfase(Corrida& corrida);
// Phase 7: four checks.
void copias(Corrida& corrida);
// Phase 8: six checks.
void piezasSoltadas(Corrida& corrida);
// Phase 9: three checks.
void pies(Corrida& corrida);

// A flat panel on a face, with its own new identifier, no air gap and the default height.
Pieza panel(const QString& material, const QString& cara, double posicion, double ancho, double alto, qint64 espesorMM);

// Records every named check as failed with the same detail: the phase could not run.
void faltan(Corrida& corrida, std::initializer_list<const char*> nombres, const QString& detalle);

} // namespace Recorridos::Pendientes
