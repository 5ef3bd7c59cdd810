#pragma once
// A translated noun set inside a sentence ("Material del %@", "rebote del %@"): the
// languages that write common nouns in lower case lower its first letters; German writes
// every noun with a capital and keeps it ("Regieraum"), lowering only an article that
// opens the phrase. Scripts without case are unchanged.

#include <QLocale>
#include <QString>

namespace Idioma {

// `traducido` as it reads mid-sentence in `idioma`.
QString enMedioDeFrase(const QString& traducido, const QLocale& idioma);

// The same in the interface's language.
QString enMedioDeFrase(const QString& traducido);

} // namespace Idioma
