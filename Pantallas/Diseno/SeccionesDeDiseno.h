#pragma once
// The design view's sections of the properties panel and its footer: the coverage brake,
// the coverage per face, the proposals against the target, what the active proposal
// promises, the preview of the piece about to be dropped and the editor of the active
// proposal. Each reads the study model when built; every action is one model call.

#include "Dominio/Tratamiento/Freno.h"

#include <QString>

#include <vector>

class Anillo;
class EstudioFacade;
class QWidget;
struct Pieza;
struct Proyecto;

namespace SeccionesDeDiseno {

// The one section the design state calls for, and the footer (none: no footer).
QWidget* diseno(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* pie(EstudioFacade& modelo);

QWidget* lasVersiones(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* loQuePromete(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* frenoDeCobertura(const Proyecto& proyecto, const FrenoDeCobertura& freno);
QWidget* coberturaPorCara(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* soltando(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* propuesta(EstudioFacade& modelo, const Proyecto& proyecto);

// The words for how much of the surfaces a fraction is.
QString fraccion(double x);
// Octave bands a promise covers: those at or above the measured Schroeder frequency when
// the settings ask not to promise below it, else all eight.
int bandasPrometidas(const EstudioFacade& modelo);

// What the active proposal promises against today: both band counts over the same bands.
struct Promesa {
    double mediaHoy = 0;
    bool hoyConT30 = false;  // today's mean stands on a T30
    double mediaPrometida = 0;
    int antes = 0;
    int despues = 0;
    int de = 8;
};
Promesa promesa(const EstudioFacade& modelo, const Proyecto& proyecto);

// What the preview shows: today's prediction and the one with the piece dropped near the pointer.
struct AlSoltar {
    std::vector<double> antes;
    std::vector<double> despues;
};
AlSoltar alSoltar(const EstudioFacade& modelo);

// Frequency down to which a piece's whole depth works, in hertz (quarter wavelength).
double cuartoDeOnda(double espesorMM, double camaraMM);
// Lower edge of a piece above the floor: its own, else centred at 1.2 m.
double elevacionDe(const Pieza& pieza);

// Gauges side by side sharing the row, `margen` above and below.
QWidget* filaDeAnillos(const std::vector<Anillo*>& anillos, int margen);

// Materials of a proposal's pieces by name, most used first.
std::vector<std::pair<QString, int>> conteo(const std::vector<Pieza>& piezas);

} // namespace SeccionesDeDiseno
