#pragma once
// The impulse responses of the takes, read back from the package once at the analysis
// rate and kept by take id for as long as the store lives. Reading never signals
// anything; the store may be used from several threads at once.

#include "Dominio/Proyecto/Toma.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Resultados {

inline constexpr double fsDeAnalisis = 48000;

using Respuesta = std::shared_ptr<const std::vector<float>>;

// The response from its direct sound on, as `SonidoDirecto::alDirecto` cuts it.
std::vector<float> alDirecto(const std::vector<float>& ir, double fs);

// The first channel of an audio file as floats, brought to 48 kHz. Absent when the take
// file reader refuses it (see Medicion::leerAudio), or it is empty or not finite.
std::optional<std::vector<float>> leerRespuesta(const QString& ruta);

// The file of a take's response: only a path inside the package's "audio" folder (never
// "..", never absolute) and never for a simulated take.
std::optional<QString> archivoDeLaToma(const QString& paquete, const Toma& toma);

class AlmacenDeRespuestas {
public:
    // From the cache, else read from the package (`paquete` absent for a project without
    // one, as an unsaved sample). Null when it cannot be had; failures are not cached.
    Respuesta ir(const Toma& toma, const std::optional<QString>& paquete);
    // Each take's response trimmed to the direct sound, skipping takes without one.
    std::vector<std::vector<float>> irs(const std::vector<Toma>& tomas, const std::optional<QString>& paquete);

    // A response that exists only here (simulated takes), replacing any earlier one.
    void poner(const QUuid& toma, std::vector<float> respuesta);
    // The same response shared with whoever else holds it, never copied; null is ignored.
    void poner(const QUuid& toma, Respuesta respuesta);
    bool tiene(const QUuid& toma) const;
    qsizetype cuantas() const;

private:
    mutable std::mutex cerrojo_;
    QHash<QUuid, Respuesta> respuestas_;
};

} // namespace Resultados
