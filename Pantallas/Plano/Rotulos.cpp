/*
 * Finds free spots for labels during one paint. Boxes, dimension lines and strokes are noted in
 * three separate lists, and a search answers from what those lists hold at the moment of the call.
 * The searches only read: a place returned by primero or cerca blocks nothing until it is passed
 * to ocupar. Drawing left with despues waits in a queue that pintarPendientes empties.
 */
#include "Pantallas/Plano/Rotulos.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Boxes that only touch, or share less than a point, are apart.
bool seEnciman(const QRectF& a, const QRectF& b)
{
    // Both sides of the overlap must exceed a point: boxes sharing a strip 30 wide and 1 high
    // still count as apart.
    const QRectF i = a & b;
    return i.width() > 1 && i.height() > 1;
}

bool cruza(const QRectF& caja, const QLineF& linea)
{
    // The box shrinks by a point on each side, so a line running along its edge does not count as
    // crossing.
    const QRectF dentro = caja.adjusted(1, 1, -1, -1);
    if (std::max(linea.x1(), linea.x2()) < dentro.left() || std::min(linea.x1(), linea.x2()) > dentro.right()
        || std::max(linea.y1(), linea.y2()) < dentro.top() || std::min(linea.y1(), linea.y2()) > dentro.bottom())
        return false;
    // A segment wholly inside the box meets none of its four sides, so the ends have to be tested
    // as well.
    if (dentro.contains(linea.p1()) || dentro.contains(linea.p2()))
        return true;
    const QLineF lados[] = {{dentro.topLeft(), dentro.topRight()},
                            {dentro.topRight(), dentro.bottomRight()},
                            {dentro.bottomRight(), dentro.bottomLeft()},
                            {dentro.bottomLeft(), dentro.topLeft()}};
    return std::any_of(std::begin(lados), std::end(lados), [&](const QLineF& lado) {
        return lado.intersects(linea, nullptr) == QLineF::BoundedIntersection;
    });
}

// A segment lying along `linea`: both its ends within a point of it.
bool sobre(const QLineF& tramo, const QLineF& linea)
{
    // Cross product over length gives the distance to the endless line through linea: for (0, 0)
    // to (10, 0), the point (4, 1) gives 10 / 10 = 1 and still counts. The length check keeps a
    // zero out of the division.
    const QPointF d = linea.p2() - linea.p1();
    const double largo = linea.length();
    if (!(largo > 0))
        return false;
    const auto distancia = [&](QPointF q) {
        return std::abs(d.x() * (q.y() - linea.p1().y()) - d.y() * (q.x() - linea.p1().x())) / largo;
    };
    return distancia(tramo.p1()) <= 1 && distancia(tramo.p2()) <= 1;
}

bool cercaDe(const QLineF& l, const QRectF& zona)
{
    // A level or upright segment has a box without area, which QRectF never reports as
    // intersecting; the margin gives it some. This is a coarse filter, and libreDe makes the exact
    // test.
    return QRectF(l.p1(), l.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(zona);
}

// Moves on a 4-point grid, nearest first, out to 240 points.
const std::vector<QPointF>& desplazamientos()
{
    static const std::vector<QPointF> todos = [] {
        constexpr int paso = 4, pasos = 60;
        std::vector<QPointF> r;
        for (int i = -pasos; i <= pasos; ++i)
            for (int j = -pasos; j <= pasos; ++j)
                if (i * i + j * j <= pasos * pasos)
                    r.emplace_back(i * paso, j * paso);
        // Equal distances: up and down before sideways, so a label leaves its row last.
        std::stable_sort(r.begin(), r.end(), [](QPointF a, QPointF b) {
            // Squared lengths order the moves: (0, 8) and (8, 0) both give 64, and the smaller
            // sideways move puts (0, 8) first.
            const double da = a.x() * a.x() + a.y() * a.y(), db = b.x() * b.x() + b.y() * b.y();
            return da < db || (da == db && std::abs(a.x()) < std::abs(b.x()));
        });
        return r;
    }();
    return todos;
}

} // namespace

void Rotulos::ocupar(const QRectF& caja)
{
    if (!caja.isEmpty())
        cajas.push_back(caja);
}

