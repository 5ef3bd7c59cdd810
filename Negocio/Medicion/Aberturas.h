#pragma once
// Windows, doors, passages and skylights on the walls of a room: their defaults, placing
// one where the opening tool clicks, editing one within its wall and removing it. Two
// openings of one face never overlap, an opening has a positive height and its top stays
// under the ceiling. Pure edits; the caller writes the room back and records it.

#include "Negocio/Medicion/Trazo.h"

#include "Dominio/Proyecto/Abertura.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

namespace Medicion {

// The default opening of a kind: size, sill and material; no face, at the corner.
Abertura aberturaDeTipo(Abertura::Tipo tipo);

// Snap step along the wall: 0.1 m with both magnets on, else none.
std::optional<double> pasoDeImanes(bool imanAMuros, bool imanARejilla);

// Same face and each begins more than 1 mm before the other ends.
bool seSolapan(const Abertura& a, const Abertura& b);
// Whether the opening with this id overlaps another opening of the room.
bool seEncima(const QUuid& id, const Recinto& recinto);

// Whether `nueva` could be dropped at the point now.
bool aberturaCabe(const Recinto& recinto, const Abertura& nueva, const Punto& en, std::optional<double> paso);

struct AberturaPuesta {
    Recinto recinto;
    Abertura abertura;
    QString titulo;   // "Ventana en el muro norte"
    QString detalle;  // "1.20 × 1.50 m"
};
// A copy of `nueva` on the wall nearest to the point. Refused without a reason when no
// wall can hold it or it would overlap; with a reason when it does not fit the height.
std::variant<AberturaPuesta, Rechazo> soltarAbertura(const Recinto& recinto, const Abertura& nueva, const Punto& en,
                                                     std::optional<double> paso);

// The edits of an existing opening's fields.
Abertura conTipo(Abertura abertura, Abertura::Tipo tipo);  // size and place stay
Abertura conAlfeizar(Abertura abertura, double alfeizar);  // negative or not a number: 0

// Applies `cambio` to the first opening with this id and fits it into its wall. Refused
// without a reason when nothing changes, the id is unknown or it would overlap; with a
// reason when the height is not positive or the top reaches above the ceiling.
std::variant<Recinto, Rechazo> cambiarAbertura(const Recinto& recinto, const QUuid& id,
                                               const std::function<void(Abertura&)>& cambio);
inline const char* const detalleDeAbertura = "abertura";

// Removes the opening with this id; none when the room has none.
std::optional<Recinto> quitarAbertura(const Recinto& recinto, const QUuid& id);
QString tituloDeAberturaQuitada(Abertura::Tipo tipo);  // "Quitó la ventana"

} // namespace Medicion
