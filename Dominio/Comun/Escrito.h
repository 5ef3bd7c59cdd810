#pragma once
// Small text rules shared by the readers of what a user types.

#include <QString>

namespace Escrito {

// Spaces of every kind and tabs at both ends; line breaks stay.
QString recortar(const QString& texto);

// At most `maximo` characters of `texto` (at least 2), the last of them "…" when it was
// cut; never half of a character written with two units. A notice quotes what came from
// a file this way, whatever its length.
QString acortar(QStringView texto, qsizetype maximo);

} // namespace Escrito
