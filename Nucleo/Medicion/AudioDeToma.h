#pragma once
// The impulse response of a take kept in the project package: a mono CAF file of
// 32-bit float samples at the capture rate, in the package's "audio" folder.

#include "Dominio/Proyecto/Bocina.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace Medicion {

// "p" + position + "-" + the loudspeaker letter's stored text, e.g. "p3-EI".
QString nombreDeToma(qint64 posicion, Bocina::Letra letra);

// "audio/" + nombre + "-" + whole seconds since 1970 at `ahora` + ".caf".
QString rutaRelativaDeAudio(const QString& nombre, const QDateTime& ahora);

// Writes the response into `paquete`/audio (made when missing) and returns the
// package-relative path. None when the package is empty, the response is empty or not
// finite, the rate is not positive, the folder or the file is a link or not what it should
// be, or the file cannot be written whole; nothing half-written is ever left, so no take
// points at it. `motivo`, when given, says why where there is a reason to tell.
std::optional<QString> guardarAudio(const std::vector<float>& respuesta, double fs, const QString& nombre,
                                    const QString& paquete, const QDateTime& ahora = QDateTime::currentDateTimeUtc(),
                                    QString* motivo = nullptr);

// Writes one mono float CAF file at `ruta` (a link to a regular file is written through);
// false (and no file left) on any failure.
bool escribirCaf(const QString& ruta, const std::vector<float>& muestras, double fs);

struct AudioLeido {
    std::vector<float> muestras;  // the first channel
    double fs = 0;
    int canales = 0;
    bool operator==(const AudioLeido&) const = default;
};

// The sample rates a sound card records and a measurement may use, in Hz.
inline constexpr double fsMinima = 8000;
inline constexpr double fsMaxima = 384000;
bool esFrecuenciaDeMuestreo(double fs);

// The longest take file read back: far beyond a take's response (a few seconds), far below
// what would stall the analysis.
inline constexpr double segundosMaximosDeToma = 60;
// The largest take file opened: that minute at the highest rate in eight 32-bit channels,
// and room for its header.
inline constexpr qint64 bytesMaximosDeToma = qint64(segundosMaximosDeToma * fsMaxima) * 8 * 4 + (qint64(1) << 20);

// Reads a sound file back, in blocks, trusting what is in the file rather than what its
// header claims. None when it is not a regular file of at most bytesMaximosDeToma, cannot
// be opened or read, records at a rate outside
// fsMinima…fsMaxima, or holds more than segundosMaximosDeToma seconds; `motivo` (when
// given) then says why in Spanish.
std::optional<AudioLeido> leerAudio(const QString& ruta, QString* motivo = nullptr);

} // namespace Medicion
