#pragma once
// The pre-flight checklist shown before the first measurement of a run: microphone,
// calibration, output, output volume and background noise, computed afresh from what
// the caller read of the devices, the settings and the project.

#include "Dominio/Proyecto/RuidoDeFondo.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/Audio/Dispositivo.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct Revision {
    enum class Estado { bien, aviso, mal };

    QString titulo;
    QString detalle;
    QString valor;  // the measured or configured value, or "—"
    Estado estado = Estado::bien;

    bool operator==(const Revision&) const = default;
};

size_t qHash(const Revision& revision, size_t semilla = 0);

namespace Medicion {

struct DatosDeRevision {
    std::vector<Dispositivo> dispositivos;  // every connected device
    std::optional<QString> entradaElegida;  // the engine's chosen input
    QString entradaPorOmision;              // the system's default input
    std::optional<QString> salidaElegida;   // the engine's chosen output
    std::optional<QString> salidaPorOmision;
    // The output volume of a device (0 to 1), none when it cannot be read.
    std::function<std::optional<double>(const Dispositivo&)> volumen;
    std::optional<Calibracion> calibracion;  // the one in force
    qint64 canalBocinaA = 1;
    qint64 canalBocinaB = 2;
    double topeDeSalida = -6;
    std::optional<RuidoDeFondo> ultimoRuido;  // the active project's last measurement
    std::optional<qint64> ncObjetivo;        // the project's target NC
    // Loudspeakers drawn in the active room; none without a project. A take plays
    // through them, so with none it cannot start.
    std::optional<qint64> bocinasEnElPlano;
};

// Four to six rows, in the order microphone, calibration, output, volume (only when
// low), loudspeakers (only when the room has none), background noise.
std::vector<Revision> revisiones(const DatosDeRevision& datos);

} // namespace Medicion
