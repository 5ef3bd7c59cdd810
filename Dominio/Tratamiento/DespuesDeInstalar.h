#pragma once
// The check after installation: which sweep set was measured before the works and which
// after, and band by band whether the room now sounds as the proposal promised.

#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Tratamiento/Resultado.h"

#include <optional>
#include <vector>

namespace Tratamiento {

// The last stored sweep set dated before the installation (any, without an installation
// date), current or not.
std::optional<Barrido> barridoAntes(const Proyecto& proyecto);

// The last current sweep set dated after the installation; absent without a date.
std::optional<Barrido> barridoDespues(const Proyecto& proyecto);

// The reverberation the pieces promise, from the times measured before (8 absent bands
// without a result).
std::vector<double> prometido(const std::optional<Resultado>& antes, const Recinto& recinto,
                              const std::vector<Pieza>& piezas);

// Eight bands. A band is inside when it was measured, has a promised value and the two
// differ by no more than the tolerance; a promise shorter than eight bands leaves the
// rest outside. Not closed.
Verificacion verificacion(const Barrido& despues, const Resultado& medido, const std::vector<double>& prometido,
                          double tolerancia);

// Means over the bands that hold a value; absent when none does.
std::optional<double> mediaMedida(const Verificacion& verificacion);
std::optional<double> mediaPrometida(const Verificacion& verificacion);

// A simulated take's decay times: each present band becomes the promised value within
// ±4 % (k is the take's index); absent bands and bands without a promise stay as they are.
std::vector<std::optional<double>> t20Simulado(const std::vector<std::optional<double>>& t20,
                                               const std::vector<double>& prometido, int k);

} // namespace Tratamiento
