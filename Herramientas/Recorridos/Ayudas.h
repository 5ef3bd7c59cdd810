#pragma once
// What every walkthrough uses: creating a project as the start window does, saving and
// reading it back, comparing two projects, the centre of a room, and numbers as details.

#include "Dominio/Pasos/Plantilla.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Herramientas/Recorridos/Corrida.h"

#include <QString>

#include <optional>

class EstudioFacade;
class QWidget;

namespace Recorridos {

// Creates a project through a start-window model of its own, as a user would: new, job,
// use, name, then the template. Records exactly four checks prefixed with the label.
// The folder of the new package, or none when nothing was created.
std::optional<QString> nacer(Corrida& corrida, const QString& etiqueta, Trabajo trabajo,
                             std::optional<UsoDelCuarto> uso = std::nullopt,
                             std::optional<Plantilla> plantilla = std::nullopt);

// Opens a new package in the study model as a user does. One that does not open is
// recorded as the failed check "<etiqueta>: abrir", with the reason. Whether it opened.
bool abrirEnElEstudio(Corrida& corrida, EstudioFacade& estudio, const QString& paquete, const QString& etiqueta);

// Marks the active project changed, saves it, reads the package's document back and
// checks that it reads identical to the project in memory.
void reabrir(Corrida& corrida, EstudioFacade& estudio, const QString& paquete, const QString& etiqueta);

// The first difference between a project read back (first) and the one in memory, as a
// path such as ".recintos[0].caras[2].material" and the two values; none when equal.
std::optional<QString> diferencia(const Proyecto& leido, const Proyecto& enMemoria);

// A sweep set made by the simulator, added to the active project as a finished
// measurement: its responses are in the model's cache as a measured take's file would be
// and the project is marked changed. None without an active project.
std::optional<Barrido> medirSimulado(EstudioFacade& estudio);

// The mean of a room's vertices (not the area centroid); none without vertices.
std::optional<Punto> centro(const Recinto& recinto);

// A number as a detail: the shortest text that reads back to the same double.
QString cifra(double valor);

// Presses the button named `nombre` under `raiz` as a click would; false, touching nothing,
// when there is no such button or it is disabled.
bool pulsar(QWidget* raiz, const QString& nombre);

// The job's title as the start window shows it.
QString tituloDelTrabajo(Trabajo trabajo);

} // namespace Recorridos
