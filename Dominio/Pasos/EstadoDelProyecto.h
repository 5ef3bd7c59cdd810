#pragma once
// How far a project's job has come, in the order of a job's progress. Derived from the
// project on demand (Proyectos::estado) and never stored.

#include <QString>

enum class EstadoDelProyecto {
    encargo, recintoDibujado, planListo, medido, diagnosticado, propuesta, cotizado, instalado, verificado
};

// Fixed Spanish display name ("Encargo", "Recinto dibujado", …).
QString nombre(EstadoDelProyecto estado);
