/*
 * Decides whether a path may be written by looking at what the file system holds there, and
 * returns either the path to write or the refusal. A path the person named is followed to the end
 * of its links; one inside a package is walked part by part and stops at the first link. The
 * refusal keeps only its kind, paths and errno, and `motivo` turns them into a sentence when
 * asked. The answer describes the moment of the look and holds nothing open.
 */
#include "Dominio/Comun/DestinoDeEscritura.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/MotivoDelSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

} // namespace

DestinoDeEscritura DestinoDeEscritura::aceptar(QString ruta)
{
    DestinoDeEscritura d;
    d.ruta_ = std::move(ruta);
    return d;
}

// `ruta_` stays empty here: the refused path goes into the refusal, where only `motivo` reads it.
DestinoDeEscritura DestinoDeEscritura::rehusar(Tipo tipo, QString ruta, QString destino, int error)
{
    DestinoDeEscritura d;
    d.rechazo_ = Rechazo{tipo, std::move(ruta), std::move(destino), error};
    return d;
}

// Callers have already ruled out regular files and links, so what remains after these three tests
// is a character or block device.
DestinoDeEscritura::Tipo DestinoDeEscritura::tipoDeArchivo(mode_t modo)
{
    if (S_ISDIR(modo))
        return Tipo::carpeta;
    if (S_ISFIFO(modo))
        return Tipo::tuberia;
    if (S_ISSOCK(modo))
        return Tipo::socket;
    return Tipo::dispositivo;
}

DestinoDeEscritura DestinoDeEscritura::elegido(const QString& ruta)
{
    // `lstat` describes the link itself; `stat` would follow it and the link branch below would
    // never be reached.
    struct stat datos {};
    // Nothing there, or nothing that can be looked at: the write itself says why it fails.
    if (::lstat(nativa(ruta).constData(), &datos) != 0 || S_ISREG(datos.st_mode))
        return aceptar(ruta);
    if (!S_ISLNK(datos.st_mode))
        return rehusar(tipoDeArchivo(datos.st_mode), ruta);
    // The file at the end of the link, every link on the way followed. A link to nothing
    // is not written through: what it would make is not what the person pointed at.
    char* real = ::realpath(nativa(ruta).constData(), nullptr);
    if (!real) {
        // Kept at once, because the calls that follow may change errno. Only ENOENT means that the
        // link leads to nothing; a loop of links, for one, is reported as leading to no regular
        // file.
        const int error = errno;
        return rehusar(error == ENOENT ? Tipo::enlaceRoto : Tipo::enlaceANoArchivo, ruta,
                       QFileInfo(ruta).symLinkTarget());
    }
    const QString final = QFile::decodeName(real);
    // `realpath` with a null buffer allocates the result, which is ours to free once `final` has
    // its own copy.
    std::free(real);
    if (::stat(nativa(final).constData(), &datos) != 0 || !S_ISREG(datos.st_mode))
        return rehusar(Tipo::enlaceANoArchivo, ruta, final);
    return aceptar(final);
}

DestinoDeEscritura DestinoDeEscritura::dentroDe(const QString& carpeta, const QString& relativa)
{
    struct stat datos {};
    // Follows links, unlike the checks further down, since the package folder itself may be
    // reached through one.
    if (::stat(nativa(carpeta).constData(), &datos) != 0)
        return rehusar(Tipo::sistema, carpeta, {}, errno);
    if (!S_ISDIR(datos.st_mode))
        return rehusar(Tipo::noEsCarpeta, carpeta);
    const QStringList partes = relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A ".." could climb out of the package, so it is refused before any folder is made. Empty
    // parts were dropped by the split: "salidas//Informe.pdf" has two parts, and a leading slash
    // still means inside `carpeta`.
    if (partes.isEmpty() || partes.contains(QStringLiteral("..")) || partes.contains(QStringLiteral(".")))
        return rehusar(Tipo::sistema, carpeta + QLatin1Char('/') + relativa, {}, EINVAL);
    QString ruta = carpeta;
    // For "salidas/Informe.pdf" the first turn checks or makes "salidas" and the second looks at
    // the file, which may be missing. Each prefix is checked before the next part is added, so no
    // folder is made behind a link already seen.
    for (qsizetype i = 0; i < partes.size(); ++i) {
        ruta += QLatin1Char('/') + partes[i];
        const bool archivo = i + 1 == partes.size();
        if (::lstat(nativa(ruta).constData(), &datos) != 0) {
            if (errno != ENOENT)
                return rehusar(Tipo::sistema, ruta, {}, errno);
            if (archivo)
                return aceptar(ruta);
            // Made here, or by someone else meanwhile: either way it is looked at below.
            if (::mkdir(nativa(ruta).constData(), 0777) != 0 && errno != EEXIST)
                return rehusar(Tipo::sinCarpeta, ruta, {}, errno);
            // The failed `lstat` described nothing, so `datos` is filled again before the tests
            // below use it.
            if (::lstat(nativa(ruta).constData(), &datos) != 0)
                return rehusar(Tipo::sinCarpeta, ruta, {}, errno);
        }
        // Comes before the folder and file tests: a link is neither to `lstat`, and would be
        // refused with the wrong reason.
        if (S_ISLNK(datos.st_mode))
            return rehusar(Tipo::enlaceEnElPaquete, ruta);
        if (!archivo && !S_ISDIR(datos.st_mode))
            return rehusar(Tipo::noEsCarpeta, ruta);
        if (archivo && !S_ISREG(datos.st_mode))
            return rehusar(tipoDeArchivo(datos.st_mode), ruta);
    }
    return aceptar(ruta);
}

QString DestinoDeEscritura::motivo() const
{
    if (!rechazo_)
        return {};
    const QString ruta = QDir::toNativeSeparators(rechazo_->ruta);
    const QString destino = QDir::toNativeSeparators(rechazo_->destino);
    // For the sentences that name only the refused path; the two about links also need `destino`
    // and call `formato` directly.
    const auto con = [&](const char* formato) { return Idioma::formato(QString::fromUtf8(formato), {ruta}); };
    switch (rechazo_->tipo) {
    case Tipo::carpeta:
        return con("«%@» es una carpeta, no un archivo: no se escribe en su lugar.");
    case Tipo::dispositivo:
        return con("«%@» es un dispositivo, no un archivo: no se reemplaza.");
    case Tipo::tuberia:
        return con("«%@» es una tubería, no un archivo: no se reemplaza.");
    case Tipo::socket:
        return con("«%@» es un socket, no un archivo: no se reemplaza.");
    case Tipo::enlaceANoArchivo:
        return Idioma::formato(QStringLiteral("«%@» es un enlace a «%@», que no es un archivo común: no se escribe a través de él."),
                               {ruta, destino});
    case Tipo::enlaceRoto:
        return Idioma::formato(QStringLiteral("«%@» es un enlace a «%@», que no existe: no se escribe a través de él."),
                               {ruta, destino});
    case Tipo::enlaceEnElPaquete:
        return con("«%@» es un enlace: dentro de un proyecto no se escribe a través de enlaces.");
    case Tipo::noEsCarpeta:
        return con("«%@» no es una carpeta: no se escribe dentro.");
    case Tipo::sinCarpeta:
        return con("No se pudo crear la carpeta «%@».") + QStringLiteral(" (") + motivoDelSistema(rechazo_->error)
               + QLatin1Char(')');
    case Tipo::sistema:
        return con("No se pudo escribir «%@».") + QStringLiteral(" (") + motivoDelSistema(rechazo_->error)
               + QLatin1Char(')');
    }
    // Every kind returns inside the switch, which has no default.
    return {};
}
