#pragma once
// Open-plan office measurement: the speech level of a point from its impulse response.
// The points, the result and its computation live in the project model.

#include "Dominio/Oficina/OficinaAbierta.h"

#include <optional>
#include <vector>

namespace OficinaAbierta {

// Seven speech levels of normal effort at the point, one per STI band: the 1 m
// free-field level lowered for the distance and raised by the ratio of total to
// direct energy. A band that cannot be measured is absent. Empty when nothing can
// be measured: an empty, silent or non-finite response, a distance or rate that
// is not a positive number.
std::vector<std::optional<double>> nivelDeHabla(const std::vector<float>& ir, double fs, double distancia);

} // namespace OficinaAbierta
