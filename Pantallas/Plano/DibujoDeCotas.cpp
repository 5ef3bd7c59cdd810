// Dimension lines: the room's overall size, the user's own lines and the line being drawn.

#include "Pantallas/Plano/Capas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Anclas.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Capas {

namespace {

// How far outside the room its overall dimension lines run, south and west.
constexpr double distanciaDelTotal = 26;

double largo(QPointF d)
{
    return std::hypot(d.x(), d.y());
}

} // namespace

// Takes the distance in points from a wall to the overall dimension line and returns how far out
// the user's line should go. Distances between 2 and 42 would crowd the overall line, so the
// user's line moves 22 beyond it. For a wall on the room's edge, 26 gives 48; a recessed wall at
// 51 keeps 22. An infinite distance also gives 22.
double holguraDeCota(double muroAlTotal)
{
    // Labels are 16 pt tall: 20 pt between the two lines keeps them apart.
    constexpr double propia = 22;
    return std::abs(muroAlTotal - propia) < 20 ? muroAlTotal + propia : propia;
}

namespace {

// Both points on one wall: the span drawn outside it, away from the room's centre.
std::optional<std::pair<QPointF, QPointF>> fueraDelMuro(const Punto& p, const Punto& q, const Recinto& r,
                                                        const Transformacion& t)
{
    for (const auto& m : Acustica::muros(r)) {
        // The test is written as a negated "less than", so a distance that is NaN rejects the wall
        // instead of accepting it. The first wall with both points within 0.03 of it wins.
        if (!(Acustica::distanciaASegmento(p, m.desde, m.hasta) < 0.03
              && Acustica::distanciaASegmento(q, m.desde, m.hasta) < 0.03))
            continue;
        const double dx = m.hasta.x - m.desde.x, dy = m.hasta.y - m.desde.y;
        const double B = std::hypot(dx, dy);
        // A wall of zero length has no direction, and the normal below would divide by zero.
        if (!(B > 0))
            return std::nullopt;
        double nx = -dy / B, ny = dx / B;
        const Punto c = Blanco::centro(r.vertices);
        // The dot product is positive when the normal points from the middle of the span towards
        // the centre, and then it is flipped. For a wall from (0,0) to (4,0) the normal starts as
        // (0,1); with the centre at (2,1.5) the product is 1.5, so it becomes (0,-1), away from
        // the room.
        if ((c.x - (p.x + q.x) / 2) * nx + (c.y - (p.y + q.y) / 2) * ny > 0) {
            nx = -nx;
            ny = -ny;
        }
        // A wall facing south or west has the room's overall dimension line outside it.
        double minX = r.vertices.front().x, maxY = r.vertices.front().y;
        for (const Punto& v : r.vertices) {
            minX = std::min(minX, v.x);
            maxY = std::max(maxY, v.y);
        }
        // The overall line runs outside the outermost vertex, so a recessed wall adds its own
        // distance to that edge. At scale 50, a south wall 0.5 short of the edge gives 25 + 26 =
        // 51 points. The 0.99 limit admits walls within about 8 degrees of the axis; other walls
        // have no overall line to avoid and get infinity.
        const double alTotal = ny > 0.99    ? t.escala * (maxY - (p.y + q.y) / 2) + distanciaDelTotal
                             : nx < -0.99   ? t.escala * ((p.x + q.x) / 2 - minX) + distanciaDelTotal
                                            : std::numeric_limits<double>::infinity();
        // The gap is in points, so it is divided by the scale to shift the points in room units
        // before they are projected.
        const double g = holguraDeCota(alTotal) / t.escala;
        return std::pair{t.enPantalla(Punto{p.x + nx * g, p.y + ny * g}),
                         t.enPantalla(Punto{q.x + nx * g, q.y + ny * g})};
    }
    return std::nullopt;
}

bool cotaElegida(const EstudioFacade& modelo, const QUuid& id)
{
    // A dimension also counts as chosen when the selection is just one of its points.
    const auto& s = modelo.seleccion();
    using C = EstudioFacade::Seleccion::Caso;
    return (s.caso == C::cota || s.caso == C::puntoDeCota) && s.id == id;
}

// Replaces the painter's pen and brush and does not restore them, so code that draws afterwards
// has to set its own.
void punto(QPainter& p, QPointF c, double diametro, const QColor& relleno, std::optional<QPen> borde)
{
    p.setPen(borde ? *borde : QPen(Qt::NoPen));
    p.setBrush(relleno);
    p.drawEllipse(c, diametro / 2, diametro / 2);
}

} // namespace

