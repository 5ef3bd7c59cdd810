/*
 * Makes the current time by integer division of epoch milliseconds, so 1999 ms gives second 1, and
 * refuses invalid dates before formatting.
 */
#include "Dominio/Json/Fechas.h"

#include "Dominio/Json/LecturaJson.h"

namespace Json {

QDateTime ahora()
{
    const auto ms = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(ms / 1000, Qt::UTC);
}

QString textoDeFechaValida(const QDateTime& fecha)
{
    if (!fecha.isValid())
        throw ErrorDeEscritura{QStringLiteral("una fecha no es válida")};
    return textoDeFecha(fecha);
}

} // namespace Json
