/*
 * Maps each floor outline kind to its display name, with an empty string for a value outside the
 * enumeration.
 */
#include "Dominio/Proyecto/FormaDelRecinto.h"

QString nombre(FormaDelRecinto forma)
{
    switch (forma) {
    case FormaDelRecinto::rectangulo: return QStringLiteral("Rectángulo");
    case FormaDelRecinto::enL: return QStringLiteral("En L");
    case FormaDelRecinto::aMano: return QStringLiteral("A mano");
    }
    return {};
}