void Rotulos::ocupar(const QLineF& linea)
{
    lineas.push_back(linea);
}

void Rotulos::trazar(const QPainterPath& camino)
{
    for (const QPolygonF& parte : camino.toSubpathPolygons())
        for (qsizetype i = 0; i + 1 < parte.size(); ++i)
            trazar(parte[i], parte[i + 1]);
}

void Rotulos::trazar(QPointF a, QPointF b)
{
    if (a != b)
        tramos.emplace_back(a, b);
}

std::vector<QRectF> Rotulos::ocupado() const
{
    return cajas;
}

bool Rotulos::libre(const QRectF& caja, bool sinCruzarLineas, std::optional<QLineF> suLinea) const
{
    return libreDe(caja, cajas, sinCruzarLineas ? lineas : std::vector<QLineF>{}, tramos, suLinea);
}

bool Rotulos::libreDe(const QRectF& caja, const std::vector<QRectF>& cajas, const std::vector<QLineF>& lineas,
                      const std::vector<QLineF>& tramos, const std::optional<QLineF>& suLinea)
{
    // suLinea excuses strokes only; boxes and dimension lines block the place regardless of it.
    return std::none_of(cajas.begin(), cajas.end(), [&](const QRectF& c) { return seEnciman(c, caja); })
           && std::none_of(lineas.begin(), lineas.end(), [&](const QLineF& l) { return cruza(caja, l); })
           && std::none_of(tramos.begin(), tramos.end(), [&](const QLineF& l) {
                  return cruza(caja, l) && !(suLinea && sobre(l, *suLinea));
              });
}

std::optional<QRectF> Rotulos::primero(const std::vector<QRectF>& lugares, const QRectF& dentro,
                                       bool sinCruzarLineas, std::optional<QLineF> suLinea) const
{
    for (const QRectF& lugar : lugares)
        if (dentro.contains(lugar) && libre(lugar, sinCruzarLineas, suLinea))
            return lugar;
    return std::nullopt;
}

std::optional<QRectF> Rotulos::cerca(const QRectF& preferido, const QRectF& dentro, double alcance,
                                     bool sinCruzarLineas, std::optional<QLineF> suLinea) const
{
    // Only what lies within reach can be in the way: a few boxes instead of every one.
    const QRectF zona = preferido.adjusted(-alcance, -alcance, alcance, alcance);
    std::vector<QRectF> estorban;
    std::copy_if(cajas.begin(), cajas.end(), std::back_inserter(estorban),
                 [&](const QRectF& c) { return c.intersects(zona); });
    std::vector<QLineF> cruzan, trazos;
    if (sinCruzarLineas)
        std::copy_if(lineas.begin(), lineas.end(), std::back_inserter(cruzan),
                     [&](const QLineF& l) { return cercaDe(l, zona); });
    std::copy_if(tramos.begin(), tramos.end(), std::back_inserter(trazos),
                 [&](const QLineF& l) { return cercaDe(l, zona); });
    // The moves come sorted by distance, so the first one past the reach ends the search: a reach
    // of 10 gives 100, so (4, 8) at 80 is tried and 8 both ways, at 128, stops it. The first move
    // is (0, 0), which tries preferido itself.
    const double tope = alcance * alcance;
    for (const QPointF& d : desplazamientos()) {
        if (d.x() * d.x() + d.y() * d.y() > tope)
            break;
        const QRectF lugar = preferido.translated(d);
        if (dentro.contains(lugar) && libreDe(lugar, estorban, cruzan, trazos, suLinea))
            return lugar;
    }
    return std::nullopt;
}

void Rotulos::despues(std::function<void(QPainter&)> pintar)
{
    pendientes.push_back(std::move(pintar));
}

void Rotulos::pintarPendientes(QPainter& p)
{
    // A pending label may leave another for later; those run too, after it.
    for (size_t i = 0; i < pendientes.size(); ++i) {
        // Moved out before it runs: a call to despues from inside it may reallocate the vector and
        // destroy the function being executed.
        auto pintar = std::move(pendientes[i]);
        pintar(p);
    }
    pendientes.clear();
}
