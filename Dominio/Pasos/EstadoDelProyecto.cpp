/*
 * Gives each stage of a job its fixed Spanish label.
 */
#include "Dominio/Pasos/EstadoDelProyecto.h"

QString nombre(EstadoDelProyecto estado)
{
    switch (estado) {
    case EstadoDelProyecto::encargo: return QStringLiteral("Encargo");
    case EstadoDelProyecto::recintoDibujado: return QStringLiteral("Recinto dibujado");
    case EstadoDelProyecto::planListo: return QStringLiteral("Plan listo");
    case EstadoDelProyecto::medido: return QStringLiteral("Medido");
    case EstadoDelProyecto::diagnosticado: return QStringLiteral("Diagnosticado");
    case EstadoDelProyecto::propuesta: return QStringLiteral("Propuesta");
    case EstadoDelProyecto::cotizado: return QStringLiteral("Cotizado");
    case EstadoDelProyecto::instalado: return QStringLiteral("Instalado");
    case EstadoDelProyecto::verificado: return QStringLiteral("Verificado");
    }
    // Reached only by a value outside the enumerators, which gets a null string. A stage added to
    // the enum needs its own case above, or it shows blank.
    return {};
}
