/*
 * Rules for wall pieces, panels and diffusers, on one face: overlap, exposed edges and finding a
 * free place. Heights go through alturaDeBase, so a piece without an elevation is treated alike
 * throughout. acomodar tests places with seEnciman, and vecinas limits the comparison to other
 * wall pieces on the same face. Positions and sizes are in metres, thickness in millimetres.
 */
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Geometria/Rejilla.h"

#include <algorithm>
#include <cmath>

namespace Acustica {

namespace {
// Tolerance for overlaps and limits, so that pieces exactly at the required gap or flush with a
// wall's end are accepted.
constexpr double holgura = 0.001;
constexpr double contacto = 0.01;

bool esDeMuro(const Pieza& pieza)
{
    return pieza.tipo == Pieza::Tipo::panel || pieza.tipo == Pieza::Tipo::difusor;
}

std::vector<Pieza> vecinas(const Pieza& pieza, const std::vector<Pieza>& entre)
{
    std::vector<Pieza> resultado;
    for (const Pieza& otra : entre)
        if (otra.id != pieza.id && otra.cara == pieza.cara && esDeMuro(otra))
            resultado.push_back(otra);
    return resultado;
}

using Geometria::alCentimetro;
} // namespace

double alturaDeBase(const Pieza& pieza)
{
    if (pieza.elevacion)
        return *pieza.elevacion;
    // Centres the piece 1.2 m above the floor: one 0.6 m high starts at 0.9 m, and one higher than
    // 2.4 m stands on the floor.
    return std::max(1.2 - pieza.alto / 2, 0.0);
}

bool seEnciman(const Pieza& a, const Pieza& b, double hueco)
{
    if (a.cara != b.cara || !esDeMuro(a) || !esDeMuro(b))
        return false;
    const double za = alturaDeBase(a), zb = alturaDeBase(b);
    // Two rectangles clash only if they overlap both along the wall and in height, each widened by
    // the gap.
    return a.posicion < b.posicion + b.ancho + hueco - holgura && b.posicion < a.posicion + a.ancho + hueco - holgura
           && za < zb + b.alto + hueco - holgura && zb < za + a.alto + hueco - holgura;
}

double cantosExpuestos(const Pieza& p, const std::vector<Pieza>& entre, double altoDelMuro)
{
    if (p.tipo != Pieza::Tipo::panel)
        return 0;
    const double zp = alturaDeBase(p);
    bool izquierdo = false, derecho = false, abajo = false, arriba = false;
    for (const Pieza& v : vecinas(p, entre)) {
        const double zv = alturaDeBase(v);
        // An edge counts as covered only by a neighbour that shares some height, or some length
        // for top and bottom. Even a partial overlap covers the whole edge.
        const bool enAltura = zp < zv + v.alto - holgura && zv < zp + p.alto - holgura;
        const bool aLoLargo = v.posicion < p.posicion + p.ancho - holgura && p.posicion < v.posicion + v.ancho - holgura;
        if (enAltura && std::abs(v.posicion + v.ancho - p.posicion) < contacto)
            izquierdo = true;
        if (enAltura && std::abs(p.posicion + p.ancho - v.posicion) < contacto)
            derecho = true;
        if (aLoLargo && std::abs(zv + v.alto - zp) < contacto)
            abajo = true;
        if (aLoLargo && std::abs(zp + p.alto - zv) < contacto)
            arriba = true;
    }
    double largo = 0;
    if (!izquierdo)
        largo += p.alto;
    if (!derecho)
        largo += p.alto;
    // An edge against the floor, or against the top of the wall below, is not exposed either.
    if (!abajo && zp > contacto)
        largo += p.ancho;
    if (!arriba && zp + p.alto < altoDelMuro - contacto)
        largo += p.ancho;
    // A free 0.6 × 1.2 m panel, 50 mm thick, exposes 3.6 m of edge, which gives 0.18 m².
    return double(p.espesorMM) / 1000.0 * largo;
}

std::optional<Pieza> acomodar(const Pieza& p, const std::vector<Pieza>& entre, double altoDelMuro,
                              double largoDelMuro, double hueco)
{
    if (!esDeMuro(p))
        return p;
    const auto otras = vecinas(p, entre);
    const auto cabe = [&](const Pieza& q) {
        if (q.elevacion && *q.elevacion < -holgura)
            return false;
        if (alturaDeBase(q) + q.alto > altoDelMuro + holgura)
            return false;
        if (q.posicion < -holgura || q.posicion + q.ancho > largoDelMuro + holgura)
            return false;
        return std::none_of(otras.begin(), otras.end(), [&](const Pieza& v) { return seEnciman(q, v, hueco); });
    };
    if (cabe(p))
        return p;

    // Candidates are the present place and those just above, below, right and left of each
    // neighbour at the required gap. Heights and positions are combined freely.
    const double base = alturaDeBase(p);
    std::vector<double> alturas{base};
    std::vector<double> posiciones{p.posicion};
    for (const Pieza& v : otras) {
        alturas.push_back(alturaDeBase(v) + v.alto + hueco);
        alturas.push_back(alturaDeBase(v) - hueco - p.alto);
        posiciones.push_back(v.posicion + v.ancho + hueco);
        posiciones.push_back(v.posicion - hueco - p.ancho);
    }

    std::optional<Pieza> mejor;
    double menorCosto = 0;
    for (double y : alturas) {
        for (double x : posiciones) {
            Pieza q = p;
            // An unchanged height leaves the elevation as it was, unset included.
            if (y != base)
                q.elevacion = alCentimetro(y);
            if (x != p.posicion)
                q.posicion = alCentimetro(x);
            // Tested after alCentimetro, so the place that is checked is the one returned.
            if (!cabe(q))
                continue;
            const double dy = alturaDeBase(q) - base;
            const double dx = std::abs(q.posicion - p.posicion);
            // Upward moves cost their distance, downward ones 0.3 more and sideways ones 1 more:
            // 0.7 m up costs 0.7, 0.5 m down 0.8 and 0.2 m sideways 1.2. On a tie the earlier
            // candidate stays.
            const double costo = (dy >= 0 ? dy : 0.3 - dy) + (dx > holgura ? dx + 1 : 0);
            if (!mejor || costo < menorCosto) {
                mejor = q;
                menorCosto = costo;
            }
        }
    }
    // Empty when no candidate fits, so the caller must handle a piece without a place.
    return mejor;
}

} // namespace Acustica
