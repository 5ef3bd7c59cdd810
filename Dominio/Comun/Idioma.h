#pragma once
// Interface translation: every text is written in Spanish and the Spanish text is its
// own key. A text without translation is returned unchanged and, when QUILVANO_FALTAN
// names a file, recorded there for the translators.

#include <QLocale>
#include <QString>

namespace Idioma {

// The locale of the chosen interface language; "es" when there is none.
QLocale locale();

QString traducir(const QString& texto);

} // namespace Idioma
