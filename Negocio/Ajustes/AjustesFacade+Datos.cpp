// The data page's file work: the export archive and the pruning of raw take audio.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"

#include "Dominio/Comun/MotivoDelSistema.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Exportacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/EntradasDelPaquete.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimeZone>
#include <QUuid>

#include <thread>

// Exports, measures and backs up the project folder, whose packages are recognised by their "qlv"
// suffix. The export and the backup read what they need from ajustes_ first, set the busy text,
// and do the slow file work on a detached thread with their own copies. The result is queued back
// through the application object, where a QPointer tells whether the facade still exists before it
// clears the busy text and shows the outcome. Both refuse to start while another job is busy.
QString AjustesFacade::carpetaDeProyectos(const std::optional<QString>& ajuste)
{
    return Archivo::carpetaPorOmision(Archivo::Opciones{ajuste});
}

void AjustesFacade::exportarA(const QString& destino)
{
    if (destino.isEmpty() || ocupado_)
        return;
    const Ajustes::Datos& datos = ajustes_.d();
    // A settings record that reports a problem is not exported; this is checked before the busy
    // text is set, so there is nothing to undo.
    if (!datos.problema().isEmpty()) {
        fijarAviso(Idioma::traducir(QStringLiteral("No se pudo exportar: los ajustes no se pudieron escribir.")), Aviso::Tono::mal);
        return;
    }
    QJsonArray materiales;
    for (const Material& m : Catalogo::fabrica())
        materiales.append(Material::aJson(m));
    // Both documents are turned into bytes here, so the worker thread reads neither the settings
    // nor the catalogue.
    Exportacion::Documentos docs{QJsonDocument(Ajustes::Datos::aJson(datos)).toJson(QJsonDocument::Indented),
                    QJsonDocument(materiales).toJson(QJsonDocument::Indented)};
    const QString proyectos = carpetaDeProyectos(datos.carpetaDeProyectos);

    fijarOcupado(QStringLiteral("Exportando"));
    QPointer<AjustesFacade> yo(this);
    std::thread([yo, destino, proyectos, docs = std::move(docs)] {
        const QString fallo = Exportacion::escribir(destino, proyectos, docs);
        // The facade is touched only inside this queued call, never from the worker thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, destino, fallo] {
                if (yo)
                    yo->terminarExportacion(destino, fallo);
            },
            Qt::QueuedConnection);
    }).detach();
}

void AjustesFacade::terminarExportacion(const QString& destino, const QString& fallo)
{
    // Cleared before the outcome is told, so success and failure both free the page and a listener
    // of exportado() can start another job.
    fijarOcupado(std::nullopt);
    if (!fallo.isEmpty()) {
        fijarAviso(Idioma::traducir(QStringLiteral("No se pudo exportar: %1")).arg(fallo), Aviso::Tono::mal);
        return;
    }
    emit exportado(destino);
}

void AjustesFacade::podarAudio(const QString& paquete, int dias, const QDateTime& ahora)
{
    Archivo::podarAudio(paquete, dias, ahora);
}

// Counts direct children of the folder as projects and adds up the files at any depth inside them.
// A folder that does not exist gives zero for both.
AjustesFacade::Espacio AjustesFacade::espacioEn(const QString& carpeta)
{
    Espacio e;
    const QDir dir(carpeta);
    for (const QFileInfo& entrada : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // The text after the last dot is compared, case included: "sala.v2.qlv" counts and
        // "sala.QLV" does not.
        if (entrada.suffix() != QStringLiteral("qlv"))
            continue;
        ++e.proyectos;
        QDirIterator it(entrada.filePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            e.bytes += std::max<qint64>(it.fileInfo().size(), 0);
        }
    }
    return e;
}

AjustesFacade::Espacio AjustesFacade::espacio() const
{
    // The walk runs on the caller's thread, unlike the export and the copy.
    return espacioEn(carpetaDeProyectos(ajustes_.d().carpetaDeProyectos));
}

void AjustesFacade::cambiarTimeMachine(bool si)
{
    // Kept as a setting; this system has no backup-exclusion mark to set.
    ajustes_.asignar(&Ajustes::Datos::respaldoEnTimeMachine, si);
}

void AjustesFacade::elegirCarpetaDeCopiaA(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return;
    // The first copy starts only if the setting was accepted. If another job is busy the folder
    // stays chosen and copiarAhora() returns without copying.
    if (ajustes_.asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>(carpeta)))
        copiarAhora();
}

namespace {

QDateTime modificado(const QString& ruta)
{
    const QFileInfo info(ruta);
    // A missing path gets a date far in the past, so a project with no copy yet always looks newer
    // than its destination in copiar().
    if (!info.exists())
        return QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2, Qt::UTC);
    // A package's content changes inside it: its newest file counts.
    QDateTime fecha = info.lastModified();
    if (info.isDir()) {
        QDirIterator it(ruta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Folders are compared as well as files, so deleting a file inside a package, which
            // moves its folder's date, also marks the package as changed.
            fecha = std::max(fecha, it.fileInfo().lastModified());
        }
    }
    return fecha;
}

} // namespace

// Copies the packages that are newer than their counterpart in the destination and leaves the
// rest. copiarAlRespaldo() returns something true on failure, hence the reversed branches. The
// loop follows the source folder, so a copy whose project is gone is not visited.
AjustesFacade::ResultadoDeCopia AjustesFacade::copiar(const QString& desde, const QString& a)
{
    ResultadoDeCopia r;
    const QDir origen(desde);
    for (const QFileInfo& entrada : origen.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entrada.suffix() != QStringLiteral("qlv"))
            continue;
        // Equal dates count as up to date: a source of 10:05 is copied over a copy of 10:00 but
        // not over one of 10:05.
        if (modificado(entrada.filePath()) <= modificado(QDir(a).filePath(entrada.fileName())))
            continue;
        // The same copy a project save makes: a good old copy survives a failed new one.
        if (Archivo::copiarAlRespaldo(entrada.filePath(), a))
            r.fallidos.append(entrada.completeBaseName());
        else
            ++r.copiados;
    }
    return r;
}

void AjustesFacade::copiarAhora()
{
    const auto carpeta = ajustes_.d().carpetaDeCopia;
    if (!carpeta || ocupado_)
        return;
    const QString proyectos = carpetaDeProyectos(ajustes_.d().carpetaDeProyectos);
    fijarOcupado(QStringLiteral("Copiando"));
    QPointer<AjustesFacade> yo(this);
    // The folder is captured by value, so changing the setting during the copy does not redirect
    // it.
    std::thread([yo, proyectos, destino = *carpeta] {
        const ResultadoDeCopia r = copiar(proyectos, destino);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, r] {
                if (!yo)
                    return;
                yo->fijarOcupado(std::nullopt);
                // Failures take precedence over the count of copies made. With five failures the
                // notice says 5 and names the first three.
                if (!r.fallidos.isEmpty())
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("No se pudieron copiar %1: %2."))
                                       .arg(r.fallidos.size())
                                       .arg(r.fallidos.mid(0, 3).join(QStringLiteral(", "))), Aviso::Tono::mal);
                else if (r.copiados == 1)
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("Se copió 1 proyecto.")), Aviso::Tono::bien);
                else if (r.copiados > 1)
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("Se copiaron %1 proyectos.")).arg(r.copiados), Aviso::Tono::bien);
                else
                    yo->fijarAviso(Idioma::traducir(QStringLiteral("La copia ya estaba al día.")), Aviso::Tono::bien);
            },
            Qt::QueuedConnection);
    }).detach();
}
