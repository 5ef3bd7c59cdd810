#pragma once
// Small projects for the step, status and position tests.

#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QMetaType>

#include <functional>

Q_DECLARE_METATYPE(Proyecto)

namespace Fabrica {

// A drawn 5.4 × 4.1 × 2.7 room-conditioning project with A and B placed.
Proyecto acondicionamiento();
// `acondicionamiento()` with `cuantas` plan positions.
Proyecto conPosiciones(int cuantas, bool aceptado);
// A project of the job from the factory template `plantilla`, prepared for the job.
Proyecto de(Trabajo trabajo, const QString& plantilla = QStringLiteral("aula"));
Barrido barrido(int tomas, bool vigente);
Hallazgo hallazgo(Hallazgo::Tipo tipo, double magnitud);
Version version(const QString& nombre, int piezas);
NivelMedido nivel(qint64 posicion, double dB = 60);
// A quotation, marked as sent or still a draft.
Cotizacion cotizacion(bool enviada);
// `p` changed by `cambio`: keeps the data tables readable.
Proyecto con(Proyecto p, const std::function<void(Proyecto&)>& cambio);

} // namespace Fabrica
