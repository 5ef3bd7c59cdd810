#include "Herramientas/Recorridos/Recorridos.h"

#include "Herramientas/Recorridos/Lista.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Nucleo/Audio/Tomador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace Recorridos {

namespace {

// Left in the folder by the runner, so that a later run knows it may empty it again.
const QString marca = QStringLiteral(".quilvano-recorridos");

void escribirLinea(const QString& linea)
{
    std::fputs(linea.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so what was printed is still there if a walkthrough crashes.
    std::fflush(stdout);
}

[[noreturn]] void terminar(int estado)
{
    std::fflush(stdout);
    std::exit(estado);
}

} // namespace

// Returns the reason to refuse, or nothing when the folder may be emptied. The tests on the path's
// text come before those that look at the disk.
std::optional<QString> porQueNoVaciar(const QString& carpeta, const QString& casa)
{
    if (carpeta.isEmpty() || !QDir::isAbsolutePath(carpeta))
        return QStringLiteral("QUILVANO_CARPETA debe ser una ruta absoluta");
    // Normalised before comparing: /tmp/a/../b/ becomes /tmp/b, so another spelling of a path does
    // not slip past the tests below.
    const QString limpia = QDir::cleanPath(carpeta);
    if (limpia == QStringLiteral("/"))
        return QStringLiteral("QUILVANO_CARPETA no puede ser la raíz");
    const QString hogar = QDir::cleanPath(casa);
    // The added slash limits the match to whole folder names: with the home /home/user, /home is
    // refused as its parent, but /home/us is not taken for one.
    if (!hogar.isEmpty() && (hogar == limpia || hogar.startsWith(limpia + QLatin1Char('/'))))
        return QStringLiteral("QUILVANO_CARPETA no puede ser la carpeta personal ni una que la contenga");
    const QFileInfo info(limpia);
    if (!info.exists())
        return std::nullopt;
    if (!info.isDir())
        return QStringLiteral("QUILVANO_CARPETA no es una carpeta");
    const QDir dir(limpia);
    // Hidden and system entries count too, so a folder holding only dotfiles is not taken as
    // empty.
    if (dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return std::nullopt;
    if (QFileInfo(dir.filePath(marca)).isFile())
        return std::nullopt;
    return QStringLiteral("QUILVANO_CARPETA tiene archivos que no dejó una corrida de recorridos");
}

void vaciar(const QString& carpeta)
{
    // Failures are ignored: the walkthroughs then report what they find.
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    // The marker is written again after the deletion; without it the next run would refuse a
    // folder that has since been filled.
    QFile marcado(QDir(carpeta).filePath(marca));
    if (marcado.open(QIODevice::WriteOnly))
        marcado.write("Carpeta de prueba de quilvano --recorridos: se vacía en cada corrida.\n");
}

std::vector<Recorrido> todos()
{
    std::vector<Recorrido> lista;
    // Captured by value, because the stored function runs after the loop variable is gone.
    for (const Plantilla& plantilla : Plantilla::deFabrica())
        lista.push_back([plantilla](Corrida& c) { acondicionamiento(c, plantilla); });
    for (Trabajo trabajo : {Trabajo::aislamientoAereo, Trabajo::impacto, Trabajo::oficinaAbierta, Trabajo::prediccion})
        lista.push_back([trabajo](Corrida& c) { pro(c, trabajo); });
    for (auto* recorrido : {&ejemplos, &etapas, &catalogo, &relaciones, &pendientes, &vacios, &ajustes, &audio})
        lista.push_back(recorrido);
    return lista;
}

int correr(Corrida& corrida, const std::vector<Recorrido>& recorridos)
{
    Tomador::setApagado(true);
    Ajustes& compartidos = Ajustes::compartidos();
    // A full copy, since walkthroughs such as moneda change the shared settings; it is put back
    // and saved once they have all run.
    const Ajustes::Datos antes = compartidos.d();
    for (const Recorrido& recorrido : recorridos)
        recorrido(corrida);
    compartidos.fijarD(antes);
    compartidos.guardar();
    for (const QString& linea : corrida.resumen())
        corrida.imprimir(linea);
    return corrida.estado();
}

bool siSePidieron(const QStringList& argumentos)
{
    if (!argumentos.contains(QStringLiteral("--recorridos")))
        return false;
    // Only an unset variable is caught here; one that is set but empty is refused by
    // porQueNoVaciar.
    if (!qEnvironmentVariableIsSet("QUILVANO_CARPETA")) {
        escribirLinea(QStringLiteral("--recorridos pide QUILVANO_CARPETA: no corre sobre los proyectos ni los ajustes de verdad"));
        terminar(2);
    }
    const QString carpeta = qEnvironmentVariable("QUILVANO_CARPETA");
    if (const auto motivo = porQueNoVaciar(carpeta, QDir::homePath())) {
        escribirLinea(QStringLiteral("--recorridos no vacía %1: %2").arg(carpeta, *motivo));
        terminar(2);
    }
    vaciar(carpeta);
    Corrida corrida(&escribirLinea);
    // terminar does not return, so this path needs no return value.
    terminar(correr(corrida, todos()));
}

} // namespace Recorridos
