#pragma once
// The icons' pieces as drawable paths in their 24 × 24 box, each icon parsed once per process
// on its first use: a paint only fills and strokes them.

#include "SistemaDeDiseno/Icono.h"

#include <QPainterPath>

#include <vector>

struct PiezaDeIcono {
    QPainterPath ruta;  // its fill rule already the piece's
    TrazoDeIcono trazo;
};

const std::vector<PiezaDeIcono>& piezasDe(Icono icono);
// Whether that icon's pieces have been read in this process.
bool piezasLeidas(Icono icono);
