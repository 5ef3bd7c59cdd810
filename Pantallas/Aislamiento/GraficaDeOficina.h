#pragma once
// The open-plan office chart: the STI of every measured point of the path against its
// distance from the talker, with the regression line, the 0.50 and 0.20 thresholds and
// the distraction and privacy distances. Stateless.

#include "Dominio/Proyecto/PuntoDeOficina.h"
#include "Pantallas/Graficas/LecturaDeGrafica.h"

#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;
struct Proyecto;

namespace GraficaDeOficina {

// The measured points by distance, nearest first.
std::vector<PuntoDeOficina> puntos(const Proyecto& proyecto);
// The far end of the distance axis: at least 16 m.
double distanciaMaxima(const std::vector<PuntoDeOficina>& puntos);
// "excelente", "bueno", "regular", "pobre" or "malo".
QString palabra(double sti);

void dibujar(QPainter& p, QSizeF tamano, const Proyecto& proyecto);
std::optional<LecturaDeGrafica> lectura(QPointF punto, QSizeF tamano, const Proyecto& proyecto);

} // namespace GraficaDeOficina
