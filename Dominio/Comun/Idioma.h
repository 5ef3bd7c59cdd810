#pragma once
// Interface translation: every text is written in Spanish and the Spanish text is its
// own key. A text without translation is returned unchanged and, when QUILVANO_FALTAN
// names a file, recorded there for the translators (one a line, a line break inside a
// text written as "\n").
//
// Texts are also made off the main thread (reports, analysis notes), so the table and
// the set of missing texts are guarded by a lock.

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Idioma {

// The locale of the first language the user prefers among those the application
// ships; "es" when there is none.
QLocale locale();

// The languages the application ships a table for, "es" (the source language) first.
QStringList localizaciones();

// The user's choice of interface language ("quilvano.idioma" in the preferences, written
// by the settings window and taking effect at the next start), then the system's list.
QStringList preferidas();

// The first preferred language that is shipped, as a locale; "es" when none is.
QLocale elegir(const QStringList& preferidas, const QStringList& enviadas);

// The translation of a Spanish text, or the text unchanged. A miss is recorded.
QString traducir(const QString& texto);

// The table's entry for a key; absent on a miss (an entry equal to its key is a hit).
std::optional<QString> buscar(const QString& clave);

// A localised format: the Spanish format (placeholders %lld for integers and %@ for
// texts, or their positional forms %1$lld, %2$@) is translated whole and then filled.
QString formato(const QString& formatoEspanol, const QVariantList& valores);

// A count in words: the format for one when `n` is 1, else the one for many; both take
// the count as their %lld.
QString contar(qint64 n, const QString& paraUno, const QString& paraVarios);

// Marks a text put together from a translated format, and returns it. While misses are
// noted, translating it again (a label translates what it is given) is no miss.
QString hecho(const QString& texto);

// Fills the placeholders of an already translated format.
QString rellenar(const QString& formato, const QVariantList& valores);

// Replaces the string table as a whole (the key is the Spanish text). Loading the
// application's tables is done once at start; tests install their own. A table put this
// way counts as Spanish for `enUso`.
void ponerTabla(QHash<QString, QString> tabla);

// The shipped language whose table is in use ("es", "en", "de", "pt-BR"…): how numbers are
// written in the messages that show one depends on it.
QString enUso();

// Puts the shipped table of a language in use, with the language itself.
void ponerIdioma(const QString& codigo);

// Loads Qt's own texts (the buttons of alerts, the file pickers) in `idioma` in place of
// those loaded before, so the platform's dialogs speak the interface language. English
// needs no table. False when Qt's translations hold none for the language.
bool cargarTextosDeQt(const QLocale& idioma);

// Reads a table from a JSON object file { "español": "traducción", … }; empty on failure.
QHash<QString, QString> leerTabla(const QString& ruta);

} // namespace Idioma
