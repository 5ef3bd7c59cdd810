#pragma once
// Files a project document names (a take's audio, the plan's background image) come from
// whoever sent the package. Such a file is opened only when it is a regular file of a size
// the program can hold: a named pipe, a device or a folder is refused without waiting on
// it, and a file larger than its kind ever is (a sparse file claiming gigabytes) is
// refused before a byte is read. The reasons name the file and say why, in Spanish.

#include <QByteArray>
#include <QString>

#include <utility>
#include <variant>

namespace ArchivoNombrado {

// An open descriptor the caller owns (and closes), with the file's size in bytes.
struct Abierto {
    int descriptor = -1;
    qint64 bytes = 0;
};

// `ruta` opened for reading when it is a regular file of at most `maximo` bytes; else why not.
std::variant<Abierto, QString> abrir(const QString& ruta, qint64 maximo);

// The whole content of `ruta` on the same terms; else why not.
std::variant<QByteArray, QString> leer(const QString& ruta, qint64 maximo);

// A size and the cap it broke, written with as many decimals as it takes for the two to
// read differently ("67.108865 MB, más de los 67.108864 MB").
std::pair<QString, QString> tamanos(qint64 bytes, qint64 maximo);

} // namespace ArchivoNombrado
