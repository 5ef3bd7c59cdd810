#pragma once
// Text from a project, the settings, a file or the user placed inside a text that is
// read as Markdown (notes, notices, dialog footers): its marker characters are escaped so
// that it shows exactly as written, never as emphasis or a list item.

#include <QString>

namespace Literal {

QString enMarcas(const QString& texto);

} // namespace Literal
