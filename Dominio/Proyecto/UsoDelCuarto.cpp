/*
 * Gives the Spanish display name of a room use. It is separate from the JSON text: salaDeControl
 * is stored as "salaDeControl" but shown as "Sala de control".
 */
#include "Dominio/Proyecto/UsoDelCuarto.h"

QString nombre(UsoDelCuarto uso)
{
    switch (uso) {
    case UsoDelCuarto::salaDeControl: return QStringLiteral("Sala de control");
    case UsoDelCuarto::grabacion: return QStringLiteral("Grabación");
    case UsoDelCuarto::cineEnCasa: return QStringLiteral("Cine en casa");
    case UsoDelCuarto::aula: return QStringLiteral("Aula");
    case UsoDelCuarto::restaurante: return QStringLiteral("Restaurante");
    case UsoDelCuarto::oficina: return QStringLiteral("Oficina");
    case UsoDelCuarto::culto: return QStringLiteral("Culto");
    case UsoDelCuarto::otro: return QStringLiteral("Otro");
    }
    // Reached only by a value outside the enumeration, which gets a null string.
    return {};
}
