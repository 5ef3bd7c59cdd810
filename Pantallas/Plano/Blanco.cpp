/*
 * Answers what lies under the pointer on the plan by measuring its distance to the room's points
 * and lines, without changing the model. `queHay` is the entry for hovering: it runs the `...Bajo`
 * tests from the most specific target to the widest and returns the first hit, so their order
 * decides who wins where targets overlap. Pointer positions arrive in screen points and go through
 * `Transformacion`: handles are measured on screen, while lines are measured in plan metres with a
 * reach divided by `escala`, which keeps it constant on screen at any zoom. Wall items reach the
 * plan through `tramo`, which turns an offset along a face into two points.
 */
#include "Pantallas/Plano/Blanco.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Geometria/Anclas.h"
#include "Dominio/Geometria/Edicion.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <cmath>
#include <limits>

namespace Blanco {

namespace {

// For screen points; the overload below measures plan points in metres, so the argument types
// decide the unit of the result.
double distancia(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double distancia(const Punto& a, const Punto& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool en(Herramienta h, std::initializer_list<Herramienta::Caso> lista)
{
    for (auto c : lista)
        if (h == c)
            return true;
    return false;
}

// Selecting one point of a dimension counts as selecting the dimension, since both cases carry its
// id.
bool cotaElegida(const EstudioFacade& modelo, const QUuid& id)
{
    const auto& s = modelo.seleccion();
    using C = EstudioFacade::Seleccion::Caso;
    return (s.caso == C::cota || s.caso == C::puntoDeCota) && s.id == id;
}

// The end handle of a span under the pointer, the start end first.
std::optional<std::pair<QUuid, bool>> puntaCerca(const QUuid& id, const std::optional<Extremos>& e, QPointF p,
                                                 const Transformacion& t)
{
    if (!e)
        return std::nullopt;
    // When the span is so short on screen that both ends are in reach, the start wins: with ends
    // 10 points apart, a pointer midway is 5 from each and gets `true`.
    if (distancia(t.enPantalla(e->first), p) < 9)
        return std::pair{id, true};
    if (distancia(t.enPantalla(e->second), p) < 9)
        return std::pair{id, false};
    return std::nullopt;
}

} // namespace

// The result points into the project held by the model, so use it at once and do not keep it
// across edits. The empty check must come before `recinto()`, which is asked for the active room
// only when there is one.
const Recinto* recinto(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    if (!p || p->recintos.empty())
        return nullptr;
    return &p->recinto();
}

std::optional<int> muroDeCara(const Recinto& recinto, const QString& cara)
{
    const auto muros = Acustica::muros(recinto);
    for (size_t i = 0; i < muros.size(); ++i)
        if (muros[i].cara.id == cara)
            return int(i);
    return std::nullopt;
}

// Walks `desde` along the wall's unit vector and then `ancho` further. On a wall from (0, 0) to
// (4, 0), `desde` 1 and `ancho` 0.9 give (1, 0) and (1.9, 0). Nothing is clamped to the wall: an
// item that does not fit runs past its end.
std::optional<Extremos> tramo(const Recinto& recinto, const QString& cara, double desde, double ancho)
{
    for (const auto& m : Acustica::muros(recinto)) {
        if (m.cara.id != cara)
            continue;
        const double largo = distancia(m.desde, m.hasta);
        // Written as a negation so that a NaN length is refused too, before the division below.
        if (!(largo > 0))
            return std::nullopt;
        const double ux = (m.hasta.x - m.desde.x) / largo, uy = (m.hasta.y - m.desde.y) / largo;
        const Punto a{m.desde.x + ux * desde, m.desde.y + uy * desde};
        const Punto b{a.x + ux * ancho, a.y + uy * ancho};
        return Extremos{a, b};
    }
    return std::nullopt;
}

std::optional<Extremos> extremos(const Abertura& abertura, const Recinto& recinto)
{
    return tramo(recinto, abertura.cara, abertura.aLaEsquina, abertura.ancho);
}

std::optional<Extremos> extremosDePieza(const Pieza& pieza, const Recinto& recinto)
{
    return tramo(recinto, pieza.cara, pieza.posicion, pieza.ancho);
}

// The layer switch comes first: with it off, not even a selected loudspeaker shows.
// `pintarRecinto` and `bocinaBajo` both ask here, so a loudspeaker that is not drawn cannot be hit
// either.
bool bocinasVisibles(const EstudioFacade& modelo)
{
    if (!modelo.capasVisibles().count(EstudioFacade::Capa::bocinas))
        return false;
    using C = EstudioFacade::Seleccion::Caso;
    const auto caso = modelo.seleccion().caso;
    const Vista v = modelo.vista();
    const Herramienta h = modelo.herramienta();
    return caso == C::bocina || (v == Vista::recinto && caso == C::resumen) || v == Vista::analisis
           || v == Vista::diseno || en(h, {Herramienta::bocina, Herramienta::escucha, Herramienta::cota})
           || (v == Vista::recinto && h == Herramienta::elegir);
}

// Returns the position's own `numero`, not its place in the list; whoever looks it up again must
// compare numbers.
std::optional<int> posicionBajo(const Proyecto& proyecto, QPointF p, const Transformacion& t)
{
    for (const auto& pos : proyecto.plan.posiciones)
        if (distancia(t.enPantalla(QPointF(pos.x, pos.y)), p) < 18)
            return int(pos.numero);
    return std::nullopt;
}

std::optional<std::pair<QUuid, bool>> puntaDePiezaBajo(const EstudioFacade& modelo, QPointF p,
                                                       const Transformacion& t)
{
    const auto& elegida = modelo.piezaElegida();
    const Recinto* r = recinto(modelo);
    if (!elegida || !r)
        return std::nullopt;
    const auto version = modelo.versionActiva();
    if (!version)
        return std::nullopt;
    for (const auto& pieza : version->piezas) {
        if (pieza.id != *elegida)
            continue;
        // Only panels and diffusers have end handles; any other chosen piece ends the search, as
        // no second piece can carry the chosen id.
        if (pieza.tipo != Pieza::Tipo::panel && pieza.tipo != Pieza::Tipo::difusor)
            return std::nullopt;
        return puntaCerca(pieza.id, extremosDePieza(pieza, *r), p, t);
    }
    return std::nullopt;
}

// Takes the point already in plan metres. The first piece in the version's order wins where two
// overlap, and the caller gets a copy of it.
std::optional<Pieza> piezaBajo(const EstudioFacade& modelo, const Punto& q, const Transformacion& t)
{
    const Recinto* r = recinto(modelo);
    if (!r)
        return std::nullopt;
    const auto version = modelo.versionActiva();
    if (!version)
        return std::nullopt;
    for (const auto& pieza : version->piezas) {
        // A piece with a centre stands free on the floor and is hit anywhere inside its box; the
        // others hang on a wall and are hit near their span.
        if (pieza.centro) {
            if (std::abs(q.x - pieza.centro->x) < pieza.ancho * 0.5
                && std::abs(q.y - pieza.centro->y) < pieza.alto * 0.5)
                return pieza;
            continue;
        }
        const auto e = extremosDePieza(pieza, *r);
        // The reach is 14 screen points turned into metres: at 50 points per metre it is 0.28 m.
        if (e && Acustica::distanciaASegmento(q, e->first, e->second) < 14 / t.escala)
            return pieza;
    }
    return std::nullopt;
}

std::optional<std::pair<QUuid, int>> puntoDeCotaBajo(const EstudioFacade& modelo, QPointF p,
                                                     const Recinto& recinto, const Transformacion& t)
{
    if (!modelo.capasVisibles().count(EstudioFacade::Capa::cotas))
        return std::nullopt;
    for (const auto& cota : recinto.cotas)
        for (size_t k = 0; k < cota.puntos.size(); ++k) {
            // An anchor may not resolve to a place in the room; it is skipped, but `k` still
            // counts it, so the index returned fits `cota.puntos`.
            const auto punto = Geometria::punto(cota.puntos[k], recinto);
            if (punto && distancia(t.enPantalla(*punto), p) < 8)
                return std::pair{cota.id, int(k)};
        }
    return std::nullopt;
}

std::optional<std::pair<QUuid, int>> puntoDeCotaAgarrable(const EstudioFacade& modelo, QPointF p,
                                                          const Transformacion& t)
{
    const Recinto* r = recinto(modelo);
    const Herramienta h = modelo.herramienta();
    if (modelo.vista() != Vista::recinto || !en(h, {Herramienta::cota, Herramienta::elegir})
        || modelo.cotaEnCurso() || !r)
        return std::nullopt;
    const auto candidato = puntoDeCotaBajo(modelo, p, *r, t);
    // With the dimension tool, or when its dimension is already selected, the point is taken at
    // once. Otherwise it gives way to a corner or loudspeaker at the same spot, which could not be
    // picked if a dimension anchored there came first.
    if (!candidato || h == Herramienta::cota || cotaElegida(modelo, candidato->first))
        return candidato;
    if (verticeBajo(p, *r, t) || bocinaBajo(modelo, p, t))
        return std::nullopt;
    return candidato;
}

std::optional<Cota> cotaBajo(const EstudioFacade& modelo, QPointF p, const Recinto& recinto,
                             const Transformacion& t)
{
    if (!modelo.capasVisibles().count(EstudioFacade::Capa::cotas))
        return std::nullopt;
    const Punto q = t.enPlano(p);
    for (const auto& cota : recinto.cotas) {
        const auto puntos = Geometria::resueltos(cota, recinto);
        // Written as `k + 1 < size` because `size - 1` would wrap round to a huge number for an
        // empty list; with no point or a single one there is no segment to hit.
        for (size_t k = 0; k + 1 < puntos.size(); ++k)
            if (Acustica::distanciaASegmento(q, puntos[k], puntos[k + 1]) < 6 / t.escala)
                return cota;
    }
    return std::nullopt;
}

// The outer optional says whether something was hit and the inner one what: a letter, or empty for
// the listening point. Loudspeakers are tested first, so one standing on the listening point hides
// it.
std::optional<std::optional<Bocina::Letra>> bocinaBajo(const EstudioFacade& modelo, QPointF p,
                                                       const Transformacion& t)
{
    const Recinto* r = recinto(modelo);
    if (modelo.vista() != Vista::recinto
        || !en(modelo.herramienta(), {Herramienta::elegir, Herramienta::bocina, Herramienta::escucha}) || !r
        || r->vertices.size() <= 2 || !bocinasVisibles(modelo))
        return std::nullopt;
    for (const auto& b : r->bocinas)
        if (distancia(t.enPantalla(QPointF(b.x, b.y)), p) < 18)
            return std::optional<std::optional<Bocina::Letra>>(std::in_place, b.letra);
    // `std::in_place` is needed here: building the result from a bare `std::nullopt` would empty
    // the outer optional and report a miss.
    if (r->escucha && distancia(t.enPantalla(*r->escucha), p) < 18)
        return std::optional<std::optional<Bocina::Letra>>(std::in_place, std::nullopt);
    return std::nullopt;
}

std::optional<std::pair<QUuid, bool>> extremoBajo(const EstudioFacade& modelo, QPointF p,
                                                  const Recinto& recinto, const Transformacion& t)
{
    const auto& s = modelo.seleccion();
    // Only the selected opening has end handles, and only with the choosing tool;
    // `pintarAberturaElegida` draws them for that same opening.
    if (modelo.vista() != Vista::recinto || modelo.herramienta() != Herramienta::elegir
        || s.caso != EstudioFacade::Seleccion::Caso::abertura)
        return std::nullopt;
    for (const auto& a : recinto.aberturas) {
        if (a.id != s.id)
            continue;
        return puntaCerca(a.id, extremos(a, recinto), p, t);
    }
    return std::nullopt;
}

// Returns the first corner within 10 screen points, not the nearest, so of two corners crowded
// together at a small scale the lower index wins.
std::optional<int> verticeBajo(QPointF p, const Recinto& recinto, const Transformacion& t)
{
    for (size_t i = 0; i < recinto.vertices.size(); ++i)
        if (distancia(t.enPantalla(recinto.vertices[i]), p) < 10)
            return int(i);
    return std::nullopt;
}

std::optional<QUuid> aberturaBajo(QPointF p, const Recinto& recinto, const Transformacion& t)
{
    const Punto q = t.enPlano(p);
    for (const auto& a : recinto.aberturas) {
        const auto e = extremos(a, recinto);
        if (e && Acustica::distanciaASegmento(q, e->first, e->second) < 10 / t.escala)
            return a.id;
    }
    return std::nullopt;
}

namespace {

// The nearest wall and its distance; ties keep the earlier wall.
std::optional<std::pair<int, double>> muroMasCercano(const Punto& q, const Recinto& recinto)
{
    std::optional<std::pair<int, double>> mejor;
    const auto muros = Acustica::muros(recinto);
    for (size_t i = 0; i < muros.size(); ++i) {
        const double d = Acustica::distanciaASegmento(q, muros[i].desde, muros[i].hasta);
        if (!mejor || d < mejor->second)
            mejor = std::pair{int(i), d};
    }
    return mejor;
}

} // namespace

std::optional<int> muroBajo(QPointF p, const Recinto& recinto, const Transformacion& t)
{
    // Only the nearest wall is checked against the reach, so near a corner the closer of the two
    // walls is the answer, whatever their order.
    const auto mejor = muroMasCercano(t.enPlano(p), recinto);
    if (mejor && mejor->second < 10 / t.escala)
        return mejor->first;
    return std::nullopt;
}

// Projects `cerca` on the wall and clamps the distance from its first corner. On a 4 m wall a
// projection at 4.3 becomes 3.95, and one at -0.2 becomes 0.05. The index counts vertices, and the
// modulo joins the last corner to the first.
std::optional<Punto> puntoDeCorte(int muro, const Punto& cerca, const Recinto& recinto)
{
    const int n = int(recinto.vertices.size());
    if (muro < 0 || muro >= n)
        return std::nullopt;
    const Punto a = recinto.vertices[size_t(muro)], b = recinto.vertices[size_t((muro + 1) % n)];
    const double largo = distancia(a, b);
    // At 0.1 m or less the two 5 cm margins would meet or cross and leave the clamp no room; the
    // test also refuses a zero length before the division.
    if (!(largo > 0.1))
        return std::nullopt;
    const double ux = (b.x - a.x) / largo, uy = (b.y - a.y) / largo;
    const double s = std::min(std::max(ux * (cerca.x - a.x) + uy * (cerca.y - a.y), 0.05), largo - 0.05);
    return Punto{a.x + ux * s, a.y + uy * s};
}

std::optional<std::pair<int, double>> muroSinCupo(const Punto& q, const Recinto& recinto,
                                                  const Transformacion& t, double ancho)
{
    const auto mejor = muroMasCercano(q, recinto);
    // A wider reach than for picking a wall, 40 screen points, and also strict; beyond it no wall
    // is meant and there is nothing to report.
    if (!mejor || !(mejor->second < 40 / t.escala))
        return std::nullopt;
    const auto muros = Acustica::muros(recinto);
    const auto& m = muros[size_t(mejor->first)];
    const double largo = distancia(m.desde, m.hasta);
    // The opening needs 0.1 m more than its own width: one of 0.9 m is refused by a wall of
    // exactly 1.0 m.
    if (largo <= ancho + 0.1)
        return std::pair{mejor->first, largo};
    return std::nullopt;
}

// Snaps an opening of the new width to a wall as a drop would and compares it with those on the
// same face. The 0.1 m step applies only when both magnets are on.
std::optional<Abertura> estorbo(const EstudioFacade& modelo, const Punto& q, const Recinto& recinto)
{
    const double w = modelo.aberturaNueva().ancho;
    const std::optional<double> paso =
        modelo.imanAMuros() && modelo.imanARejilla() ? std::optional<double>(0.1) : std::nullopt;
    const auto im = Geometria::imantarAbertura(q, w, recinto, paso);
    if (!im)
        return std::nullopt;
    for (const auto& o : recinto.aberturas)
        if (o.cara == im->cara && im->aLaEsquina < o.aLaEsquina + o.ancho - 0.001
            && o.aLaEsquina < im->aLaEsquina + w - 0.001)
            return o;
    return std::nullopt;
}

// The plain average of the points, not the centroid of the area they enclose, so many corners on
// one side pull it that way. An empty list gives a default point instead of dividing by zero.
Punto centro(const std::vector<Punto>& puntos)
{
    if (puntos.empty())
        return {};
    double x = 0, y = 0;
    for (const auto& p : puntos) {
        x += p.x;
        y += p.y;
    }
    return {x / double(puntos.size()), y / double(puntos.size())};
}

std::optional<Encima> queHay(const EstudioFacade& modelo, QPointF p, const Transformacion& t)
{
    using C = Encima::Caso;
    const Proyecto* proyecto = modelo.proyecto();
    const Recinto* r = recinto(modelo);
    const Vista v = modelo.vista();
    const Herramienta h = modelo.herramienta();

    if (v == Vista::medicion && en(h, {Herramienta::elegir, Herramienta::posicion}) && proyecto)
        if (const auto n = posicionBajo(*proyecto, p, t))
            return Encima::de(C::posicion, *n);
    // End handles go before pieces because a handle lies on its own piece: the piece test would
    // hit at the same spot and hide it.
    if (v == Vista::diseno && h == Herramienta::elegir)
        if (const auto punta = puntaDePiezaBajo(modelo, p, t))
            return Encima::conId(C::puntaDePieza, punta->first, punta->second);
    if (v == Vista::diseno)
        if (const auto pieza = piezaBajo(modelo, t.enPlano(p), t))
            return Encima::conId(C::pieza, pieza->id);
    if (const auto punto = puntoDeCotaAgarrable(modelo, p, t))
        return Encima::conId(C::puntoDeCota, punto->first, false, punto->second);
    if (h == Herramienta::cota && !modelo.cotaEnCurso() && r)
        if (const auto cota = cotaBajo(modelo, p, *r, t))
            return Encima::conId(C::cota, cota->id);
    // An empty inner value means the listening point, so `**bocina` may be read only after this
    // check.
    if (const auto bocina = bocinaBajo(modelo, p, t))
        return *bocina ? Encima::deBocina(**bocina) : Encima::de(C::escucha);

    // From here on the targets belong to the room's outline, which needs three corners, no stroke
    // in progress and one of these tools.
    if (v != Vista::recinto || !r || r->vertices.size() < 3 || modelo.trazo()
        || !en(h, {Herramienta::elegir, Herramienta::muro, Herramienta::puntos}))
        return std::nullopt;
    // Narrow targets go before wide ones. Openings lie on walls and corners end them, so testing
    // walls earlier would swallow both; the floor comes last because it takes whatever is left
    // inside the outline.
    if (const auto extremo = extremoBajo(modelo, p, *r, t))
        return Encima::conId(C::extremo, extremo->first, extremo->second);
    if (const auto i = verticeBajo(p, *r, t))
        return Encima::de(C::vertice, *i);
    if (const auto id = aberturaBajo(p, *r, t))
        return Encima::conId(C::abertura, *id);
    if (h == Herramienta::elegir)
        if (const auto cota = cotaBajo(modelo, p, *r, t))
            return Encima::conId(C::cota, cota->id);
    if (const auto i = muroBajo(p, *r, t))
        return Encima::de(C::muro, *i);
    if (h == Herramienta::elegir && Acustica::adentro(t.enPlano(p), r->vertices))
        return Encima::de(C::piso);
    return std::nullopt;
}

} // namespace Blanco
