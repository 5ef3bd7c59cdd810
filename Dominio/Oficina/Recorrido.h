#pragma once
// Placing the speech source and the path of an open-plan office on the plan, and the
// pure half of measuring a path point. The keys of `medidos` are path indices measured
// from the current source: moving the source empties them; removing a point drops its own
// measurement and renumbers the later ones with their points.

#include "Dominio/Proyecto/MedicionDeOficina.h"

#include <QString>

#include <optional>
#include <vector>

namespace Oficina {

// The source moves to `p`; the path and the noise stay, the measured points go.
void ponerFuente(std::optional<MedicionDeOficina>& oficina, const Punto& p);
// Appends `p` to the path once there is a source; until then `p` becomes the source.
void agregarPunto(std::optional<MedicionDeOficina>& oficina, const Punto& p);
// Removes path point `i` and its measurement (later points and measurements move down);
// an index off the path removes nothing.
// The record is created when missing either way.
void quitarPunto(std::optional<MedicionDeOficina>& oficina, qint64 i);

// The source and the point a measurement of path index `i` is made from; none without a
// source or with an index off the path.
struct Tramo {
    Punto fuente;
    Punto punto;
    double distancia = 0;  // m
    bool operator==(const Tramo&) const = default;
};
std::optional<Tramo> tramo(const std::optional<MedicionDeOficina>& oficina, qint64 i);

// Signal-to-noise ratio per STI band: speech minus noise per band when the noise has one
// level per band, else seven equal values from the A-weighted levels, else none (empty).
// A band without speech level has a ratio that is not a number.
std::vector<double> relacionSenalRuido(const std::vector<std::optional<double>>& habla,
                                       const std::optional<std::vector<double>>& ruidoOctavas,
                                       const std::optional<double>& ruidoA);

// Stores the result of path point `i` when the record still has the source and the point it
// was measured from; false (nothing written) otherwise.
bool guardarPunto(std::optional<MedicionDeOficina>& oficina, qint64 i, const Tramo& medido,
                  const PuntoDeOficina& punto);
// Stores the office's background noise, creating the record when missing.
void guardarRuido(std::optional<MedicionDeOficina>& oficina, const std::vector<double>& octavas, double ruidoA);

// History titles of the two office steps.
QString textoDelPunto(qint64 i, double distancia, double sti);
QString textoDelRuido(double ruidoA);

} // namespace Oficina
