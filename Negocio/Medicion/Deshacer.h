#pragma once
// Undo and redo of room edits. Each step keeps the whole room to go back to and the
// identifier of the history entry its edit wrote, so undoing marks that very entry and
// redoing unmarks it, whatever entries were appended since. Only the active room is
// restored, with the few things an edit of it carried along (positions, pieces).

#include "Dominio/Proyecto/Proyecto.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace Medicion {

struct PasoDeDeshacer {
    Recinto recinto;
    std::optional<QUuid> evento;  // the history entry of the edit; none without a project
    // A whole-room move also carried the measurement positions and the pieces' centres
    // this far; undoing it carries them back.
    std::optional<Punto> desplazamiento;
    // An edit of the measurement positions alone: the positions on the other side of it.
    std::optional<std::vector<Posicion>> posiciones;
    // The treatment pieces the edit moved, as they stand on the other side of it; found
    // again by identifier, so pieces added or removed since are left alone.
    std::vector<Pieza> piezas;
    bool operator==(const PasoDeDeshacer&) const = default;
};

struct PilasDeDeshacer {
    std::vector<PasoDeDeshacer> deshacer;  // newest last
    std::vector<PasoDeDeshacer> rehacer;   // newest last
    bool operator==(const PilasDeDeshacer&) const = default;
};

// The history entry of a room edit: kind `cambio`, the room as it now stands as text
// (none when it cannot be encoded) and the stored index of the active room.
EventoDelHistorial eventoDeCambio(const Recinto& ahora, qint64 recintoActivo, const QString& titulo,
                                  const QString& detalle, const QDateTime& fecha = QDateTime::currentDateTimeUtc());

// Writes `nuevo` as the active room; the pieces of every proposal follow their walls
// when the faces or the corners changed.
void reemplazarRecinto(Proyecto& proyecto, const Recinto& nuevo);

// Moves what stands on the floor but is not the room: every measurement position (the
// proposed places stay) and the centre of every piece that has one.
void desplazarConElRecinto(Proyecto& proyecto, const Punto& d);

// Commits an edit whose room before was `antes` (the edited room already written): a
// step on the undo stack, the redo stack emptied, and with a project the history entry
// (returned). `desplazamiento`: the edit moved the whole room and, already, by
// desplazarConElRecinto, what stands in it.
std::optional<EventoDelHistorial> registrar(Proyecto* proyecto, PilasDeDeshacer& pilas, const Recinto& antes,
                                            const QString& titulo, const QString& detalle,
                                            std::optional<Punto> desplazamiento = std::nullopt,
                                            const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// Commits an edit of the measurement positions (the room as it stands): undo puts `antes`
// back. With a project the history entry is appended and returned.
std::optional<EventoDelHistorial> registrarPosiciones(Proyecto* proyecto, PilasDeDeshacer& pilas,
                                                      std::vector<Posicion> antes, const QString& titulo,
                                                      const QString& detalle,
                                                      const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// Commits an edit of the measurement positions whose history entry `evento` is already
// written (a position's drop): undo puts `antes` back and marks that entry.
void apilarPosiciones(const Proyecto& proyecto, PilasDeDeshacer& pilas, std::vector<Posicion> antes, const QUuid& evento);

// Writes the active room's new height (already checked) with its openings under the
// ceiling, and brings under it too the wall pieces of every proposal and the measurement
// positions. Returns what else it moved, as it stood before, for the undo step.
struct BajoElTecho {
    std::vector<Pieza> piezas;
    std::optional<std::vector<Posicion>> posiciones;  // all of them, when any moved
};
BajoElTecho ponerAlto(Proyecto& proyecto, double alto);

// Puts back the room before the last committed edit and marks that edit's entry undone.
// False when there was nothing to undo or no project (the step is then dropped).
bool deshacer(Proyecto* proyecto, PilasDeDeshacer& pilas);
// Applies again the last undone edit and clears its entry's undone mark.
bool rehacer(Proyecto* proyecto, PilasDeDeshacer& pilas);

// A trace in progress is undone point by point before any committed edit.
bool puedeDeshacer(const PilasDeDeshacer& pilas, const std::optional<std::vector<Punto>>& trazo);

} // namespace Medicion
