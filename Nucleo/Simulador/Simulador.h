#pragma once
// Measurements without audio hardware: a synthetic impulse response for every
// microphone position and loudspeaker of a project's active room, each analysed as a
// measured take is, gathered into one sweep set.

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Posicion.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Nucleo/Simulador/Sintesis.h"

#include <QDateTime>
#include <QHash>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Simulador {

// An impulse response: 32-bit samples at `fs`, lead included; shared, never copied, by
// whoever keeps it (the study model's store, the memo of syntheses).
using Respuesta = std::shared_ptr<const std::vector<float>>;
// Responses by take id.
using Respuestas = QHash<QUuid, Respuesta>;

inline constexpr double fs = 48000;
inline constexpr int muestrasDeAdelanto = 192;  // the lead before the direct sound

// The scene of one loudspeaker and one position in the room, with the given band times
// and modes. A face missing from the room, or a material missing from the catalogue,
// reflects with an absorption of 0.1.
Escena escena(const Recinto& recinto, const Bocina& bocina, const Posicion& posicion,
              std::vector<double> tiempos, std::vector<ModoDeCaja> modos);

// The response of one loudspeaker at one position, floor(fs × duracion) samples.
std::vector<float> ir(const Recinto& recinto, const Bocina& bocina, const Posicion& posicion, double fs,
                      double duracion, std::uint64_t semilla);

// Everything a sweep set's synthesis needs, read from the project and the catalogue: one
// scene per take. Preparing reads process-wide values (the catalogue), so it belongs on
// the thread that owns them; synthesising the prepared set touches nothing shared.
struct BarridoPreparado {
    struct Toma {
        Escena escena;
        std::uint64_t semilla = 0;
        qint64 posicion = 1;
        Bocina::Letra letra = Bocina::Letra::a;
        Punto lugar;
        Punto bocinaEn;
    };
    QDateTime fecha;
    double duracion = 1.6;
    std::vector<Toma> tomas;
};

BarridoPreparado preparar(const Proyecto& proyecto, const QDateTime& fecha, std::optional<qint64> posiciones);
Barrido sintetizar(const BarridoPreparado& preparado, Respuestas& cache);

// A new current sweep set with one take per position (all, or the first `posiciones`) and
// loudspeaker of the active room; each response is stored in `cache` under its take's id.
// The caller adds the set to its project.
Barrido barrido(const Proyecto& proyecto, const QDateTime& fecha, std::optional<qint64> posiciones,
                Respuestas& cache);

} // namespace Simulador
