#pragma once
// Built-in targets per room use and the stretch of the time with the room's volume.

#include "Dominio/Catalogo/Objetivo.h"

#include <map>
#include <optional>

namespace Objetivos {

// The built-in row of a use, by the use's case name ("aula"); absent for an unknown name.
std::optional<Objetivo> incorporado(const QString& uso);

// 60 m³ keeps the time; each doubling adds 0.1 s; never below 0.2 s. Without a usable
// volume (absent, zero, negative or not finite) the row is returned unchanged.
Objetivo ajustado(Objetivo fila, std::optional<double> volumen);

// The user's row when there is one, else the built-in one, adjusted when `ajustar` is on.
Objetivo para(const QString& uso, const std::map<QString, Objetivo>& propios, bool ajustar,
              std::optional<double> volumen);

} // namespace Objetivos
