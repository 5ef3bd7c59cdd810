#pragma once

#include <QString>

namespace Pruebas {

// The zoom and pen cursors as PNG files in an existing folder: "acercar", "alejar",
// "pluma", "plumamas", "plumamenos". An image that cannot be made or written is skipped.
void escribirCursores(const QString& carpeta);

} // namespace Pruebas
