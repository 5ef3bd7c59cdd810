#pragma once
// Drawing the floor of a room: the free-hand trace corner by corner, the three room
// shapes, inserting and removing a corner and emptying the room. Pure edits of a room;
// the caller writes the result back and records it for undo.

#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace Medicion {

// A refused edit: the room stays as it was and the reason is shown to the user.
struct Rechazo {
    QString motivo;
    bool operator==(const Rechazo&) const = default;
};

// What a click of the wall tool does to the trace in progress.
struct ClicDeTrazo {
    std::optional<Punto> agregar;  // the snapped corner to append
    bool cerrar = false;           // the click closes the trace with its corners
    bool operator==(const ClicDeTrazo&) const = default;
};

struct OpcionesDeTrazo {
    bool imanARejilla = true;  // corners and segment lengths snap to 0.1 m
    bool angulosDe15 = false;  // segments turn in steps of 15°
};

// Shift turns segments in steps of 90°, overriding the 15° steps.
ClicDeTrazo clicDeTrazo(const std::vector<Punto>& trazo, const Punto& en, bool mayus, const OpcionesDeTrazo& opciones);

// Wall, floor and ceiling materials a rebuilt room keeps from the room it replaces.
struct MaterialesLlevados {
    QString muro;
    QString piso;
    QString techo;
    bool operator==(const MaterialesLlevados&) const = default;
};
MaterialesLlevados materialesLlevados(const Recinto& recinto, const QString& materialDeMuro = QStringLiteral("tablaroca-13"));

// The faces of a rebuilt room: `muros` walls "muro-1" … (or the rectangle's four named
// walls), then "piso" and "techo".
std::vector<Cara> carasDeMuros(qint64 muros, const MaterialesLlevados& materiales);
std::vector<Cara> carasDeRectangulo(const MaterialesLlevados& materiales);

// The corners a trace closes with: a corner repeated right after itself, or the last on
// the first, counts once; points that are not numbers are dropped.
std::vector<Punto> esquinasDelTrazo(const std::vector<Punto>& trazo);

// The traced corners as the room's floor, clockwise, with the room's height,
// loudspeakers and listening point. Repeated corners (one after the other, or the last
// on the first) count once; fewer than three corners left, or an outline that crosses
// itself, is refused.
std::variant<Recinto, Rechazo> cerrarTrazo(const Recinto& recinto, const std::vector<Punto>& trazo,
                                           const QString& materialDeMuro = QStringLiteral("tablaroca-13"));
QString tituloDeTrazoCerrado(qint64 muros);
QString detalleDeTrazoCerrado(const Recinto& cerrado);  // the floor area, "24.5 m²"

// The room rebuilt in another shape; none when it already has that shape. A free-hand
// room has no corners yet: the caller starts a trace.
std::optional<Recinto> aplicarForma(const Recinto& recinto, FormaDelRecinto forma,
                                    const QString& materialDeMuro = QStringLiteral("tablaroca-13"));
QString tituloDeForma(FormaDelRecinto forma);  // "Forma: %@"

// Whether changing the shape throws away drawn work.
bool cambiarDeFormaPierde(const Recinto& recinto);

// A corner inserted on wall `enMuro`; dimension lines anchored at later corners follow.
// None when the wall cannot take it. The new corner is at index enMuro + 1.
std::optional<Recinto> agregarPunto(const Recinto& recinto, qint64 enMuro, const Punto& en);
QString tituloDePuntoAgregado(qint64 muros);

// A corner removed; anchors at it become free points where it stood, later ones shift.
std::variant<Recinto, Rechazo> quitarPunto(const Recinto& recinto, qint64 indice);
QString tituloDePuntoQuitado(qint64 muros);

// No corners, openings, loudspeakers, listening point or dimension lines; shape,
// height, faces, system and name stay.
Recinto borrarRecinto(const Recinto& recinto);
inline const char* const tituloDeRecintoBorrado = "Borró el recinto";
inline const char* const detalleDeRecinto = "recinto";

} // namespace Medicion
