#pragma once
// Shared set-up of the study-model tests: every file and preference they touch lives in
// one temporary folder.

#include "Dominio/Proyecto/Proyecto.h"

class EstudioFacade;

#include <QString>
#include <QTemporaryDir>

namespace Entorno {

// Points QUILVANO_CARPETA and the user's preferences into `carpeta`. Call first.
void preparar(const QTemporaryDir& carpeta);
// As `preparar`, for tests that measure through the test sound server: a finished take
// neither chimes nor notifies the desktop.
void prepararEnVivo(const QTemporaryDir& carpeta);
// As `prepararEnVivo`, with 2 s sweeps and no second attempt at a take without valid bands.
void prepararTomasCortas(const QTemporaryDir& carpeta);

// Writes the project into a new package under `carpeta` and returns the package path.
QString paquete(const QTemporaryDir& carpeta, const Proyecto& proyecto, const QString& nombre);

Proyecto proyecto(const QString& nombre, Trabajo trabajo = Trabajo::acondicionamiento);
// A project to measure through the test sound server: loudspeaker A and one plan position.
Proyecto conUnaBocina(const QString& nombre);
// The take failed because the test sound server cut the output short, which happens now
// and then on a busy machine: the take is worth trying again.
bool salidaInterrumpida(const EstudioFacade& e);
// No run is under way, nor a stopped one still winding down.
bool tomaTerminada(const EstudioFacade& e);

// A 1.2 × 0.6 m panel of "panel-100" on the north wall, 100 mm thick on a 50 mm gap.
Pieza panel(double posicion);

} // namespace Entorno
