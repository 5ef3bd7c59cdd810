/*
 * Works out how much of a material a group of pieces takes.
 */
#include "Dominio/Catalogo/Material.h"

#include "Dominio/Proyecto/Pieza.h"

#include <cmath>

double Material::cantidad(const std::vector<Pieza>& piezas) const
{
    if (unidad != UnidadDePrecio::m2)
        return static_cast<double>(piezas.size());
    double area = 0;
    for (const auto& p : piezas)
        area += p.ancho * p.alto;
    // An area of 1.237 is returned as 1.24.
    return std::round(area * 100.0) / 100.0;
}
