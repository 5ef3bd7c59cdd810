#pragma once
// The one cap on what a person types into a project: a line of the document, as many
// UTF-16 units as the reader takes (caracteresDeUnaLinea). A typed text past it is refused
// where it is typed, by the name of its field; a text the program puts together around a
// typed one (a history line, a version's label, the name of a project written aside) is
// cut short with "…" instead, so that it never passes the cap either.

#include "Negocio/Archivo/Topes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Archivo {

// Why the text typed into the field `campo` (its Spanish caption) cannot be stored; none
// when it fits a line.
std::optional<QString> porQueNoCabe(const QString& campo, const QString& texto);

// `texto` within `tope` units: cut, with "…" at its end. A character written with two
// units is never split.
QString acortado(const QString& texto, qsizetype tope = caracteresDeUnaLinea);

// The Spanish format (Idioma::formato, texts only) filled with `partes`; where the whole
// would pass a line, the longest parts are cut short alike, each with "…".
QString enUnaLinea(const QString& formato, const QStringList& partes);

} // namespace Archivo
