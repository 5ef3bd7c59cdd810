/*
 * Writes, reads and lists real files for the tests, telling of a failure through the returned
 * value, so the caller has to check it.
 */
#pragma once
// Small helpers shared by the package-store tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace Paquetes {

inline bool escribir(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text, not empty bytes, so a missing file is told
// apart from an empty one.
inline QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

inline QStringList entradas(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A Unix socket file: it exists but cannot be opened, whoever asks.
inline bool enchufe(const QString& ruta)
{
    const QByteArray nativa = QFile::encodeName(ruta);
    sockaddr_un direccion{};
    // A path that fills the array is refused too: the last byte must stay zero to close the text.
    if (nativa.size() >= qsizetype(sizeof direccion.sun_path))
        return false;
    direccion.sun_family = AF_UNIX;
    std::memcpy(direccion.sun_path, nativa.constData(), nativa.size());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool hecho = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) == 0;
    if (s >= 0)
        ::close(s);
    return hecho;
}

} // namespace Paquetes
