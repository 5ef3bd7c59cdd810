#pragma once
// The project package on disk: a folder "<name>.qlv" holding "proyecto.json" and the
// folders "audio", "versiones", "salidas" and "fondo". Archivo decides where packages go
// and what they are called, is the only writer of "proyecto.json", keeps a backup copy,
// brings outside files in and prunes old take audio. It keeps no state; every operation
// may run on any thread.
//
// Settings are passed in (`Archivo::Opciones`) rather than read here, so that the store
// does not depend on the settings object.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "Dominio/Proyecto/Proyecto.h"

#include <optional>

namespace Archivo {

// A failed file-system step, with a Spanish reason the caller shows as is.
struct Error {
    QString motivo;
};

// The settings that decide where new packages go and what they are called. The backup
// folder (`carpetaDeCopia`) and the age of take audio (`diasDeAudioCrudo`) are passed to
// the operations that use them.
struct Opciones {
    std::optional<QString> carpetaDeProyectos; // absent: ~/Quilvano
    QString nombreDelArchivo = QStringLiteral("{recinto}");
};

inline const QString documento = QStringLiteral("proyecto.json");
inline const QString extension = QStringLiteral(".qlv");
// The subfolders every save makes sure of, in the order they are created.
inline const QStringList subcarpetas{QStringLiteral("audio"), QStringLiteral("versiones"),
                                     QStringLiteral("salidas"), QStringLiteral("fondo")};

// Where new packages go: QUILVANO_CARPETA when set, else the chosen folder, else ~/Quilvano.
QString carpetaPorOmision(const Opciones& opciones);

// The package path for a project name and client, following the file-name template.
QString rutaPropuesta(const QString& para, const QString& cliente, const Opciones& opciones);

// Like rutaPropuesta, but where nothing exists yet (" 2", " 3"… after the name).
QString rutaLibre(const QString& para, const QString& cliente, const Opciones& opciones);

// Whether the package folder may be created by the save (a new project) or must already
// exist (an open project, whose package may have been moved or its disk removed).
enum class Paquete { nuevo, existente };

// Writes the document's bytes into the package atomically, after making sure of the
// package folder and its subfolders. Throws Error; the old document stays on failure.
void guardarTexto(const QByteArray& texto, const QString& paquete, Paquete cual);

// Encodes the object in the document's text form and saves it. A number that is not
// finite throws Json::ErrorDeEscritura before anything on disk is touched.
void guardarDocumento(const QJsonObject& objeto, const QString& paquete, Paquete cual);

// Reads "proyecto.json" as a JSON object. Throws Error with the reason it cannot be used.
QJsonObject leerDocumento(const QString& paquete);

// Writes the project into its package. Throws Error for a failed file-system step and
// Json::ErrorDeEscritura for a value that cannot be encoded; in both cases the document
// on disk is the old one. The project is not changed.
void guardar(const Proyecto& proyecto, const QString& paquete, Paquete cual);

// Reads the project of a package. Throws Error whose reason the caller shows after
// "No se pudo abrir"; nothing on disk is changed.
Proyecto abrir(const QString& paquete);

// The text of a room snapshot kept in the history, in the document's text form.
QString textoDeRecinto(const Recinto& recinto);
// A room back from a snapshot's text; absent when the text is not a room.
std::optional<Recinto> recinto(const QString& texto);

// Where the project's background image and a take's audio lie, when their stored paths
// are safe to use (see rutaDentro); absent otherwise or when there is none.
std::optional<QString> rutaDelFondo(const QString& paquete, const Proyecto& proyecto);
std::optional<QString> rutaDelAudio(const QString& paquete, const Toma& toma);

// Copies the package into the backup folder, replacing the previous copy only once the
// new one is complete. Refused when the backup folder is the package, lies inside it or
// contains it. Returns whether a copy was made; callers may ignore it.
bool copiarAlRespaldo(const QString& paquete, const std::optional<QString>& carpetaDeCopia);

// Copies an outside file into the package's subfolder `carpeta` and returns its path
// relative to the package ("fondo/plano.png"). A file already in place is kept as is.
// Throws Error.
QString incorporar(const QString& origen, const QString& paquete, const QString& carpeta);

// The absolute path of a package-relative path read from a document (a background image,
// a take's audio), or absent when the path is absolute, holds "..", or leaves the package.
std::optional<QString> rutaDentro(const QString& paquete, const QString& relativa);

// Deletes the entries of the package's "audio" folder created more than `dias` days
// before `ahora`. Nothing happens when `dias` is below 1. Never fails.
void podarAudio(const QString& paquete, int dias, const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// When a file was created: its birth time where the file system keeps one, else the
// seconds since 1970 in a take file's own name, else its modification time.
QDateTime fechaDeCreacion(const QDateTime& nacimiento, const QString& nombre, const QDateTime& modificacion);

} // namespace Archivo
