#pragma once
// The export archive: the settings, the catalogue and the whole projects folder in one ZIP.

#include <QByteArray>
#include <QString>

#include <functional>

namespace Exportacion {

struct Documentos {
    QByteArray ajustes;
    QByteArray catalogo;
};

// Writes the archive beside `destino` and renames it over `destino` only once complete, so
// a failure leaves any earlier archive as it was. The projects folder is walked through
// folders held open; each file is read when the archive closes, from the very folder the
// walk found it in (opened anew from the projects folder down, never through a link) and
// only while it is the very file the walk found. A folder or a file swapped meanwhile, for
// a link or anything else, is refused by name; nothing from outside gets in. `antesDeLeer`,
// when given, runs between the walk and the reading. Returns the failure's reason,
// translated, naming the file it concerns; empty on success.
QString escribir(const QString& destino, const QString& proyectos, const Documentos& docs,
                 const std::function<void()>& antesDeLeer = {});

} // namespace Exportacion
