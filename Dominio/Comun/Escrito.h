#pragma once
// Small text rules shared by the readers of what a user types.

#include <QString>

namespace Escrito {

// Spaces of every kind and tabs at both ends; line breaks stay.
QString recortar(const QString& texto);

} // namespace Escrito
