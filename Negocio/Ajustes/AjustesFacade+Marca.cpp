// The brand logo: a copy of the chosen file kept in a folder of the program's own, so the
// report never loses it when the original moves.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/DestinoDeEscritura.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

QString AjustesFacade::carpetaDeLaMarca()
{
    if (qEnvironmentVariableIsSet("QUILVANO_CARPETA"))
        return QDir(qEnvironmentVariable("QUILVANO_CARPETA")).filePath(QStringLiteral(".marca"));
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(datos).filePath(QStringLiteral("Quilvano/Marca"));
}

void AjustesFacade::guardarLogotipo(const QString& desde)
{
    const auto fallar = [this](const QString& motivo) {
        fijarAviso(Idioma::traducir(QStringLiteral("No se pudo copiar el logotipo: %1")).arg(motivo), Aviso::Tono::mal);
    };
    const QString carpeta = carpetaDeLaMarca();
    if (!QDir().mkpath(carpeta))
        return fallar(Idioma::traducir(QStringLiteral("no se pudo crear la carpeta %1")).arg(carpeta));
    const QFileInfo origen(desde);
    if (!origen.isFile())
        return fallar(Idioma::traducir(QStringLiteral("no existe %1")).arg(origen.fileName()));
    const QDir dir(carpeta);
    const QString nombre = QStringLiteral("logotipo.") + origen.suffix().toLower();
    const QString destino = dir.filePath(nombre);

    // The new copy is written beside the old one and renamed over it: until it is complete
    // the stored logo stays as it was (also when the chosen file is the stored copy itself).
    const QString temporal = dir.filePath(QStringLiteral(".nuevo-") + nombre);
    QFile::remove(temporal);
    if (!QFile::copy(desde, temporal)) {
        QFile::remove(temporal);
        return fallar(Idioma::traducir(QStringLiteral("no se pudo leer %1")).arg(origen.fileName()));
    }
    // The stored copy is replaced only when it is a regular file (or a link to one).
    const DestinoDeEscritura lugar = DestinoDeEscritura::elegido(destino);
    if (lugar.rehusado()) {
        QFile::remove(temporal);
        return fallar(lugar.motivo());
    }
    std::error_code error;
    std::filesystem::rename(temporal.toStdString(), lugar.ruta().toStdString(), error);
    if (error) {
        QFile::remove(temporal);
        return fallar(QString::fromStdString(error.message()));
    }
    // Only now the older copies of other formats go.
    for (const QString& entrada : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entrada.startsWith(QStringLiteral("logotipo.")) && entrada != nombre)
            QFile::remove(dir.filePath(entrada));

    // The stored copy chosen again keeps the name of the file it came from.
    const bool mismaCopia = origen.absoluteFilePath() == QFileInfo(destino).absoluteFilePath();
    ajustes_.asignar(&Ajustes::Datos::marcaLogo, std::optional<QString>(destino));
    if (!mismaCopia || !ajustes_.d().marcaLogoOriginal)
        ajustes_.asignar(&Ajustes::Datos::marcaLogoOriginal, std::optional<QString>(origen.fileName()));
    fijarAviso(QStringLiteral("Logotipo guardado: se usa una copia, puedes mover o borrar el original."), Aviso::Tono::bien);
}

void AjustesFacade::quitarLogotipo()
{
    // Only a file inside the brand folder is ours to delete: a stored path that merely
    // begins like the folder ("….marca-vieja/…", "….marca/../…") names someone else's file.
    const auto logo = ajustes_.d().marcaLogo;
    const QString carpeta = carpetaDeLaMarca();
    if (logo && QDir::isAbsolutePath(*logo)) {
        if (const auto nuestro = Archivo::rutaDentro(carpeta, QDir(carpeta).relativeFilePath(*logo)))
            QFile::remove(*nuestro);
    }
    ajustes_.asignar(&Ajustes::Datos::marcaLogo, std::optional<QString>());
    ajustes_.asignar(&Ajustes::Datos::marcaLogoOriginal, std::optional<QString>());
}
