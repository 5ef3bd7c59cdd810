#pragma once
// Absorption and reverberation prediction per octave band: from the catalogue alone
// (Sabine blending into Eyring as the room gets more absorbent), and from a measurement
// with the extra absorption of proposed treatment pieces. Every list has one value per
// band of `Bandas::centros`.

#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Acustica {

// Finds a material by its key; the application passes `Catalogo::material`.
using BuscarMaterial = std::function<std::optional<Material>(const QString& clave)>;
std::optional<Material> materialDelCatalogo(const QString& clave);

// The coefficient of one band; absent when the list is shorter (lists may come from files).
std::optional<double> banda(const std::vector<double>& valores, int indice);
std::optional<double> banda(const std::vector<std::optional<double>>& valores, int indice);

// Nominal depth of a catalogue material, mm.
qint64 espesorDelCatalogo(const QString& clave);
// The piece's coefficients as mounted: a deeper piece absorbs at a band what the
// catalogue gives one band higher (a full band per 50 mm of extra depth).
std::vector<double> alfaMontada(const Pieza& pieza, const BuscarMaterial& catalogo = materialDelCatalogo);
// Absorption area per band, m².
std::vector<double> absorcion(const Recinto& recinto, const std::vector<Pieza>& piezas,
                              const BuscarMaterial& catalogo = materialDelCatalogo);
// Predicted reverberation time per band, s; zeros for a room without volume or surface.
std::vector<double> reverberacion(const Recinto& recinto, const std::vector<Pieza>& piezas = {});
// What the pieces add to the room's absorption per band, m² (negative when they absorb
// less than what they cover).
std::vector<double> absorcionDePiezas(const Recinto& recinto, const std::vector<Pieza>& piezas,
                                      const BuscarMaterial& catalogo = materialDelCatalogo);
// Reverberation after treatment from the measured times (absent where a band has no usable
// measurement; a shorter list reads as absent bands at its end).
std::vector<double> prediccion(const std::vector<std::optional<double>>& medido, const Recinto& recinto,
                               const std::vector<Pieza>& piezas);

// One band's time from volume, total surface and absorption area: Sabine, blending into
// Eyring as the mean coefficient goes from 0.2 to 0.4.
double tiempoSabineEyring(double volumen, double superficie, double absorcion);

} // namespace Acustica
