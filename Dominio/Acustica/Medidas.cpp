/*
 * Derives plan and surface measures from a room's outline and faces. The outline is a closed
 * polygon whose last vertex joins the first, and muros ties its edges to wall faces by order
 * alone, so reordering faces or vertices changes wall lengths and areas. Gross area builds on that
 * pairing, and net area and total surface build on gross area.
 */
#include "Dominio/Acustica/Medidas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Acustica {

double areaEnPlanta(const std::vector<Punto>& v)
{
    const size_t n = v.size();
    if (n < 3)
        return 0;
    // Shoelace sum, twice the signed area; the absolute value makes the winding direction
    // irrelevant. A 4 × 3 rectangle sums to 24 and gives 12.
    double suma = 0;
    for (size_t i = 0; i < n; ++i) {
        const Punto& a = v[i];
        const Punto& b = v[(i + 1) % n];
        suma += a.x * b.y - b.x * a.y;
    }
    return std::abs(suma) / 2;
}

double volumen(const Recinto& recinto)
{
    return areaEnPlanta(recinto.vertices) * recinto.alto;
}

std::vector<Muro> muros(const Recinto& recinto)
{
    std::vector<Muro> resultado;
    const size_t n = recinto.vertices.size();
    if (n < 2)
        return resultado;
    size_t k = 0;
    // `k` advances on wall faces only, so floor and ceiling may stand anywhere in the list. Wall
    // faces beyond the last edge are dropped.
    for (const Cara& cara : recinto.caras) {
        if (cara.tipo != Cara::Tipo::muro)
            continue;
        if (k >= n)
            break;
        resultado.push_back({cara, recinto.vertices[k], recinto.vertices[(k + 1) % n]});
        ++k;
    }
    return resultado;
}

double largoDe(const Muro& muro)
{
    return std::hypot(muro.hasta.x - muro.desde.x, muro.hasta.y - muro.desde.y);
}

double areaBruta(const Cara& cara, const Recinto& en)
{
    if (cara.tipo != Cara::Tipo::muro)
        return areaEnPlanta(en.vertices);
    for (const Muro& muro : muros(en))
        if (muro.cara.id == cara.id)
            return largoDe(muro) * en.alto;
    // A wall face that got no edge has no area.
    return 0;
}

double areaNeta(const Cara& cara, const Recinto& en)
{
    double huecos = 0;
    for (const Abertura& abertura : en.aberturas)
        if (abertura.cara == cara.id)
            huecos += abertura.ancho * abertura.alto;
    return std::max(areaBruta(cara, en) - huecos, 0.0);
}

double superficieTotal(const Recinto& recinto)
{
    double total = 0;
    for (const Cara& cara : recinto.caras)
        total += areaBruta(cara, recinto);
    return total;
}

bool adentro(const Punto& p, const std::vector<Punto>& poligono)
{
    const size_t n = poligono.size();
    bool dentro = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Punto& a = poligono[i];
        const Punto& b = poligono[j];
        // Each edge crossed to the right of the point flips the result. The first test makes the
        // two heights differ, so the division is never by zero, and counts a vertex shared by a
        // rising pair of edges once.
        if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            dentro = !dentro;
    }
    return dentro;
}

double distanciaASegmento(const Punto& p, const Punto& a, const Punto& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double largo2 = dx * dx + dy * dy;
    // Ends that coincide leave no direction to project on, so the distance is to the point itself.
    if (!(largo2 > 0))
        return std::hypot(p.x - a.x, p.y - a.y);
    // Position of the projection along the segment, held to 0..1 so that beyond an end the
    // distance is to that end.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / largo2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanciaAMuros(const Punto& p, const Recinto& en)
{
    const auto& v = en.vertices;
    const size_t n = v.size();
    double menor = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i)
        menor = std::min(menor, distanciaASegmento(p, v[i], v[(i + 1) % n]));
    return menor;
}

} // namespace Acustica
