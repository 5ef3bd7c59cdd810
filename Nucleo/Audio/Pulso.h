#pragma once
// What the sound server knows of its devices and Qt Multimedia does not tell:
// how each one is connected, whether a source only monitors a sink, the output
// volume, and the default devices. Each call asks the server afresh.

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace Pulso {

struct Aparato {
    QString nombre;  // the server's name for it: stable across runs, the identity the settings store
    QString descripcion;
    bool esSalida = false;
    bool esMonitor = false;  // a source that records what a sink plays
    int canales = 0;
    double frecuencia = 48000;
    QString transporte = QStringLiteral("otro");
    std::optional<double> volumen;  // outputs only: 0…1, 0 when muted
    bool operator==(const Aparato&) const = default;
};

struct Estado {
    std::vector<Aparato> aparatos;
    QString salidaPorOmision;
    QString entradaPorOmision;
};

// Nothing when there is no sound server or it does not answer within `esperaMs`.
// Safe from any thread: each call runs its own short-lived connection, except the first
// after `adelantarConsulta`, which takes the answer asked for then (waiting for it).
std::optional<Estado> consultar(int esperaMs = 2000);

// Asks the server now, on a thread of its own, for the next `consultar` to take: a start
// asks while it builds its window instead of before (a round trip, or a failed connection,
// on the window's thread). Does nothing while an answer asked for is still untaken.
void adelantarConsulta();

// The default input as the last answer to `consultar` named it, from any thread, asking
// nothing: for what is read while a screen lays itself out. The device list is read again
// on every device change, so the answer is that recent. Nothing before any answer.
std::optional<QString> entradaPorOmisionOida();

// Asks the server to run the source `origen` at `hz`: a short recording at that rate is
// opened on it, which a device that can change its rate follows (a device in use by others
// or of a fixed rate keeps its own, and the server resamples). The rate the source runs at
// while asked; nothing when the server or the source does not answer within `esperaMs`.
std::optional<double> pedirFrecuencia(const QString& origen, double hz, int esperaMs = 2000);

// "Bluetooth", "integrado", "pantalla", "USB" or "otro" from a device's properties
// ("device.bus", "device.api", "device.form_factor", "device.profile.name") and its
// active port name.
QString transporteDe(const QHash<QString, QString>& propiedades, const QString& puerto);

} // namespace Pulso
