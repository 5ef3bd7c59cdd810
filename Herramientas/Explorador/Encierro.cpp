#include "Herramientas/Explorador/Encierro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Explorador::Encierro {

namespace {

QString porElSistema(const char* que)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(que), QString::fromLocal8Bit(std::strerror(errno)));
}

bool escribirEn(const char* archivo, const QByteArray& texto)
{
    QFile f(QString::fromLatin1(archivo));
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

// A user who is not the super-user may only make a mount namespace inside a user
// namespace of their own, in which they keep their own ids.
std::optional<QString> espacioDeUsuario()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return porElSistema("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
    if (!escribirEn("/proc/self/setgroups", "deny") || !escribirEn("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
        || !escribirEn("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
        return QStringLiteral("no se pudieron escribir los ids del espacio de usuario");
    return std::nullopt;
}

// The folders as the kernel names them, the outer ones only: one inside another is
// writable with it.
std::variant<QStringList, QString> carpetasReales(const QStringList& escribibles)
{
    QStringList reales;
    for (const QString& e : escribibles) {
        const QString real = QFileInfo(e).canonicalFilePath();
        if (real.isEmpty() || !QFileInfo(real).isDir())
            return QStringLiteral("%1 no es una carpeta").arg(e);
        if (real == QLatin1String("/"))
            return QStringLiteral("%1 es la raíz").arg(e);
        reales << real;
    }
    std::sort(reales.begin(), reales.end());
    QStringList fuera;
    for (const QString& r : reales)
        if (std::none_of(fuera.begin(), fuera.end(), [&](const QString& f) { return dentroDe(r, f); }))
            fuera << r;
    return fuera;
}

// "\040" and the like stand for the characters a mount point may hold.
QString sinEscapes(const QString& campo)
{
    QByteArray bytes = campo.toUtf8(), salida;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size()) {
            bool bien = false;
            const int c = bytes.mid(i + 1, 3).toInt(&bien, 8);
            if (bien) {
                salida += char(c);
                i += 3;
                continue;
            }
        }
        salida += bytes[i];
    }
    return QString::fromUtf8(salida);
}

// The home folder as the user database has it, whatever HOME says; empty when none.
QString casaDelUsuario()
{
    const long sugerido = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> espacio(size_t(sugerido > 0 ? sugerido : 16384));
    passwd datos{};
    passwd* hallado = nullptr;
    if (::getpwuid_r(::getuid(), &datos, espacio.data(), espacio.size(), &hallado) != 0 || !hallado || !hallado->pw_dir)
        return {};
    return QFile::decodeName(hallado->pw_dir);
}

} // namespace

std::vector<Sustituto> sustitutos(const QString& carpeta)
{
    const QDir dir(carpeta);
    std::vector<Sustituto> lista;
    const QString casa = casaDelUsuario();
    for (const auto& [propia, lugar] : {std::pair{QStringLiteral("estado"), casa.isEmpty() ? QString() : casa + QStringLiteral("/.local/state")},
                                        std::pair{QStringLiteral("ejecucion"), QStringLiteral("/run/user/%1").arg(::getuid())}}) {
        // A place missing cannot be made in a read-only tree: the program then looks on.
        const QString real = lugar.isEmpty() ? QString() : QFileInfo(lugar).canonicalFilePath();
        if (!real.isEmpty() && QFileInfo(real).isDir() && real != QLatin1String("/"))
            lista.push_back({dir.absoluteFilePath(propia), real});
    }
    return lista;
}

bool dentroDe(const QString& ruta, const QString& carpeta)
{
    return ruta == carpeta || ruta.startsWith(carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/'));
}

QStringList escribiblesDeMas(const QString& mountinfo, const QStringList& escribibles)
{
    QStringList deMas;
    for (const QString& linea : mountinfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "id padre mayor:menor raíz punto opciones ...": the mount's own options.
        const QStringList campos = linea.split(QLatin1Char(' '));
        if (campos.size() < 6)
            continue;
        const QString punto = sinEscapes(campos[4]);
        if (!campos[5].split(QLatin1Char(',')).contains(QLatin1String("rw")))
            continue;
        if (std::none_of(escribibles.begin(), escribibles.end(), [&](const QString& e) { return dentroDe(punto, e); }))
            deMas << punto;
    }
    return deMas;
}

std::optional<QString> encerrar(const QStringList& escribibles, const std::vector<Sustituto>& sustitutos)
{
    const auto reales = carpetasReales(escribibles);
    if (const auto* motivo = std::get_if<QString>(&reales))
        return *motivo;
    const QStringList carpetas = std::get<QStringList>(reales);
    QStringList lugares;
    for (const Sustituto& s : sustitutos) {
        if (!QFileInfo(s.propia).isDir())
            return QStringLiteral("%1 no es una carpeta").arg(s.propia);
        lugares << s.lugar;
    }
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return porElSistema("unshare(CLONE_NEWNS)");
    } else if (const auto motivo = espacioDeUsuario()) {
        return motivo;
    }
    // Nothing done in here may reach the mounts of the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return porElSistema("mount --make-rprivate /");
    // Each writable folder a mount of its own, so that it can stay writable.
    for (const QString& c : carpetas) {
        const QByteArray nativa = QFile::encodeName(c);
        if (::mount(nativa.constData(), nativa.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return porElSistema("mount --rbind") + QStringLiteral(" (%1)").arg(c);
    }
    // The program's own places of the user's show the walk's folders instead.
    for (const Sustituto& s : sustitutos)
        if (::mount(QFile::encodeName(s.propia).constData(), QFile::encodeName(s.lugar).constData(), nullptr, MS_BIND, nullptr) != 0)
            return porElSistema("mount --bind") + QStringLiteral(" (%1 en %2)").arg(s.propia, s.lugar);
    mount_attr soloLectura{};
    soloLectura.attr_set = MOUNT_ATTR_RDONLY;
    if (::mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &soloLectura, sizeof soloLectura) != 0)
        return porElSistema("mount_setattr(/, solo lectura)");
    mount_attr escritura{};
    escritura.attr_clr = MOUNT_ATTR_RDONLY;
    for (const QString& c : carpetas + lugares)
        if (::mount_setattr(AT_FDCWD, QFile::encodeName(c).constData(), 0, &escritura, sizeof escritura) != 0)
            return porElSistema("mount_setattr(escritura)") + QStringLiteral(" (%1)").arg(c);
    // The working folder still names the mount it was entered through, the one now
    // covered: entered again, it is the writable one where it lies in a writable folder.
    if (::chdir(QFile::encodeName(QDir::currentPath()).constData()) != 0)
        return porElSistema("chdir");
    // What the kernel now says, checked rather than assumed.
    QFile montajes(QStringLiteral("/proc/self/mountinfo"));
    if (!montajes.open(QIODevice::ReadOnly))
        return QStringLiteral("no se puede leer /proc/self/mountinfo");
    if (const QStringList deMas = escribiblesDeMas(QString::fromUtf8(montajes.readAll()), carpetas + lugares); !deMas.isEmpty())
        return QStringLiteral("siguen escribibles: %1").arg(deMas.join(QStringLiteral(", ")));
    for (const QString& c : carpetas + lugares)
        if (::access(QFile::encodeName(c).constData(), W_OK) != 0)
            return porElSistema("access") + QStringLiteral(" (%1)").arg(c);
    return std::nullopt;
}

} // namespace Explorador::Encierro
