#pragma once
// A file written beside its destination ("<name>.XXXXXX") and renamed over it only once
// every byte has reached the disk. A short write, a full disk or a failed flush leaves
// the old file and no temporary behind, and the reason is the system's own
// ("no queda espacio en el disco"), not a generic one. Only a missing or regular file is
// replaced (see DestinoDeEscritura): anything else fails at `abrir`, with a reason naming it.

#include "Dominio/Comun/DestinoDeEscritura.h"

#include <QByteArray>
#include <QString>

#include <optional>

class EscrituraAtomica {
public:
    // A destination the person named: a link to a regular file is written through.
    explicit EscrituraAtomica(const QString& destino);
    // A destination already looked at (a file inside a package).
    explicit EscrituraAtomica(DestinoDeEscritura destino);
    ~EscrituraAtomica();
    EscrituraAtomica(const EscrituraAtomica&) = delete;
    EscrituraAtomica& operator=(const EscrituraAtomica&) = delete;

    // Creates the temporary file; false (and `motivo`) when it cannot be made.
    bool abrir();
    // Writes all the bytes or fails; a failure sticks and every later call fails too.
    bool escribir(const char* datos, qint64 cuantos);
    bool escribir(const QByteArray& datos) { return escribir(datos.constData(), datos.size()); }
    // Flushes, closes and renames over the destination.
    bool confirmar();
    // Drops the temporary file; the destination stays as it was.
    void descartar();
    // The temporary file's descriptor while it is open, for a library that writes through
    // calls of its own; -1 otherwise. Still closed by `confirmar` or `descartar`.
    int descriptor() const { return fd_; }

    // The system's reason for the first failure; empty while nothing failed. Worded only
    // when asked for: the translation layer writes its own lists through this class while
    // it holds its lock, and wording a reason translates.
    QString motivo() const;

    // Whether a file name is the temporary of a document named `base` left by a crash
    // ("proyecto.json.a8Zk3Q" for "proyecto.json").
    static bool esTemporalDe(const QString& nombre, const QString& base);

private:
    bool fallar(int error);

    DestinoDeEscritura destino_;
    QString temporal_;
    int fd_ = -1;
    std::optional<int> error_;
};

// Writes the whole text at `ruta` atomically; the reason on failure, empty on success.
QString escribirAtomico(const QString& ruta, const QByteArray& texto);
QString escribirAtomico(const DestinoDeEscritura& destino, const QByteArray& texto);
