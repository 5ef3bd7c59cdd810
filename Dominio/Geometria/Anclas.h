#pragma once
// Resolving the anchors of a dimension line to plan points and naming what they are
// attached to; and keeping corner anchors on their corners when corners come and go.

#include "Dominio/Geometria/Cota.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <optional>
#include <vector>

namespace Geometria {

// The anchor's plan point; absent when what it follows is gone.
std::optional<Punto> punto(const Cota::Ancla& ancla, const Recinto& en);
// "esquina", "ventana", "bocina Izq", "escucha"…; absent for a free point or a lost opening.
std::optional<QString> nombre(const Cota::Ancla& ancla, const Recinto& en);
// Every anchor that resolves, in order.
std::vector<Punto> resueltos(const Cota& cota, const Recinto& en);
// The names joined by " → ", "punto" standing for unnamed anchors; absent when none has a name.
std::optional<QString> pegadaA(const Cota& cota, const Recinto& en);

// The lengths between consecutive resolved points; empty with fewer than two.
std::vector<double> tramos(const Cota& cota, const Recinto& en);
// The sum of the spans.
double largo(const Cota& cota, const Recinto& en);

struct OpcionesDeAncla {
    bool imanDeCotas = true;   // snap to corners, opening ends, loudspeakers, listening point
    bool imanARejilla = true;  // otherwise a free point on the 0.1 m grid
};
// The anchor a click at `p` takes: the nearest object strictly within `radio` (corners,
// then opening ends, loudspeakers and the listening point win ties in that order), else a
// free point.
Cota::Ancla anclaCerca(const Recinto& en, const Punto& p, double radio, const OpcionesDeAncla& opciones);

// After a vertex was inserted at index `indice`, corners at or beyond it shift by one.
std::vector<Cota> trasInsertarVertice(std::vector<Cota> cotas, qint64 indice);
// After vertex `indice` (which stood at `donde`) was removed: its anchors become free
// points there, and later corners shift back by one.
std::vector<Cota> trasQuitarVertice(std::vector<Cota> cotas, qint64 indice, const Punto& donde);

} // namespace Geometria
