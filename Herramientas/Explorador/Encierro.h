#pragma once
// The walk's fence around the machine. A walk presses whatever a person could, and a
// file dialog of Qt's own deletes a whole folder tree on Delete and a confirmation: run
// as the super-user, a walk that reached "/" would take system folders with it. So the
// walk runs in a mount namespace of its own in which every mount is read-only but its
// folder and the temporary folder; the rest of the machine does not see the change.

#include <QString>
#include <QStringList>

#include <optional>

namespace Explorador::Encierro {

// Puts this process, and everything it starts, into a private mount namespace where
// only `escribibles` (existing folders) can be written. Must run before any thread
// starts. The reason it could not, or none.
std::optional<QString> encerrar(const QStringList& escribibles);

// The mount points of a /proc/<pid>/mountinfo text that can be written although they
// lie outside `escribibles` (folders given without a trailing slash); empty when none.
QStringList escribiblesDeMas(const QString& mountinfo, const QStringList& escribibles);

// Whether `ruta` is `carpeta` or lies below it (both clean absolute paths).
bool dentroDe(const QString& ruta, const QString& carpeta);

} // namespace Explorador::Encierro
