#pragma once
// Furnishing a room: the loudspeaker system, placing, moving, re-ranging and removing
// loudspeakers, the listening point and the materials of the faces. Pure edits; the
// caller writes the room back, records it with the title and detail given, and keeps
// the tool state (the role and range picked for the next loudspeaker, the selection).

#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Medicion {

// A room edit ready to be recorded.
struct EdicionDeRecinto {
    Recinto recinto;
    QString titulo;
    QString detalle;
    bool operator==(const EdicionDeRecinto&) const = default;
};

Bocina::Rango rangoPorDefecto(Bocina::Letra letra);
// The localised "Salida %lld" with the letter's default output.
QString salidaPorDefecto(Bocina::Letra letra);
// "Amplio rango", "Satélite", "Subwoofer".
QString nombreDeRango(Bocina::Rango rango);

// Only the loudspeakers of the new system's roles stay; none when the system is the same.
std::optional<EdicionDeRecinto> cambiarSistema(const Recinto& recinto, SistemaDeBocinas sistema);

// Roles of the room's system without a loudspeaker, in the system's order.
std::vector<Bocina::Letra> papelesQueFaltan(const Recinto& recinto);
// The picked role when it is missing, else the first missing role.
std::optional<Bocina::Letra> papelQueSigue(const Recinto& recinto, std::optional<Bocina::Letra> papelElegido);

// A plan click inside the floor, snapped to 0.1 m with the grid magnet; none outside.
std::optional<Punto> puntoEnElPiso(const Recinto& recinto, const Punto& en, bool imanARejilla);

struct BocinaPuesta {
    EdicionDeRecinto edicion;
    // The letter of a newly placed loudspeaker: the caller selects it and clears the
    // picked role and range. None when an existing loudspeaker was moved.
    std::optional<Bocina::Letra> nueva;
    bool operator==(const BocinaPuesta&) const = default;
};
// Places the next role's loudspeaker, or moves the nearest one when every role is placed.
std::optional<BocinaPuesta> ponerBocina(const Recinto& recinto, const Punto& en, std::optional<Bocina::Letra> papelElegido,
                                        std::optional<Bocina::Rango> rangoNuevo, bool imanARejilla);

// Where a role's loudspeaker ideally goes (the suggested place for the subwoofer).
std::optional<Punto> lugarIdeal(const Recinto& recinto, Bocina::Letra letra);
// Where a role's loudspeaker placed from the keyboard goes: its ideal place when that is
// free, else the free floor point nearest the middle of the room. Free: inside the floor,
// off the walls and at least `separacionConTecla` from every other loudspeaker. None in a
// room with no such point.
inline constexpr double separacionConTecla = 0.5;
std::optional<Punto> lugarConTecla(const Recinto& recinto, Bocina::Letra letra, bool imanARejilla);

// Applies `cambio` to the first loudspeaker of the letter; none when it is missing or
// nothing changes.
std::optional<EdicionDeRecinto> cambiarBocina(const Recinto& recinto, Bocina::Letra letra, const QString& titulo,
                                              const std::function<void(Bocina&)>& cambio);
// Crossover clamped to 30 … 250 Hz; a value that is not a number leaves it as it was.
void ponerCorte(Bocina& bocina, double hz);
// "La bocina %@ es %@": the new range, crossover cleared.
std::optional<EdicionDeRecinto> cambiarRango(const Recinto& recinto, Bocina::Letra letra, Bocina::Rango rango);
// "Llevó la bocina %@ a su lugar".
QString tituloDeLugarIdeal(Bocina::Letra letra);

// Removes every loudspeaker of the letter; none when there is none.
std::optional<EdicionDeRecinto> quitarBocina(const Recinto& recinto, Bocina::Letra letra);

// The listening point at a click inside the floor.
std::optional<EdicionDeRecinto> ponerEscucha(const Recinto& recinto, const Punto& en, bool imanARejilla);

// The material of a face and, when the catalogue knows it, its mounting.
std::optional<EdicionDeRecinto> asignarMaterial(const Recinto& recinto, const QString& cara, const QString& clave,
                                                const std::optional<Material>& delCatalogo);

} // namespace Medicion
