/*
 * Tracks which of the study model's projects have unsaved changes and writes such projects aside
 * into packages of their own. One EnDisco lives as a child of the model, made by `de` on first
 * use. apartarLoNoGuardado tries several folders for each unsaved project and leaves a note of the
 * outcomes in QSettings; apartadosDeLaVezAnterior later reads that note and clears it.
 */
#include "Negocio/Estudio/EnDisco.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Aparte.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Archivo/UnaLinea.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

EnDisco& EnDisco::de(EstudioFacade& modelo)
{
    if (auto* enDisco = modelo.findChild<EnDisco*>(QString(), Qt::FindDirectChildrenOnly))
        return *enDisco;
    return *new EnDisco(&modelo);
}

void EnDisco::olvidar(const QUuid& id)
{
    procedencias.remove(id);
    cambiados.remove(id);
    // Goes through anotarGuardado so that listeners hear of it if the project was still marked
    // unsaved.
    anotarGuardado(id, true);
}

void EnDisco::Hechos::poner(std::function<void()> tomar)
{
    const std::lock_guard cerrado(cerrojo_);
    hechos_.push_back(std::move(tomar));
}

std::vector<std::function<void()>> EnDisco::Hechos::sacar()
{
    const std::lock_guard cerrado(cerrojo_);
    // The whole list is handed over and left empty under one lock, so each callable is given out
    // once and the caller can run them without holding the lock.
    return std::exchange(hechos_, {});
}

bool EnDisco::sinGuardar(const EstudioFacade& modelo, const QUuid& id)
{
    // Looks the companion up without creating it, since the model is const here; when there is
    // none, nothing has been noted as unsaved.
    const auto* enDisco = modelo.findChild<const EnDisco*>(QString(), Qt::FindDirectChildrenOnly);
    return enDisco && enDisco->sinGuardar_.contains(id);
}

void EnDisco::anotarGuardado(const QUuid& id, bool guardado)
{
    // Already in the state asked for: returning here keeps the signal for real changes.
    if (guardado == !sinGuardar_.contains(id))
        return;
    if (guardado)
        sinGuardar_.remove(id);
    else
        sinGuardar_.insert(id);
    emit sinGuardarCambio();
}

std::vector<EnDisco::Apartado> EnDisco::apartarLoNoGuardado(const EstudioFacade& modelo)
{
    std::vector<Apartado> apartados;
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    for (const EstudioFacade::Abierto& tab : modelo.abiertos()) {
        if (!tab.sucio || !tab.archivo)
            continue;
        // Another project: the package may still hold its own version of this one, and
        // the two open side by side.
        Proyecto aparte = tab.proyecto;
        aparte.id = QUuid::createUuid();
        // A name at the cap of a line stays within it, cut short before the words added.
        aparte.nombre = Archivo::enUnaLinea(QStringLiteral("%@ (cambios sin guardar)"), {Nombres::delProyecto(tab.proyecto)});
        aparte.nombreDelPrograma = false;
        // Beside its own package, then the projects folder, the backup folder, the settings
        // folder and, when all of them are full, the temporary folder; each folder once: a
        // full disk is not tried twice before one that may have room.
        QStringList donde;
        QStringList vistas;
        // cleanPath drops a trailing slash; with it left on, the parent of "/a/b/" would come out
        // as "/a/b" and not "/a".
        for (const QString& carpeta : {QFileInfo(QDir::cleanPath(*tab.archivo)).absolutePath(),
                                       Archivo::carpetaPorOmision({d.carpetaDeProyectos, d.nombreDelArchivo}),
                                       d.carpetaDeCopia.value_or(QString()), carpetaDeLosAjustes(), QDir::tempPath()}) {
            if (carpeta.isEmpty())
                continue;
            // The canonical path resolves links, so two spellings of one folder match. It is empty
            // for a folder that does not exist, and the cleaned path then serves as the key.
            const QString real = QFileInfo(carpeta).canonicalFilePath();
            const QString clave = real.isEmpty() ? QDir::cleanPath(carpeta) : real;
            if (vistas.contains(clave))
                continue;
            vistas << clave;
            donde << carpeta;
        }
        // Carries the project's name without the added words; either the package or the reason is
        // filled in below.
        Apartado apartado{Nombres::delProyecto(tab.proyecto), std::nullopt, QString()};
        // Either of these failures becomes this project's own reason, so the remaining tabs still
        // get their turn.
        try {
            apartado.paquete = Archivo::guardarAparte(aparte, *tab.archivo, donde, d.nombreDelArchivo);
            Recientes::anotar(*apartado.paquete);
        } catch (const Archivo::Error& e) {
            apartado.motivo = e.motivo;
        } catch (const Json::ErrorDeEscritura& e) {
            apartado.motivo = e.motivo;
        }
        apartados.push_back(std::move(apartado));
    }
    // Without a stored note the next run cannot tell the user, so every entry is flagged for the
    // caller.
    if (!anotarParaLaProxima(apartados))
        for (Apartado& a : apartados)
            a.sinNota = true;
    return apartados;
}

namespace {
constexpr const char* llaveDeApartados = "apartados";
} // namespace

bool EnDisco::anotarParaLaProxima(const std::vector<Apartado>& apartados)
{
    // Nothing to note counts as success and leaves the settings untouched.
    if (apartados.empty())
        return true;
    QSettings ajustes;
    // New entries are added to those already stored, so a note not yet read is kept.
    QVariantList lista = ajustes.value(QLatin1String(llaveDeApartados)).toList();
    // Three strings in this order, with an empty path for no package; apartadosDeLaVezAnterior
    // relies on both the count and the order.
    for (const Apartado& a : apartados)
        lista.append(QStringList{a.nombre, a.paquete.value_or(QString()), a.motivo});
    ajustes.setValue(QLatin1String(llaveDeApartados), lista);
    // QSettings may put off writing; sync does it now, so that the status below reflects this
    // write.
    ajustes.sync();
    return ajustes.status() == QSettings::NoError;
}

std::vector<EnDisco::Apartado> EnDisco::apartadosDeLaVezAnterior()
{
    QSettings ajustes;
    const QVariantList lista = ajustes.value(QLatin1String(llaveDeApartados)).toList();
    // Removed as soon as it is read, so that the same entries are not reported again at the next
    // start.
    ajustes.remove(QLatin1String(llaveDeApartados));
    std::vector<Apartado> apartados;
    for (const QVariant& v : lista) {
        const QStringList partes = v.toStringList();
        // An entry of another shape is skipped, which keeps the three indexes below in range.
        if (partes.size() != 3)
            continue;
        Apartado a{partes[0], std::nullopt, partes[2]};
        if (!partes[1].isEmpty())
            a.paquete = partes[1];
        apartados.push_back(std::move(a));
    }
    return apartados;
}

bool EnDisco::Apartado::enLaTemporal() const
{
    if (!paquete)
        return false;
    // Both sides are made canonical, so a temporary folder reached through a link still matches.
    // An empty path is ruled out first, because two folders that do not exist would otherwise
    // compare equal. Only a package directly inside the folder counts, not one in a subfolder.
    const QString temporal = QFileInfo(QDir::tempPath()).canonicalFilePath();
    return !temporal.isEmpty() && QFileInfo(QFileInfo(*paquete).absolutePath()).canonicalFilePath() == temporal;
}

QString EnDisco::carpetaDeLosAjustes()
{
    // A default QSettings derives its file from the application's organisation and name, so those
    // must be set before this is called.
    return QFileInfo(QSettings().fileName()).absolutePath();
}
