#pragma once
// The self-tests: the room, measurement-engine, plan and analysis computations checked
// against known numbers, headless, when the process is started with "--pruebas".

#include "Dominio/Proyecto/Posicion.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Herramientas/Pruebas/Registro.h"
#include "Herramientas/Pruebas/Servicios.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Pruebas {

// What one group hands on to the next.
struct Contexto {
    std::optional<Proyecto> ejemplo;  // the sample project, once built
    std::optional<double> volumen;    // of its room, m³
    std::optional<double> tiempo;     // its predicted time at 500 Hz and 1 kHz, s
    std::vector<Posicion> posiciones; // proposed for its plan
    std::optional<QString> carpetaDeCursores;
};

// The groups, in the order of a run; each records every one of its checks.
void grupoRecinto(Registro& registro, const Servicios& servicios, Contexto& contexto);
void grupoMotor(Registro& registro, const Servicios& servicios);
void grupoPlan(Registro& registro, const Servicios& servicios, Contexto& contexto);
void grupoAnalisis(Registro& registro, const Servicios& servicios, const Contexto& contexto);

// The whole run: the four headings and groups, then the summary line. Returns the exit
// status: 0 when every check passed, else 1.
int correr(Registro& registro, const Servicios& servicios, std::optional<QString> carpetaDeCursores = {});

// The level change, dB, of the 1 kHz octave filter for a pure tone of frequency f.
double tonoEn(const Servicios& servicios, double f);

// Without "--pruebas" among the arguments, false at once. Otherwise runs the suite,
// printing to the standard output, and ends the process with its status.
bool siSePidieron(const QStringList& argumentos);

} // namespace Pruebas