void pintarCotas(QPainter& p, const Escena& e)
{
    const auto& v = e.recinto->vertices;
    // With no vertices the iterators below would be the end iterator, and reading through them is
    // undefined.
    if (v.empty())
        return;
    // The lines measure the bounding box of the vertices, so an L-shaped room shows its full
    // extents and not the length of one wall.
    const auto [x0, x1] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const auto [y0, y1] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
    const double minX = x0->x, maxX = x1->x, minY = y0->y, maxY = y1->y;
    const std::optional<QColor> tono =
        e.modelo.arrastre() ? std::optional<QColor>(Fichas::acentoTexto()) : std::nullopt;
    const QPointF abajo(0, distanciaDelTotal), izquierda(-distanciaDelTotal, 0);
    const auto linea = [&](QPointF a, QPointF b, const QString& texto) {
        cota(p, a, b, texto, tono);
        // Both the label's box and the line itself are reserved, so that labels placed later can
        // keep off them.
        e.rotulos.ocupar(cajaDeCota(a, b, texto));
        e.rotulos.ocupar(QLineF(a, b));
    };
    linea(e.t.enPantalla(Punto{minX, maxY}) + abajo, e.t.enPantalla(Punto{maxX, maxY}) + abajo,
          Formato::m(maxX - minX, 2));
    linea(e.t.enPantalla(Punto{minX, minY}) + izquierda, e.t.enPantalla(Punto{minX, maxY}) + izquierda,
          Formato::m(maxY - minY, 2));
}

void pintarCotasMias(QPainter& p, const Escena& e)
{
    const Recinto& r = *e.recinto;
    const auto& modelo = e.modelo;
    const auto& arrastre = modelo.arrastre();
    const auto& s = modelo.seleccion();
    using Caso = Blanco::Encima::Caso;
    for (const auto& c : r.cotas) {
        const bool elegida = cotaElegida(modelo, c.id);
        const bool resaltada = elegida
                               || (e.encima && (e.encima->caso == Caso::puntoDeCota || e.encima->caso == Caso::cota)
                                   && e.encima->id == c.id);
        const auto puntos = Geometria::resueltos(c, r);
        // Written as k + 1 < size() because size() - 1 would wrap to a huge number on an empty
        // list.
        for (size_t k = 0; k + 1 < puntos.size(); ++k) {
            const QPointF a0 = e.t.enPantalla(puntos[k]), b0 = e.t.enPantalla(puntos[k + 1]);
            QPointF a = a0, b = b0;
            const auto fuera = fueraDelMuro(puntos[k], puntos[k + 1], r, e.t);
            // A span along a wall is moved outside it, and two thin lines tie its ends to the
            // points really measured.
            if (fuera) {
                std::tie(a, b) = *fuera;
                QPainterPath lineas;
                lineas.moveTo(a0);
                lineas.lineTo(a);
                lineas.moveTo(b0);
                lineas.lineTo(b);
                QColor color = resaltada ? QColor(Fichas::acentoTexto()) : QColor(Fichas::texto3());
                color.setAlphaF(color.alphaF() * 0.6);
                p.strokePath(lineas, pluma(color, 0.8));
            }
            const QColor tono = resaltada ? QColor(Fichas::acentoTexto()) : QColor(Fichas::texto2());
            // Measured between the unshifted points and divided by the scale to return to room
            // units: 150 points at scale 50 read as 3.
            const QString texto = Formato::m(largo(b0 - a0) / e.t.escala, 2);
            cota(p, a, b, texto, tono);
            e.rotulos.ocupar(cajaDeCota(a, b, texto));
            e.rotulos.ocupar(QLineF(a, b));
        }
        if (!elegida && modelo.herramienta() != Herramienta::cota)
            continue;
        // Goes through the stored points and not the resolved ones, because k is compared with the
        // indices held by the selection, the hover and the drag. A point that does not resolve is
        // skipped without renumbering those after it.
        for (size_t k = 0; k < c.puntos.size(); ++k) {
            const auto q = Geometria::punto(c.puntos[k], r);
            if (!q)
                continue;
            const bool marcado =
                (s.caso == EstudioFacade::Seleccion::Caso::puntoDeCota && s.id == c.id && s.indice == int(k))
                || (e.encima && *e.encima == Blanco::Encima::conId(Caso::puntoDeCota, c.id, false, qint64(k)))
                || (arrastre && arrastre->caso == EstudioFacade::Arrastre::Caso::puntoDeCota
                    && arrastre->id == c.id && arrastre->indice == qint64(k));
            punto(p, e.t.enPantalla(*q), marcado ? 11 : 8, marcado ? acento() : QColor(Qt::white),
                  pluma(acento(), 1.5));
        }
    }
}

