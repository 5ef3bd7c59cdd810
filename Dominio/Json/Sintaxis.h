#pragma once
// Why a text is not JSON, in the user's words: the parser's own messages are English and
// name its internals.

#include <QJsonParseError>
#include <QString>

namespace Json {

// The reason for one parser error, a Spanish text passed through the translation; empty
// for NoError.
QString motivoDeSintaxis(QJsonParseError::ParseError error);

} // namespace Json
