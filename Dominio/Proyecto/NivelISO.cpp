/*
 * Gives each measurement grade its display name and the number of microphone positions to propose.
 */
#include "Dominio/Proyecto/NivelISO.h"

QString nombre(NivelISO nivel)
{
    switch (nivel) {
    case NivelISO::control: return QStringLiteral("Control");
    case NivelISO::ingenieria: return QStringLiteral("Ingeniería");
    case NivelISO::precision: return QStringLiteral("Precisión");
    }
    return {};
}

int posicionesPropuestas(NivelISO nivel)
{
    switch (nivel) {
    case NivelISO::control: return 1;
    case NivelISO::ingenieria: return 3;
    case NivelISO::precision: return 6;
    }
    // A value outside the enumeration gets one position, the same as the lowest grade.
    return 1;
}
