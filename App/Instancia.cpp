#include "App/Instancia.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/MotivoDelSistema.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Archivo/Archivo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <memory>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The message: the paths, one per line, then an empty line.
QByteArray mensaje(const QStringList& paquetes)
{
    QByteArray m;
    for (const QString& p : paquetes)
        m += QDir::current().absoluteFilePath(p).toUtf8() + '\n';
    return m + '\n';
}

// True while the process runs: a process that has ended but was not yet collected by its
// parent counts as ended.
bool sigueVivo(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = estado.readAll();
    // "pid (name) S ...": the state follows the last parenthesis.
    const qsizetype cierre = linea.lastIndexOf(')');
    return cierre >= 0 && cierre + 2 < linea.size() && linea.at(cierre + 2) != 'Z' && linea.at(cierre + 2) != 'X';
}

} // namespace

void Instancia::esperarAlAnterior(int plazoMs)
{
    const char* variable = AjustesFacade::variableDeReapertura;
    if (!qEnvironmentVariableIsSet(variable))
        return;
    bool bien = false;
    const qint64 anterior = qEnvironmentVariable(variable).toLongLong(&bien);
    // Later runs started from this one are normal starts.
    qunsetenv(variable);
    if (!bien || anterior <= 0 || anterior == QCoreApplication::applicationPid())
        return;
    const QDeadlineTimer plazo(plazoMs);
    while (sigueVivo(anterior) && !plazo.hasExpired())
        QThread::msleep(50);
}

QString Instancia::nombre()
{
    // The user's number, not a name the environment gives: two starts of one user meet
    // whatever their environments say.
    QByteArray semilla = QByteArray::number(::getuid());
    if (const auto carpeta = Archivo::carpetaDePruebas()) {
        const QString real = QFileInfo(*carpeta).canonicalFilePath();
        semilla += '\0' + QFile::encodeName(real.isEmpty() ? QDir::cleanPath(QDir(*carpeta).absolutePath()) : real);
    }
    return QStringLiteral("quilvano-") +
           QString::fromLatin1(QCryptographicHash::hash(semilla, QCryptographicHash::Sha1).toHex().left(16));
}

