#pragma once
// An audio device as the program sees it. The list comes from Qt Multimedia; how a
// device is connected, its output volume and whether a source merely monitors a
// sink come from the sound server. Identified by the server's device name, which
// stays the same across runs and hot-plugs, so the settings can store it.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Pulso {
struct Aparato;
}

struct Dispositivo {
    QString id;
    QString nombre;
    int entradas = 0;
    int salidas = 0;
    double frecuencia = 48000;
    QString transporte = QStringLiteral("otro");

    bool operator==(const Dispositivo&) const = default;

    // Every device in the system's order, outputs first; monitor sources are never
    // listed. Empty when there is no sound server.
    static std::vector<Dispositivo> todos();
    static std::vector<Dispositivo> entradasDe(const std::vector<Dispositivo>& lista);
    static std::vector<Dispositivo> salidasDe(const std::vector<Dispositivo>& lista);

    // The microphone to measure with: a UMIK or miniDSP first, then any USB input,
    // then the system's default input (`porOmision`); nothing otherwise.
    static std::optional<Dispositivo> microfonoDeMedicion(const std::vector<Dispositivo>& entre,
                                                          const QString& porOmision);
    static std::optional<Dispositivo> microfonoDeMedicion();

    // The system's default output and input device ids; nothing without a sound server.
    static std::optional<QString> salidaPorOmision();
    static std::optional<QString> entradaPorOmision();

    // 0…1, or nothing when the device has no volume or the server does not answer.
    std::optional<double> volumenDeSalida() const;

    // Runs `accion` on `contexto`'s thread whenever a device appears or disappears,
    // for as long as `contexto` lives. Call from the GUI thread.
    static void vigilar(QObject* contexto, std::function<void()> accion);
};
