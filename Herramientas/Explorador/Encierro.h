#pragma once
// The walk's fence around the machine. A walk presses whatever a person could, and a
// file dialog of Qt's own deletes a whole folder tree on Delete and a confirmation: run
// as the super-user, a walk that reached "/" would take system folders with it. So the
// walk runs in a mount namespace of its own in which every mount is read-only but its
// folder and the temporary folder; the rest of the machine does not see the change.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Explorador::Encierro {

// A place outside the walk's folders where the program keeps something of the user's
// whatever its environment says (the running program's lock and its address): inside the
// fence it shows `propia`, a folder of the walk's, and can be written.
struct Sustituto {
    QString propia;
    QString lugar;
};

// Those places, the ones that exist (real paths): the state folder in the home the user
// database names, shown from `carpeta`'s "estado", and the session's runtime folder, from
// its "ejecucion" (the folders the walk's environment points to as well).
std::vector<Sustituto> sustitutos(const QString& carpeta);

// Puts this process, and everything it starts, into a private mount namespace where
// only `escribibles` (existing folders) and the places of `sustitutos` can be written.
// Must run before any thread starts. The reason it could not, or none.
std::optional<QString> encerrar(const QStringList& escribibles, const std::vector<Sustituto>& sustitutos = {});

// The mount points of a /proc/<pid>/mountinfo text that can be written although they
// lie outside `escribibles` (folders given without a trailing slash); empty when none.
QStringList escribiblesDeMas(const QString& mountinfo, const QStringList& escribibles);

// Whether `ruta` is `carpeta` or lies below it (both clean absolute paths).
bool dentroDe(const QString& ruta, const QString& carpeta);

} // namespace Explorador::Encierro
