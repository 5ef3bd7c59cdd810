#pragma once
// Why a text is not JSON, in the user's words: the parser's own messages are English and
// name its internals.

#include <QByteArray>
#include <QJsonParseError>
#include <QString>

#include <optional>

namespace Json {

// The reason for one parser error, a Spanish text passed through the translation; empty
// for NoError.
QString motivoDeSintaxis(QJsonParseError::ParseError error);

// The first key that an object of a valid JSON text holds twice, as decoded; absent when
// every object's keys differ. The parser keeps one of the two silently.
std::optional<QString> claveRepetida(const QByteArray& texto);

} // namespace Json
