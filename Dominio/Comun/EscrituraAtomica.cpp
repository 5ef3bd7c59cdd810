/*
 * Replaces a file in one step by filling a temporary one beside it and renaming that over the
 * destination. The calls go `abrir`, `escribir` as often as needed, then `confirmar`. A failure in
 * any of them passes through `fallar`, which records the reason and drops the temporary, and the
 * destructor drops one that was never confirmed.
 */
#include "Dominio/Comun/EscrituraAtomica.h"

#include "Dominio/Comun/MotivoDelSistema.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int letrasDelSufijo = 6;

QString sufijoAlAzar()
{
    static constexpr char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString sufijo;
    // `sizeof` counts the closing null and `bounded` excludes its limit, so the index runs over
    // the 62 characters alone.
    for (int i = 0; i < letrasDelSufijo; ++i)
        sufijo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return sufijo;
}

} // namespace

EscrituraAtomica::EscrituraAtomica(const QString& destino)
    : destino_(DestinoDeEscritura::elegido(destino))
{
}

EscrituraAtomica::EscrituraAtomica(DestinoDeEscritura destino)
    : destino_(std::move(destino))
{
}

EscrituraAtomica::~EscrituraAtomica() { descartar(); }

bool EscrituraAtomica::fallar(int error)
{
    // Only the first error is kept. `descartar` then closes the descriptor, so later writes fail
    // with EBADF, which must not hide the real cause.
    if (!error_)
        error_ = error;
    descartar();
    return false;
}

QString EscrituraAtomica::motivo() const
{
    // Asked first because its sentence names the path, while `abrir` recorded a mere EINVAL.
    if (destino_.rehusado())
        return destino_.motivo();
    return error_ ? motivoDelSistema(*error_) : QString();
}

bool EscrituraAtomica::abrir()
{
    if (fd_ >= 0)
        return true;
    if (destino_.rehusado())
        return fallar(EINVAL);
    // Keep the permissions of the file being replaced; a new one gets 0666 less the umask.
    struct stat anterior {};
    const QByteArray destino = QFile::encodeName(destino_.ruta());
    const bool habia = ::stat(destino.constData(), &anterior) == 0;
    for (int intento = 0; intento < 100; ++intento) {
        const QString nombre = destino_.ruta() + QLatin1Char('.') + sufijoAlAzar();
        const QByteArray nativo = QFile::encodeName(nombre);
        // O_EXCL makes the call fail with EEXIST if the name is taken, even by a link, so no
        // existing file is opened; another suffix is then tried.
        const int fd = ::open(nativo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fallar(errno);
        }
        fd_ = fd;
        temporal_ = nombre;
        // The umask has already trimmed the mode given to `open`, so the old permissions are set
        // apart; 07777 leaves out the file type bits.
        if (habia)
            ::fchmod(fd_, anterior.st_mode & 07777);
        return true;
    }
    return fallar(EEXIST);
}

bool EscrituraAtomica::escribir(const char* datos, qint64 cuantos)
{
    if (fd_ < 0)
        return fallar(EBADF);
    while (cuantos > 0) {
        // If 10 bytes are asked for and 4 are taken, the next turn offers the remaining 6.
        const ssize_t escritos = ::write(fd_, datos, size_t(cuantos));
        if (escritos < 0) {
            if (errno == EINTR)
                continue;
            return fallar(errno);
        }
        if (escritos == 0)
            return fallar(ENOSPC);
        // A short write is not an error by itself: the next write tells why it stopped.
        datos += escritos;
        cuantos -= escritos;
    }
    return true;
}

bool EscrituraAtomica::confirmar()
{
    if (fd_ < 0)
        return fallar(EBADF);
    // EINVAL means the file does not support syncing, which is no loss of data. The flush has to
    // precede the rename, or a crash could leave the new name on incomplete contents.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return fallar(errno);
    const int fd = fd_;
    // Cleared before closing, so that `descartar` cannot close the same number again after a
    // failure.
    fd_ = -1;
    if (::close(fd) != 0)
        return fallar(errno);
    const QByteArray de = QFile::encodeName(temporal_);
    const QByteArray a = QFile::encodeName(destino_.ruta());
    if (::rename(de.constData(), a.constData()) != 0)
        return fallar(errno);
    // The name now belongs to nobody; left set, `descartar` would try to delete it.
    temporal_.clear();
    return true;
}

void EscrituraAtomica::descartar()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporal_.isEmpty()) {
        ::unlink(QFile::encodeName(temporal_).constData());
        temporal_.clear();
    }
}

bool EscrituraAtomica::esTemporalDe(const QString& nombre, const QString& base)
{
    // "proyecto.json.a8Zk3Q" has 13 + 1 + 6 characters.
    if (nombre.size() != base.size() + 1 + letrasDelSufijo || !nombre.startsWith(base + QLatin1Char('.')))
        return false;
    for (const QChar c : QStringView(nombre).right(letrasDelSufijo))
        if (c.unicode() >= 128 || !c.isLetterOrNumber())
            return false;
    return true;
}

QString escribirAtomico(const QString& ruta, const QByteArray& texto)
{
    return escribirAtomico(DestinoDeEscritura::elegido(ruta), texto);
}

QString escribirAtomico(const DestinoDeEscritura& destino, const QByteArray& texto)
{
    EscrituraAtomica escritura(destino);
    // Stops at the first step that fails, and its reason is still there to read afterwards.
    if (escritura.abrir() && escritura.escribir(texto) && escritura.confirmar())
        return {};
    return escritura.motivo();
}