void pintarCotaEnCurso(QPainter& p, const Escena& e)
{
    const auto& modelo = e.modelo;
    const auto& cursor = modelo.cursor();
    if (!cursor)
        return;
    const Recinto& r = *e.recinto;
    const QColor tono = Fichas::acentoTexto();
    // The reach is 14 points on screen whatever the zoom: at scale 50 it is 0.28 in room units.
    const Cota::Ancla bajo = modelo.anclaCerca(*cursor, 14 / e.t.escala);
    const auto resuelto = Geometria::punto(bajo, r);
    // When the anchor cannot be resolved, the raw cursor position stands in, so the preview still
    // has an end point.
    const QPointF Q = e.t.enPantalla(resuelto ? *resuelto : *cursor);

    std::vector<QPointF> puestos;
    if (const auto& enCurso = modelo.cotaEnCurso())
        for (const auto& ancla : *enCurso)
            if (const auto q = Geometria::punto(ancla, r))
                puestos.push_back(e.t.enPantalla(*q));
    for (size_t k = 0; k + 1 < puestos.size(); ++k)
        cota(p, puestos[k], puestos[k + 1], Formato::m(largo(puestos[k + 1] - puestos[k]) / e.t.escala, 2), tono);
    // With at least one point set, a dashed line follows from the last one to Q. Its label ends in
    // an ellipsis because the length still changes with the cursor.
    if (!puestos.empty()) {
        const QPointF ultimo = puestos.back();
        QPainterPath banda;
        banda.moveTo(ultimo);
        banda.lineTo(Q);
        p.strokePath(banda, pluma(tono, 1, {3, 3}));
        const QString texto = Formato::m(largo(Q - ultimo) / e.t.escala, 2) + QStringLiteral("…");
        // The plate's width is estimated at 6.3 points per character plus 12 of padding, so seven
        // characters give 56.1.
        const double w = texto.size() * 6.3 + 12;
        const QPointF medio = (ultimo + Q) / 2 - QPointF(0, 14);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(medio.x() - w / 2, medio.y() - 8, w, 16), 4, 4);
        p.fillPath(caja, QColor(Fichas::rotulo()));
        // The qualifier is needed here: the local string named texto hides the function.
        Capas::texto(p, medio, Idioma::traducir(texto), letra(10.5), tono);
        for (const QPointF& q : puestos)
            punto(p, q, 6, tono, std::nullopt);
    }
    // An anchor held by something in the room shows as a hollow ring with its name below, if it
    // has one; a free point is a plain dot.
    if (!std::holds_alternative<Cota::Ancla::Libre>(bajo.caso)) {
        p.setPen(pluma(tono, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(Q, 6, 6);
        if (const auto nombre = Geometria::nombre(bajo, r))
            texto(p, Q + QPointF(0, 16), Idioma::traducir(*nombre), letra(10), Fichas::texto3());
    } else {
        punto(p, Q, 6, tono, std::nullopt);
    }
}

} // namespace Capas
