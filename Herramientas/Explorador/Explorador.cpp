#include "Herramientas/Explorador/Explorador.h"

#include "Herramientas/Explorador/Caminante.h"
#include "Herramientas/Explorador/Controles.h"
#include "Herramientas/Explorador/Encierro.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Recorridos.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Explorador {

std::optional<QString> faltaEnElPaquete(const Proyecto& enDisco, const Proyecto& enMemoria)
{
    // Choosing the other room of a two-room job is no change of the project: the program
    // neither marks the tab changed nor saves for it.
    Proyecto visto = enMemoria;
    visto.recintoActivo = enDisco.recintoActivo;
    return Recorridos::diferencia(enDisco, visto);
}

void Enlaces::abrir(const QUrl& url)
{
    decir(QStringLiteral("   (enlace sin abrir: %1)").arg(url.toString()));
}

int plazoSinRespuesta()
{
    bool bien = false;
    const int s = qEnvironmentVariableIntValue("QUILVANO_EXPLORAR_PLAZO", &bien);
    return bien && s >= 0 ? s : 60;
}

std::optional<QString> prepararCarpeta(const Arranque::Opciones& opciones)
{
    if (!opciones.explorar)
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("QUILVANO_CARPETA"))
        return QStringLiteral("--explorar pide QUILVANO_CARPETA: no corre sobre los proyectos ni los ajustes de verdad");
    const QString carpeta = qEnvironmentVariable("QUILVANO_CARPETA");
    if (const auto motivo = Recorridos::porQueNoVaciar(carpeta, QDir::homePath()))
        return QStringLiteral("--explorar no vacía %1: %2").arg(carpeta, *motivo);
    // A walk that goes on after a quit keeps what the program left in its folder.
    if (!opciones.seguirEn)
        Recorridos::vaciar(carpeta);
    const QDir dir(carpeta);
    QDir().mkpath(dir.filePath(carpetaDeDialogos));
    // Settings, recent lists, data, caches and the running program's lock and socket of
    // this run only, inside the folder.
    std::vector<std::pair<const char*, QString>> variables;
    for (const auto& [variable, sub] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "datos"},
                                        std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_STATE_HOME", "estado"},
                                        std::pair{"XDG_RUNTIME_DIR", "ejecucion"}}) {
        const QString ruta = dir.filePath(QString::fromLatin1(sub));
        QDir().mkpath(ruta);
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        variables.emplace_back(variable, ruta);
    }
    // Everything but the walk's folder and the temporary folder read-only, before any
    // thread starts; the places the program finds without the environment show the same
    // folders. The super-user's walk does not run outside it; another user's goes on
    // without it when the system gives no namespace (the walk's first lines say so).
    if (const auto motivo = Encierro::encerrar({carpeta, QDir::tempPath()}, Encierro::sustitutos(carpeta)); motivo && ::geteuid() == 0)
        return QStringLiteral("--explorar no corre como superusuario sin su encierro de solo lectura: ") + *motivo;
    for (const auto& [variable, ruta] : variables)
        qputenv(variable, QFile::encodeName(ruta));
    return std::nullopt;
}

QStringList sinSeguir(QStringList argumentos)
{
    if (const qsizetype i = argumentos.indexOf(QStringLiteral("--seguir-en")); i >= 0)
        argumentos.remove(i, std::min<qsizetype>(2, argumentos.size() - i));
    return argumentos;
}

void seguirTrasSalir(const QStringList& argumentos)
{
    bool bien = false;
    const int accion = qEnvironmentVariableIntValue(variableDeSeguir, &bien);
    qunsetenv(variableDeSeguir);
    if (!bien || accion < 2)
        return;
    const QStringList nuevos = sinSeguir(argumentos) + QStringList{QStringLiteral("--seguir-en"), QString::number(accion)};
    std::vector<QByteArray> bytes;
    for (const QString& a : nuevos)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv("/proc/self/exe", argv.data());
    decir(QStringLiteral("HALLAZGO: el paseo no pudo seguir tras la salida: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    std::_Exit(1);
}

void empezar(const QStringList& argumentos, const Arranque::Opciones& opciones, EstudioFacade& estudio, InicioFacade& inicio,
             Ganchos ganchos)
{
    auto* caminante = new Caminante(argumentos, opciones, estudio, inicio, std::move(ganchos));
    // Once the start-up's own queued work has run.
    QTimer::singleShot(0, caminante, [caminante] { caminante->empezar(); });
}

} // namespace Explorador
