/*
 * Computes the figures shown for a proposal: coverage, material cost and bands in target. Floors
 * are left out of both the per-face list and the treatable area, and face areas are net ones from
 * Acustica::areaNeta. Each function works from its arguments alone and keeps no state.
 */
#include "Dominio/Tratamiento/Cobertura.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Comun/Bandas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Tratamiento {

double areaDe(const Pieza& pieza)
{
    return pieza.ancho * pieza.alto;
}

double areaTratable(const Recinto& recinto)
{
    double total = 0;
    for (const Cara& cara : recinto.caras)
        if (cara.tipo != Cara::Tipo::piso)
            total += Acustica::areaNeta(cara, recinto);
    return total;
}

Cobertura cobertura(const Recinto& recinto, const std::vector<Pieza>& piezas)
{
    Cobertura c;
    double total = 0;
    for (const Cara& cara : recinto.caras) {
        if (cara.tipo == Cara::Tipo::piso)
            continue;
        const double neta = Acustica::areaNeta(cara, recinto);
        double cubierta = 0;
        for (const Pieza& p : piezas)
            if (p.cara == cara.id)
                cubierta += areaDe(p);
        // Capped at 1 for overlapping or oversized pieces: 6 m² on a 5 m² face gives 1, not 1.2. A
        // face with no net area gets 0 instead of a division by zero.
        c.porCara.push_back({cara, neta > 0 ? std::min(cubierta / neta, 1.0) : 0.0});
        total += neta;
    }
    double absorbente = 0, difusora = 0;
    // Everything that is not a diffuser counts as absorbing, traps and clouds included. This sum
    // ignores the piece's face, so a piece that matches none of the faces above still adds its
    // area.
    for (const Pieza& p : piezas)
        (p.tipo == Pieza::Tipo::difusor ? difusora : absorbente) += areaDe(p);
    if (total > 0) {
        c.absorcion = absorbente / total;
        c.difusion = difusora / total;
    }
    // Stable, so equally covered faces keep the room's order.
    std::stable_sort(c.porCara.begin(), c.porCara.end(),
                     [](const CaraCubierta& a, const CaraCubierta& b) { return a.fraccion > b.fraccion; });
    return c;
}

bool coberturaCerca(const Cobertura& cobertura)
{
    return std::any_of(cobertura.porCara.begin(), cobertura.porCara.end(),
                       [](const CaraCubierta& c) { return c.fraccion >= 0.5; });
}

double costo(const std::vector<Pieza>& piezas, const Acustica::BuscarMaterial& catalogo)
{
    // Grouped by material so that the area is rounded once per material, not once per piece: two
    // pieces of 0.334 m² are charged as 0.67 m², where rounding each would give 0.66.
    std::map<QString, std::vector<Pieza>> porMaterial;
    for (const Pieza& p : piezas)
        porMaterial[p.material].push_back(p);
    double total = 0;
    for (const auto& [clave, grupo] : porMaterial) {
        const auto material = catalogo ? catalogo(clave) : std::nullopt;
        if (!material || !material->precio || !std::isfinite(*material->precio))
            continue;
        // The number of pieces is the quantity unless the material is priced by area.
        double cantidad = double(grupo.size());
        if (material->unidad == Material::UnidadDePrecio::m2) {
            double area = 0;
            for (const Pieza& p : grupo)
                area += areaDe(p);
            cantidad = std::round(area * 100) / 100;
        }
        total += cantidad * *material->precio;
    }
    return total;
}

int bandasDentro(const std::vector<double>& tiempos, const Objetivo& objetivo, double desdeHz)
{
    int dentro = 0;
    const size_t n = std::min(tiempos.size(), Bandas::centros.size());
    for (size_t i = 0; i < n; ++i) {
        // Only a lower limit applies here; no ISO range cuts off the high bands. A NaN time fails
        // the comparisons below and is not counted.
        if (Bandas::centros[i] < desdeHz)
            continue;
        const double t = tiempos[i];
        // Ends included, with a hair of slack for values typed to the same decimals.
        if (objetivo.t - objetivo.tolerancia - 1e-9 <= t && t <= objetivo.t + objetivo.tolerancia + 1e-9)
            ++dentro;
    }
    return dentro;
}

} // namespace Tratamiento
