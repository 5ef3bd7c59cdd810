#pragma once
// What a walk over a package's folder (the backup copy, the export archive) takes: regular
// files no larger than any a project holds. A link is kept as a link by the caller, never
// followed; a pipe, a device or a socket is refused, never opened.

#include <QString>

#include <sys/types.h>

namespace Archivo {

// Why an entry of the given type (`st_mode`) and size is not taken; empty when it is a
// regular file within Archivo::bytesMaximosDeUnArchivo. Folders and links are the
// caller's to handle before.
QString motivoParaNoCopiar(mode_t modo, qint64 bytes);

// A refusal as the walks tell it: the entry's path, then why ("«…/audio/p1.caf»: no es…").
QString motivoSobre(const QString& ruta, const QString& motivo);

} // namespace Archivo
