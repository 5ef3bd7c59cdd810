#pragma once
// Where a file written beside its destination and renamed over it may land. The rename
// puts a regular file in place of whatever bore the name: a device or a pipe would stop
// being one, and a link would stop leading where it led. So only a missing or a regular
// file is replaced. A link the person chose (a file picked in a dialog, a path given on the
// command line) is written through: the regular file it leads to gets the new bytes and
// the link stays. Inside a project package nothing is written through a link at all: a
// received package's links lead wherever its sender wanted.

#include <QString>

#include <optional>

#include <sys/types.h>

class DestinoDeEscritura {
public:
    // A path the person named.
    static DestinoDeEscritura elegido(const QString& ruta);
    // `relativa` ("salidas/Informe.pdf") inside the package folder `carpeta`, which the
    // person opened and may itself be reached through links. Missing folders on the way
    // are made; a folder on the way that is a link or not a folder, or a file that is a
    // link or not a regular file, refuses the write.
    static DestinoDeEscritura dentroDe(const QString& carpeta, const QString& relativa);

    bool rehusado() const { return rechazo_.has_value(); }
    // The file the rename replaces or makes; empty when refused.
    const QString& ruta() const { return ruta_; }
    // Why not, naming the path; empty when the write may go ahead. Worded only when asked
    // for: the translation layer writes its own lists through here while it holds its lock.
    QString motivo() const;

private:
    enum class Tipo {
        carpeta,
        dispositivo,
        tuberia,
        socket,
        enlaceANoArchivo,
        enlaceRoto,
        enlaceEnElPaquete,
        noEsCarpeta,
        sinCarpeta,
        sistema,
    };
    struct Rechazo {
        Tipo tipo;
        QString ruta;
        QString destino;  // where a link leads
        int error = 0;    // a failed system call's errno
    };

    static DestinoDeEscritura aceptar(QString ruta);
    static DestinoDeEscritura rehusar(Tipo tipo, QString ruta, QString destino = {}, int error = 0);
    static Tipo tipoDeArchivo(mode_t modo);

    QString ruta_;
    std::optional<Rechazo> rechazo_;
};
