#pragma once
// The icons' pieces as drawable paths in their 24 × 24 box, parsed once per process: a
// paint only fills and strokes them.

#include "SistemaDeDiseno/Icono.h"

#include <QPainterPath>

#include <vector>

struct PiezaDeIcono {
    QPainterPath ruta;  // its fill rule already the piece's
    TrazoDeIcono trazo;
};

const std::vector<PiezaDeIcono>& piezasDe(Icono icono);
