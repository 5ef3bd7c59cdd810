#pragma once
// How far the measurement at one microphone position has come: for each loudspeaker that
// plays, whether its take is ready (with its T20 at 1 kHz), ready with a band rejected
// for a reason that counts, or still missing. Computed on demand, never stored.

#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Toma.h"

#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct EstadoDePosicion {
    struct DeBocina {
        enum class Caso { lista, conRechazo, falta };

        Caso caso = Caso::falta;
        std::optional<double> t20;  // lista: T20 in the 1 kHz band, s
        double banda = 0;           // conRechazo: centre of the rejected band, Hz
        QString motivo;             // conRechazo: the take's reason for it

        static DeBocina lista(std::optional<double> t20) { return {Caso::lista, t20, 0, {}}; }
        static DeBocina conRechazo(double banda, QString motivo) { return {Caso::conRechazo, {}, banda, std::move(motivo)}; }
        static DeBocina falta() { return {}; }

        bool operator==(const DeBocina&) const = default;
    };

    // One entry per sounding loudspeaker, in the order given.
    std::vector<std::pair<Bocina::Letra, DeBocina>> bocinas;

    // Only the octave bands at or above `desde` (Hz) are judged; the last take of each
    // letter at the position is the one that counts.
    EstadoDePosicion(qint64 posicion, const std::vector<Bocina::Letra>& suenan, const std::vector<Toma>& tomas,
                     double desde);

    // Entries that are not missing.
    qint64 hechas() const;
    // Not empty and every entry ready.
    bool completa() const;

    // Reasons written into the bands a loudspeaker cannot deliver because of the subwoofer
    // split; a band rejected for one of them does not count against the take.
    static const QSet<QString>& motivosDeRango();

    bool operator==(const EstadoDePosicion&) const = default;
};
