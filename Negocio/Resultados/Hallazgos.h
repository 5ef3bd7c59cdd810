#pragma once
// The findings drawn from a sweep set: room modes, a speaker-boundary cancellation, a
// flutter echo between the side walls, a listening seat off the axis and noise above the
// target; with the notice that tells whether a new run changed them.

#include "Dominio/Proyecto/Hallazgo.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Resultados/Curvas.h"

#include <optional>
#include <vector>

namespace Resultados {

struct EntradaDeHallazgos {
    std::vector<PicoConModo> picos;           // loudest first, from the 1/24-octave response
    double schroeder = 0;                     // Hz
    std::vector<double> f;                    // frequencies of the 1/6-octave response
    std::optional<std::vector<double>> principal;  // its curve of the analysed loudspeaker
    std::optional<ReflexionesEnAnalisis> reflexiones;
    std::optional<Recinto> recinto;           // the active room
    std::optional<qint64> ncMedido;           // NC of the latest background-noise measurement
    qint64 ncObjetivo = 0;
};

inline constexpr double modoGrave = 8;

std::vector<Hallazgo> hallazgos(const EntradaDeHallazgos& entrada);

// A finding's cause or action as stored, in the language the analysis ran in, read in the
// interface's language: a text of the tables by its entry; a cause the analysis filled in
// Spanish ("modo axial · largo", "rebote del muro este: llega 3.2 ms tarde", "ruido de
// fondo NC-45") filled again from its translated format. Anything else as it is.
QString enElIdioma(const QString& guardado);

// Same kinds and frequencies in the same order.
bool mismosHallazgos(const std::vector<Hallazgo>& antes, const std::vector<Hallazgo>& ahora);

struct AvisoDeHallazgos {
    QString titulo;
    QString cuerpo;
    bool operator==(const AvisoDeHallazgos&) const = default;
};
// The notice after a run; absent on the first run (no earlier findings).
std::optional<AvisoDeHallazgos> avisoDeHallazgos(const std::vector<Hallazgo>& antes,
                                                 const std::vector<Hallazgo>& ahora);

// Mode findings of 8 dB or more.
int hallazgosGraves(const std::vector<Hallazgo>& hallazgos);

// The stored findings belong to another sweep set than the last current one.
bool hallazgosViejos(const Proyecto& proyecto);

} // namespace Resultados