namespace {

// Whether `carpeta` is a folder of this user's that nobody else may enter: made, when
// `crear`, if it is missing. A link, or a folder someone else made first, never is.
bool esPrivada(const QString& carpeta, bool crear)
{
    const QByteArray nativa = QFile::encodeName(carpeta);
    if (crear && ::mkdir(nativa.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat datos {};
    if (::lstat(nativa.constData(), &datos) != 0 || !S_ISDIR(datos.st_mode) || datos.st_uid != ::getuid())
        return false;
    // One of ours open to others (made with a wide umask) is closed first; the session's
    // is the system's, and left as it is.
    return (datos.st_mode & 077) == 0 || (crear && ::chmod(nativa.constData(), 0700) == 0);
}

// The user's home folder as the system's user database has it (not HOME), when it is a
// folder of the user's own.
QString carpetaPersonal()
{
    const long sugerido = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> espacio(size_t(sugerido > 0 ? sugerido : 16384));
    passwd datos {};
    passwd* hallado = nullptr;
    if (::getpwuid_r(::getuid(), &datos, espacio.data(), espacio.size(), &hallado) != 0 || !hallado || !hallado->pw_dir
        || hallado->pw_dir[0] != '/')
        return {};
    struct stat propia {};
    if (::stat(hallado->pw_dir, &propia) != 0 || !S_ISDIR(propia.st_mode) || propia.st_uid != ::getuid())
        return {};
    return QDir::cleanPath(QFile::decodeName(hallado->pw_dir));
}

// The program's folder in the user's home (where the XDG rules keep a program's state),
// made with the folders above it when missing; nobody else can make anything there.
QString carpetaEnCasa()
{
    const QString casa = carpetaPersonal();
    if (casa.isEmpty())
        return {};
    QString carpeta = casa;
    for (const char* parte : {"/.local", "/state", "/quilvano"}) {
        carpeta += QLatin1String(parte);
        const QByteArray nativa = QFile::encodeName(carpeta);
        if (::mkdir(nativa.constData(), 0700) != 0 && errno != EEXIST)
            return {};
    }
    return esPrivada(carpeta, true) ? carpeta : QString();
}

// The longest path of a local socket's address, with its terminating zero.
constexpr qsizetype largoDeDireccion = sizeof(sockaddr_un::sun_path) - 1;

} // namespace

namespace {

// A folder the lock and the address can be made in now: one on a read-only mount is
// passed over by the lock and the address alike, so both always stand in one folder.
bool admiteEscritura(const QString& carpeta)
{
    return ::access(QFile::encodeName(carpeta).constData(), W_OK | X_OK) == 0;
}

} // namespace

QStringList Instancia::carpetas()
{
    QStringList lista;
    // Every place depends only on the user and on what the machine holds, never on the
    // environment: a start with XDG_RUNTIME_DIR or TMPDIR and one without find the same.
    if (const QString enCasa = carpetaEnCasa(); !enCasa.isEmpty() && admiteEscritura(enCasa))
        lista << enCasa;
    // Where the home folder takes nothing: the session's runtime folder, which the system
    // makes for the user alone.
    if (const QString runtime = QStringLiteral("/run/user/%1").arg(::getuid()); esPrivada(runtime, false) && admiteEscritura(runtime))
        lista << runtime;
    // Then a folder of this user's in the temporary folder. Anyone can make one under a
    // name computed from the user first: the next names are tried after it.
    const QString base = QStringLiteral("/tmp/quilvano-") + QString::number(::getuid());
    for (int n = 0; n < 10; ++n) {
        const QString carpeta = n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
        if (esPrivada(carpeta, true) && admiteEscritura(carpeta)) {
            lista << carpeta;
            break;
        }
    }
    return lista;
}

QString Instancia::direccion()
{
    for (const QString& carpeta : carpetas()) {
        const QString ruta = carpeta + QLatin1Char('/') + nombre();
        if (QFile::encodeName(ruta).size() <= largoDeDireccion)
            return ruta;
    }
    return {};
}

namespace {

// Where the lock is looked for: the same private folders, in the same order.
QStringList rutasDelTurno()
{
    QStringList rutas;
    for (const QString& carpeta : Instancia::carpetas())
        rutas << carpeta + QLatin1Char('/') + Instancia::nombre() + QStringLiteral(".lock");
    return rutas;
}

// The user at the other end of a local connection; -1 when it cannot be told.
qint64 usuarioAlOtroLado(qintptr descriptor)
{
    ucred credencial{};
    socklen_t largo = sizeof credencial;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credencial, &largo) != 0)
        return -1;
    return qint64(credencial.uid);
}

bool esDeEsteUsuario(const QLocalSocket& enchufe)
{
    return usuarioAlOtroLado(enchufe.socketDescriptor()) == qint64(::getuid());
}

} // namespace

