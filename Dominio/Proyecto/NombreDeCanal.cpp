/*
 * Translates a loudspeaker letter into the Spanish name of its channel.
 */
#include "Dominio/Proyecto/NombreDeCanal.h"

QString nombreDeCanal(Bocina::Letra letra)
{
    switch (letra) {
    case Bocina::Letra::a: return QStringLiteral("Izquierda");
    case Bocina::Letra::b: return QStringLiteral("Derecha");
    case Bocina::Letra::c: return QStringLiteral("Centro");
    case Bocina::Letra::ei: return QStringLiteral("Envolvente izquierda");
    case Bocina::Letra::ed: return QStringLiteral("Envolvente derecha");
    case Bocina::Letra::ti: return QStringLiteral("Trasera izquierda");
    case Bocina::Letra::td: return QStringLiteral("Trasera derecha");
    case Bocina::Letra::sub: return QStringLiteral("Subwoofer");
    }
    // Reached only by a value outside the listed letters; a new letter needs its own case or its
    // name comes back empty.
    return {};
}
