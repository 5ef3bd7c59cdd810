#pragma once
// Dates of stored records: made in whole UTC seconds so that what is written reads back
// equal, and never written when invalid (an empty date would make the document unreadable).

#include <QDateTime>
#include <QString>

namespace Json {

// The current moment in UTC, without the fraction of a second the file cannot keep.
QDateTime ahora();

// As textoDeFecha, but an invalid date throws ErrorDeEscritura.
QString textoDeFechaValida(const QDateTime& fecha);

} // namespace Json