std::unique_ptr<Instancia::Turno> Instancia::Turno::tomar(QString* motivo)
{
    QString porQue = Idioma::formato(QStringLiteral("No hay una carpeta privada en «%@»."), {QStringLiteral("/tmp")});
    for (const QString& ruta : rutasDelTurno()) {
        const QByteArray nativa = QFile::encodeName(ruta);
        // The holder removes the file as it ends: a start that opened it just before holds
        // a lock on a file no longer there, and takes the one there now instead.
        for (int vez = 0; vez < 5; ++vez) {
            // Not inherited by programs started from this one (a relaunch takes it anew).
            const int fd = ::open(nativa.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) {
                porQue = Idioma::formato(QStringLiteral("No se pudo usar «%@»: %@."), {ruta, motivoDelSistema(errno)});
                break;
            }
            int hecho;
            do
                hecho = ::flock(fd, LOCK_EX | LOCK_NB);
            while (hecho != 0 && errno == EINTR);
            if (hecho != 0) {
                const int error = errno;
                ::close(fd);
                // Held: the running program is there.
                if (error == EWOULDBLOCK)
                    return nullptr;
                porQue = Idioma::formato(QStringLiteral("No se pudo usar «%@»: %@."), {ruta, motivoDelSistema(error)});
                break;
            }
            struct stat abierto {}, enSuLugar {};
            if (::fstat(fd, &abierto) != 0 || ::lstat(nativa.constData(), &enSuLugar) != 0 || abierto.st_ino != enSuLugar.st_ino
                || abierto.st_dev != enSuLugar.st_dev) {
                ::close(fd);
                continue;
            }
            // Its process id, for a later start that gets no answer to name it; a full disk
            // only costs that.
            const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
            [[maybe_unused]] const bool escrito =
                ::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
            return std::unique_ptr<Turno>(new Turno(fd, nativa));
        }
    }
    if (motivo)
        *motivo = porQue;
    return nullptr;
}

qint64 Instancia::Turno::quienLoTiene()
{
    for (const QString& ruta : rutasDelTurno()) {
        QFile archivo(ruta);
        if (QFileInfo(ruta).isFile() && archivo.open(QIODevice::ReadOnly))
            if (const qint64 pid = archivo.read(32).trimmed().toLongLong(); pid > 0)
                return pid;
    }
    return 0;
}

Instancia::Turno::~Turno()
{
    // Removed while still held: nothing is left behind in the user's folder.
    ::unlink(ruta_.constData());
    ::close(fd_);
}

bool Instancia::entregar(const QStringList& paquetes, int plazoMs)
{
    const QDeadlineTimer plazo(plazoMs);
    const QString donde = direccion();
    for (;;) {
        QLocalSocket enchufe;
        if (!donde.isEmpty())
            enchufe.connectToServer(donde);
        // Only this user's program is handed the paths.
        if (!donde.isEmpty() && enchufe.waitForConnected(500) && esDeEsteUsuario(enchufe)) {
            enchufe.write(mensaje(paquetes));
            // The running program answers once it has the whole message.
            if (enchufe.waitForBytesWritten(2000) && enchufe.waitForReadyRead(5000) && enchufe.readAll().startsWith("ok"))
                return true;
        }
        if (plazo.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

Instancia::Instancia(std::unique_ptr<Turno> turno, std::function<void(const QStringList&)> alRecibir, QObject* padre)
    : QObject(padre), turno(std::move(turno)), servidor(new QLocalServer(this)), alRecibir(std::move(alRecibir))
{
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    const QString donde = direccion();
    if (!donde.isEmpty() && !servidor->listen(donde)) {
        // Only the holder of the lock listens: a server under this name was left behind by
        // a program that crashed, and nobody answers there.
        QLocalServer::removeServer(donde);
        servidor->listen(donde);
    }
    connect(servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* enchufe = servidor->nextPendingConnection()) {
            if (!esDeEsteUsuario(*enchufe)) {
                enchufe->abort();
                enchufe->deleteLater();
                continue;
            }
            connect(enchufe, &QLocalSocket::disconnected, enchufe, &QObject::deleteLater);
            auto recibido = std::make_shared<QByteArray>();
            connect(enchufe, &QLocalSocket::readyRead, enchufe, [this, enchufe, recibido] {
                *recibido += enchufe->readAll();
                if (!recibido->endsWith("\n\n") && *recibido != "\n")
                    return;
                QStringList paquetes;
                for (const QByteArray& linea : recibido->split('\n'))
                    if (!linea.isEmpty())
                        paquetes << QString::fromUtf8(linea);
                recibido->clear();
                enchufe->write("ok\n");
                enchufe->flush();
                this->alRecibir(paquetes);
            });
        }
    });
}

Instancia::~Instancia() = default;

bool Instancia::escuchando() const
{
    return servidor->isListening();
}
