#pragma once
// Ready-made projects for demonstrations, walkthroughs and tests. Every call builds a new
// value: fresh identifiers, the moment of the call as creation and measurement date.

#include "Dominio/Proyecto/Proyecto.h"

#include <QString>

#include <optional>

// Three room-conditioning projects.
namespace Ejemplos {
Proyecto casaReforma();
Proyecto aulaTlalpan();
Proyecto cafeRoma();
} // namespace Ejemplos

// One project of each insulation job, already holding synthetic measurements.
namespace EjemplosPro {
Proyecto aereo();
Proyecto impacto();
Proyecto oficina();
Proyecto prediccion();
// "aereo", "impacto", "oficina" or "prediccion" exactly; absent for any other text.
std::optional<Proyecto> de(const QString& nombre);
} // namespace EjemplosPro
