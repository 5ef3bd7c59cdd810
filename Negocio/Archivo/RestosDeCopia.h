#pragma once
// The backup folder after a crash: copies killed midway leave hidden folders there.

#include <QString>

#include <optional>

namespace Archivo {

// Deletes the hidden folders that copies killed midway left in the backup folder, for
// every package; an old backup such a copy put aside becomes the backup again when there
// is none. Run at start, before any copy of this run.
void limpiarRespaldo(const std::optional<QString>& carpetaDeCopia);

} // namespace Archivo
