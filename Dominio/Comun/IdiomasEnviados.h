#pragma once
// The interface languages the application ships a table for, as `Idioma` finds them.

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace Idioma {

// The shipped language that serves a locale: its exact tag ("pt-BR"), else its language
// ("de" for German as spoken in Austria), else a shipped regional form of that language
// ("pt-BR" for Portuguese as spoken in Portugal); none when the language is not shipped.
std::optional<QString> enviadoPara(const QLocale& candidata, const QStringList& enviadas);

// The table shipped for a language code of `localizaciones()`; empty for the source
// language and for one that is not shipped.
QHash<QString, QString> tablaEnviada(const QString& codigo);

} // namespace Idioma
