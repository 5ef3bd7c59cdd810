#pragma once
// Sample projects for the report tests: the application's own samples, and one of them
// measured and treated.

#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Ajustes/Datos.h"

#include <QString>

namespace Muestras {

// "Casa Reforma": a 5.4 × 4.1 × 2.7 m control room, two loudspeakers, a window and a door.
Proyecto casaReforma();
// The same room measured once (two takes), with a finding and a proposal of five pieces.
Proyecto casaReformaMedida();

// The four insulation samples, with their synthetic measurements.
Proyecto aereo();
Proyecto impacto();
Proyecto oficina();
Proyecto prediccion();

// Settings of a brand "Estudio Eco" signed by Ana Ruiz, on A4.
Ajustes::Datos ajustesDePrueba();

// pdftotext text with every run of blanks and line breaks made one space; form feeds stay.
QString plano(const QString& texto);

} // namespace Muestras
