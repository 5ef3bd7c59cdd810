#pragma once
// What a graph says while its data is still being worked out on a worker, instead of an
// empty state that would claim there is nothing to show.

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

inline QString textoCalculando()
{
    return Idioma::traducir(QStringLiteral("Calculando…"));
}

inline void pintarCalculando(QPainter& p, QPointF centro)
{
    TextoDeGrafica::dibujar(p, textoCalculando(), centro, TextoDeGrafica::fuente(12), Fichas::texto3());
}
