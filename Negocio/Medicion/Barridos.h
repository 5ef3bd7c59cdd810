#pragma once
// The project's sweep sets as the measurement run uses them: storing a finished take in
// the open set, which position comes next, closing the run and making a set current.
// The caller marks the project changed and schedules the save after a change.
//
// A set is open while it is not `cerrado`; only the last set can be open. `vigente`
// only says which set the analysis shows, so making an older set current never lets
// takes into a closed one.

#include "Dominio/Proyecto/Proyecto.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace Medicion {

// The last set while it is open; none without sets, when the last one is closed, or when
// it was begun before the installation.
const Barrido* barridoEnCurso(const Proyecto& proyecto);
// The open set, else the last set, else none: the one the measurement read-outs use.
const Barrido* barridoALaVista(const Proyecto& proyecto);

// Stores a finished take: fills `lugar` and `bocinaEn` from the plan and the active
// room when missing, opens a new set when none is open (current from its first take, and
// dated after the installation in an installed project), replaces a take of the same
// position and loudspeaker, and appends the history entry (returned).
EventoDelHistorial anotar(Proyecto& proyecto, Toma toma, const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// "Toma %lld · posición %lld · bocina %@" and "válida" / "válida · %lld de %lld bandas".
QString tituloDeToma(qint64 tomasEnElBarrido, qint64 posicion, Bocina::Letra bocina);
QString detalleDeToma(const std::vector<bool>& valida);

// The first plan position (in plan order) lacking, for some sounding loudspeaker, a take
// with at least one valid band in the open set; none when all are done.
std::optional<qint64> siguientePosicion(const Proyecto& proyecto);

// Where the run goes after the takes at `posicion`: the first position after it, in plan
// order and wrapping round, still lacking as above; `posicion` itself only when no other
// is left. A position whose takes were all rejected is then measured again after the
// others instead of holding the run at it. A number not in the plan: as above.
std::optional<qint64> siguienteTras(const Proyecto& proyecto, qint64 posicion);
// The position still to measure after the last take of the open set; with none, the
// first one lacking.
std::optional<qint64> porMedir(const Proyecto& proyecto);

// Closes the last set and makes it current; in an installed project only that set stays
// current. False, and nothing changed, without sets.
bool cerrarBarrido(Proyecto& proyecto);

// Records the installation: the set in course is closed, so that the measurement after
// the works starts a set of its own, and the installation is dated after every set.
void marcarInstalado(Proyecto& proyecto, const QDateTime& ahora);

// Makes the set with this identifier the only current one (none for an unknown one).
// Whether a set is closed is left as it was.
void dejarVigente(Proyecto& proyecto, const QUuid& id);

// Every sounding loudspeaker has a take (valid or not) at the position, in the set in view.
bool medida(const Proyecto& proyecto, qint64 posicion);
// The position of the last take of the set in view.
std::optional<qint64> posicionAnterior(const Proyecto& proyecto);

// The last background-noise measurement still holds for the run: it was made on the
// same day, and no run closed after it (a finished run's noise is not the next one's).
bool ruidoVigente(const Proyecto& proyecto, const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// Whether any take of any set was made at the position.
bool tieneTomas(const Proyecto& proyecto, qint64 posicion);

} // namespace Medicion
