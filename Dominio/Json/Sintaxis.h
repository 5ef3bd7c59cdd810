#pragma once
// Why a text is not JSON, in the user's words: the parser's own messages are English and
// name its internals.

#include <QByteArray>
#include <QJsonParseError>
#include <QString>
#include <QStringList>

#include <optional>

namespace Json {

// The reason for one parser error, a Spanish text passed through the translation; empty
// for NoError.
QString motivoDeSintaxis(QJsonParseError::ParseError error);

// The first key that an object of a valid JSON text holds twice, as decoded; absent when
// every object's keys differ. The parser keeps one of the two silently.
std::optional<QString> claveRepetida(const QByteArray& texto);

// The members of the top object of a valid JSON text that hold a key twice in some object
// within them, or whose own key is repeated, in the order first met.
QStringList miembrosConClavesRepetidas(const QByteArray& texto);

} // namespace Json
