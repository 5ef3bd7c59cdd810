#pragma once
// Before a project is written, the texts of its document are measured against the caps the
// reader gives them, so that nothing is written that would no longer open.

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace Archivo {

// The longest text of a document our writer wrote that goes past the cap the reader would
// give it, with that cap; absent when every text is within its cap. It walks the bytes
// once rather than parsing them: a save runs on the window's thread, and parsing costs some
// 50 ms per MB. Lengths are counted as the reader counts them, in UTF-16 units.
// `yaVistos` are the places, in order, of objects (from "{" to "}") known to pass: they
// are stepped over.
std::optional<std::pair<qsizetype, qsizetype>> textoDeMasEnElTexto(
    const QByteArray& texto, const std::vector<std::pair<qsizetype, qsizetype>>& yaVistos = {});

} // namespace Archivo
