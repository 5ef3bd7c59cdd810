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
#include <QStringList>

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

// The projects folder of test runs and walkthroughs: QUILVANO_CARPETA when it holds a
// path. An empty value counts as unset everywhere (the folder, the settings key and the
// recent list), read anew at every call.
std::optional<QString> carpetaDePruebas();

// Where new packages go: carpetaDePruebas when set, else the chosen folder, else ~/Quilvano.
QString carpetaPorOmision(const Opciones& opciones);

// The package path for a project name and client, following the file-name template.
QString rutaPropuesta(const QString& para, const QString& cliente, const Opciones& opciones);

// Like rutaPropuesta, but where nothing exists yet (" 2", " 3"… after the name).
QString rutaLibre(const QString& para, const QString& cliente, const Opciones& opciones);

// Whether the package folder may be created by the save (a new project) or must already
// exist (an open project, whose package may have been moved or its disk removed).
enum class Paquete { nuevo, existente };

// Writes the document's bytes into the package atomically, after making sure of the
// package folder and its subfolders. Throws Error with the system's reason ("No space
// left on device"); the old document stays on failure and no temporary is left.
void guardarTexto(const QByteArray& texto, const QString& paquete, Paquete cual);

// Encodes the object in the document's text form and saves it. A number that is not
// finite throws Json::ErrorDeEscritura before anything on disk is touched.
void guardarDocumento(const QJsonObject& objeto, const QString& paquete, Paquete cual);

// Reads "proyecto.json" as a JSON object. Throws Error with the reason it cannot be used.
QJsonObject leerDocumento(const QString& paquete);
// The same for the document's bytes.
QJsonObject objetoDeTexto(const QByteArray& texto);

// Writes the project into its package. Throws Error for a failed file-system step and
// Json::ErrorDeEscritura for a value that cannot be encoded; in both cases the document
// on disk is the old one. The project is not changed.
void guardar(const Proyecto& proyecto, const QString& paquete, Paquete cual);

// Reads the project of a package. Throws Error whose reason the caller shows after
// "No se pudo abrir"; nothing on disk is changed.
Proyecto abrir(const QString& paquete);
// The project of a document's bytes, read as abrir reads it.
Proyecto proyectoDeTexto(const QByteArray& texto);

// The text of a room snapshot kept in the history, in the document's text form.
QString textoDeRecinto(const Recinto& recinto);
// A room back from a snapshot's text; absent when the text is not a room.
std::optional<Recinto> recinto(const QString& texto);

// Where the project's background image and a take's audio lie, when their stored paths
// are safe to use (see rutaDentro); absent otherwise or when there is none.
std::optional<QString> rutaDelFondo(const QString& paquete, const Proyecto& proyecto);
std::optional<QString> rutaDelAudio(const QString& paquete, const Toma& toma);
// Removes a take's audio file from the package (a take replaced by a newer one); a
// take without a file of its own, or a path leading out of the package, is left alone.
void borrarAudio(const QString& paquete, const Toma& toma);

// Copies the package into the backup folder, replacing the previous copy only once the
// new one is complete; a second copy to the same target waits for the first. Refused when the copy would write into the live package or replace
// it: the backup folder is the package or lies inside it, or is the folder that holds the
// package (symbolic links resolved). A temporary document left by a crash is not copied.
// A file the copy refuses (a pipe, one larger than a project's files, one that went away)
// is left out of it, with the reason in `fuera`, and the rest is copied. The copy's hidden
// working folders beside the backup take a shortened name when the package's is long.
// Absent when a copy was made or no backup folder is set; otherwise the Spanish reason
// why there is no new copy.
std::optional<QString> copiarAlRespaldo(const QString& paquete, const std::optional<QString>& carpetaDeCopia,
                                        QStringList* fuera = nullptr);

// Whether an entry at the package's root is a temporary document left by a crash between
// writing and renaming ("proyecto.json.a8Zk3Q"): not part of the project.
bool esSobrante(const QString& nombre);
// Copies a package's whole content into an existing folder, leaving out the leftovers of an
// interrupted save; false when anything could not be copied.
bool copiarPaquete(const QString& origen, const QString& destino);
// Deletes those leftovers; run when a package is opened.
void quitarSobrantes(const QString& paquete);

// Copies an outside file into the package's subfolder `carpeta` and returns its path
// relative to the package ("fondo/plano.png"). A file already in place is kept as is.
// Throws Error; a copy that cannot be written whole (a full disk) leaves the old file, or
// nothing, in place.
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
