#pragma once
// What a job promises, worked out in one place for every place that shows, counts or
// checks it: the design, the report, the comparison, the verification dialog, closing the
// job and the act. It is the job's, not a screen's: the set it stands on is the one
// measured before the works once they are installed (Tratamiento::barridoDeLaPromesa), and
// once a proposal is quoted, what was promised then.

#include "Dominio/Catalogo/Promesa.h"
#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Version.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace Tratamiento {

struct PromesaDelTrabajo {
    // Per octave band, 63 Hz first; empty without a proposal to quote.
    std::vector<double> prometido;
    // The room's Schroeder frequency the promise reads (Hz), and where it comes from.
    double schroeder = 0;
    bool schroederEstimado = false;
    bool schroederDeOtroBarrido = false;
    // No figure is promised below this (Hz; 0 promises every band), and the bands that are.
    double desde = 0;
    std::vector<int> bandas;
    // Read from what was kept when the proposal was quoted.
    bool cotizada = false;
    // The room, or the quoted pieces, changed after quoting: the figures the room as it
    // is now would be promised, never shown in place of the promise.
    bool otroRecinto = false;
    bool otrasPiezas = false;
    std::optional<std::vector<double>> deHoy;

    bool paraOtroRecinto() const { return otroRecinto || otrasPiezas; }
    bool operator==(const PromesaDelTrabajo&) const = default;
};

// What a prediction reads of a room (its outline, height, faces and openings): a promise
// is made for that, whatever else of the room changes.
Recinto recintoDeLaPromesa(const Recinto& recinto);

// The promise of `version` made now, for the active room, from the set the promise stands
// on; nothing promised under the measured Schroeder frequency when `noPrometerBajoSchroeder`.
Promesa hacerPromesa(const Proyecto& proyecto, const Version& version, const std::optional<Barrido>& enAnalisis,
                     bool noPrometerBajoSchroeder, const QDateTime& ahora);

// The job's promise for the proposal to quote: what was kept when it was quoted, said to
// be for another room when the room or its pieces changed since; else made now. Without a
// proposal, no figures, the bands as the setting and the set give them.
PromesaDelTrabajo promesaDelTrabajo(const Proyecto& proyecto, const std::optional<Version>& cotizada,
                                    const std::optional<Barrido>& enAnalisis, bool noPrometerBajoSchroeder);

// "Se prometió para otro recinto: …", saying whether the room, the pieces or both changed
// after quoting, translated; absent while the promise is for the room as it is.
std::optional<QString> textoDeOtroRecinto(const PromesaDelTrabajo& promesa);

} // namespace Tratamiento
