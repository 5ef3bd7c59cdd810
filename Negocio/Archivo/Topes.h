#pragma once
// What the project reader accepts. Opening costs time in proportion to the document, and
// every screen lists and lays out what it holds: each cap is what the window opens and
// draws within about a second, well beyond what any job writes.

#include "Nucleo/Medicion/AudioDeToma.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <optional>

struct Recinto;

namespace Archivo {

// The document's size, refused unread above it. Reading takes some 50 ms per MB on the
// main thread, most of it in the room snapshots of the history (about 3 kB per room edit
// of an ordinary room); the largest real jobs, a thousand takes and thousands of room
// edits, write under 10 MB.
inline constexpr qint64 megasMaximos = 16;
// A room snapshot in the history or the project's notes; every other text is a name or a
// line, which screens lay out on every view switch.
inline constexpr qsizetype caracteresMaximos = 1 << 20;
inline constexpr qsizetype caracteresDeUnaLinea = 4096;
// What the screens list and draw within a frame or two, far beyond what any job measures
// or finds.
inline constexpr qsizetype tomasMaximas = 5000;
inline constexpr qsizetype hallazgosMaximos = 1000;

// The largest file a package holds that some reader opens (a take's audio is the largest
// kind); anything larger came from elsewhere and is neither copied nor archived.
inline constexpr qint64 bytesMaximosDeUnArchivo = std::max(megasMaximos << 20, Medicion::bytesMaximosDeToma);

// Why the room, written into a project, would make the reader refuse it (a text longer
// than a project's line); none when it would be read back.
std::optional<QString> rehusado(const Recinto& recinto);

} // namespace Archivo
