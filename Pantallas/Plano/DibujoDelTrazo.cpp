// The walls being traced and the ghost of the opening tool: what a click would make.

#include "Pantallas/Plano/Capas.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Capas {

namespace {

double medio(double x)
{
    return std::round(x);  // halves away from zero
}

QPainterPath segmento(QPointF a, QPointF b)
{
    QPainterPath c;
    c.moveTo(a);
    c.lineTo(b);
    return c;
}

// Where the next corner lands: the model's own snapping of `clicDeTrazo`.
Punto banda(const Punto& ultimo, Punto c, bool mayus, bool angulosDe15, bool imanARejilla)
{
    const double largo = std::hypot(c.x - ultimo.x, c.y - ultimo.y);
    // Shift wins over the 15° setting and turns the band in steps of 90°. The angle is measured
    // from the room's x axis, not from the previous wall.
    if (mayus || angulosDe15) {
        const double paso = (mayus ? 90.0 : 15.0) * M_PI / 180;
        // Rounds the direction to the nearest whole step: at 15° per step, a cursor at 52° is 3.47
        // steps, so 3, and the band lies at 45°.
        const double theta = medio(std::atan2(c.y - ultimo.y, c.x - ultimo.x) / paso) * paso;
        c = {ultimo.x + largo * std::cos(theta), ultimo.y + largo * std::sin(theta)};
    }
    // Rounds the wall's length, not the corner's coordinates, so it must follow the turn and keeps
    // the angle chosen there. A length of 3.27 becomes 3.3; under 0.05 it becomes 0 and the corner
    // falls on `ultimo`. The check on `d` avoids dividing by zero when the cursor is already
    // there.
    if (imanARejilla) {
        const double d = std::hypot(c.x - ultimo.x, c.y - ultimo.y);
        if (d > 0) {
            const double r = medio(d / 0.1) * 0.1;
            c = {ultimo.x + (c.x - ultimo.x) / d * r, ultimo.y + (c.y - ultimo.y) / d * r};
        }
    }
    return c;
}

// A traced wall's length on the first of its dimension lines whose label is clear; on
// the first line when none is.
void pintarLargoDeMuro(const Escena& e, std::vector<std::pair<QPointF, QPointF>> lados, const QString& texto)
{
    // The drawing runs later, so the lambda owns its lines and text, but it holds `e` by
    // reference: the scene must still exist when the deferred labels are drawn.
    e.rotulos.despues([&e, lados = std::move(lados), texto](QPainter& p) {
        std::vector<QRectF> cajas;
        for (const auto& [a, b] : lados)
            cajas.push_back(cajaDeCota(a, b, texto));
        const auto lugar = e.rotulos.primero(cajas, QRectF(QPointF(0, 0), e.lienzo));
        // `primero` gives back a box, so its position in `cajas` is looked up to find the
        // dimension line it belongs to. With no clear place the index is 0, which is why `lados`
        // must hold at least one line.
        const size_t i = lugar ? size_t(std::find(cajas.begin(), cajas.end(), *lugar) - cajas.begin()) : 0;
        e.rotulos.ocupar(cajas[i]);
        cota(p, lados[i].first, lados[i].second, texto, std::nullopt);
    });
}

} // namespace

// Paints from the bottom up: the finished walls, the band from the last corner to the snapped
// cursor with its label, and the corners on top. One corner is enough for the band, but walls and
// the angle need two.
void pintarTrazo(QPainter& p, const Escena& e)
{
    const auto& trazo = e.modelo.trazo();
    if (!trazo)
        return;
    const auto& esquinas = *trazo;
    const size_t k = esquinas.size();
    const Transformacion& t = e.t;
    if (k >= 2) {
        QPainterPath camino;
        camino.moveTo(t.enPantalla(esquinas[0]));
        for (size_t i = 1; i < k; ++i)
            camino.lineTo(t.enPantalla(esquinas[i]));
        // The 16-point stroke lies under the 14-point one, leaving a border of 1 point on each
        // side.
        p.strokePath(camino, pluma(Fichas::Plano::muroBorde(), 16));
        p.strokePath(camino, pluma(Fichas::Plano::muro(), 14));
        for (size_t i = 0; i + 1 < k; ++i) {
            const Punto a = esquinas[i], b = esquinas[i + 1];
            const double d = std::hypot(b.x - a.x, b.y - a.y);
            // Two equal corners make a wall of no length and no side to label.
            if (!(d > 0))
                continue;
            // 24 pt to the wall's left, the outside of a room traced clockwise; where an
            // earlier wall's length is there (at an inner corner), on the inside or further out.
            const QPointF A = t.enPantalla(a), B = t.enPantalla(b);
            const QPointF n = QPointF(b.y - a.y, -(b.x - a.x)) / d;
            std::vector<std::pair<QPointF, QPointF>> lados;
            for (double lejos : {24.0, -24.0, 48.0})
                lados.emplace_back(A + n * lejos, B + n * lejos);
            pintarLargoDeMuro(e, std::move(lados), Formato::m(d, 2));
        }
    }
    const auto& cursor = e.modelo.cursor();
    if (k >= 1 && cursor) {
        const Punto ultimo = esquinas[k - 1];
        const Punto c = banda(ultimo, *cursor, e.mayus, e.modelo.angulosDe15(), e.modelo.imanARejilla());
        const QPointF P = t.enPantalla(c);
        p.strokePath(segmento(t.enPantalla(ultimo), P), pluma(acento(0.35), 12));
        p.strokePath(segmento(t.enPantalla(ultimo), P), pluma(acento(), 1.4, {5, 4}));
        const Punto f = esquinas[0];
        // Guide back to the first corner when the snapped point shares its x or y within 0.02.
        // With a single corner, first and last are the same and the guide would only repeat the
        // band.
        if (k >= 2 && (std::abs(c.x - f.x) < 0.02 || std::abs(c.y - f.y) < 0.02))
            p.strokePath(segmento(t.enPantalla(f), P), pluma(Fichas::menta(), 1, {2, 4}));
        QString rotulo = Formato::m(std::hypot(c.x - ultimo.x, c.y - ultimo.y), 2);
        if (k >= 2) {
            const double A = Geometria::angulo(esquinas[k - 2], ultimo, c);
            rotulo += QString::asprintf(" · %.0f°", A);
            // The half-degree tolerance goes with the rounding to whole degrees above: 89.6 reads
            // as 90° and is marked as square.
            if (std::abs(A - 90) < 0.5 || std::abs(A - 180) < 0.5)
                rotulo += Idioma::traducir(QStringLiteral(" · a escuadra"));
        }
        // The width is estimated at 6.2 points per character plus 8 of margin at each side, so 10
        // characters take 78. The box is reserved at once, while the wall lengths are still
        // waiting, so that they can keep clear of it.
        const QRectF lugar(P.x() + 10, P.y() + 10, 6.2 * rotulo.size() + 16, 18);
        e.rotulos.ocupar(lugar);
        QPainterPath caja;
        caja.addRoundedRect(lugar, 4, 4);
        p.fillPath(caja, acento(0.12));
        p.strokePath(caja, pluma(acento(), 1));
        const QFont f10 = letra(10);
        p.setFont(f10);
        p.setPen(QColor(Fichas::acentoTexto()));
        const QFontMetricsF m(f10);
        // `drawText` takes the baseline: half of ascent minus descent below the box's middle, at
        // `P.y() + 19`, centres the text vertically.
        p.drawText(QPointF(P.x() + 18, P.y() + 19 + (m.ascent() - m.descent()) / 2), Idioma::traducir(rotulo));
    }
    for (size_t i = 0; i < k; ++i) {
        const QPointF c = t.enPantalla(esquinas[i]);
        QPainterPath esquina;
        esquina.addRoundedRect(QRectF(c.x() - 4, c.y() - 4, 8, 8), 1.5, 1.5);
        p.fillPath(esquina, i == 0 ? acento() : QColor(Fichas::Plano::tirador()));
        p.strokePath(esquina, pluma(i == 0 ? acento() : QColor(Fichas::Plano::tiradorBorde()), 1.4));
    }
}

// Ends in one of three ways: the whole wall in red when it is too short for the opening, the
// opening's stretch in red when it overlaps another, or the ghost with its distances to both ends
// of the wall.
void pintarFantasma(QPainter& p, const Escena& e)
{
    const auto& modelo = e.modelo;
    const auto& cursor = modelo.cursor();
    if (modelo.vista() != Vista::recinto || modelo.herramienta() != Herramienta::abertura || !cursor
        || !e.recinto || e.recinto->vertices.size() < 3)
        return;
    const Recinto& r = *e.recinto;
    const Transformacion& t = e.t;
    const Abertura& plantilla = modelo.aberturaNueva();
    const double w = plantilla.ancho;
    const size_t n = r.vertices.size();
    const QColor rojo = Fichas::rojo();
    QColor rojo35 = rojo;
    rojo35.setAlphaF(rojo.alphaF() * 0.35);

    if (const auto corto = Blanco::muroSinCupo(*cursor, r, t, w); corto && size_t(corto->first) < n) {
        // The modulo joins the last vertex to the first, for the wall that closes the outline.
        const auto linea = segmento(t.enPantalla(r.vertices[size_t(corto->first)]),
                                    t.enPantalla(r.vertices[(size_t(corto->first) + 1) % n]));
        p.strokePath(linea, pluma(rojo35, 14));
        p.strokePath(linea, pluma(rojo, 1.6, {4, 3}));
        return;
    }
    // The 0.1 step applies only with both magnets on; otherwise no step is passed.
    const std::optional<double> paso =
        modelo.imanAMuros() && modelo.imanARejilla() ? std::optional<double>(0.1) : std::nullopt;
    const auto im = Geometria::imantarAbertura(*cursor, w, r, paso);
    if (!im || !(im->largoDelMuro > 0))
        return;
    const double L = im->largoDelMuro;
    // `u` is the unit vector along the wall. On a wall from (0, 0) to (5, 0), an opening 0.9 wide
    // at 1.2 from the corner runs from x = 1.2 to 2.1.
    const Punto u{(im->hasta.x - im->desde.x) / L, (im->hasta.y - im->desde.y) / L};
    const Punto a{im->desde.x + u.x * im->aLaEsquina, im->desde.y + u.y * im->aLaEsquina};
    const Punto b{a.x + u.x * w, a.y + u.y * w};
    const QPointF A = t.enPantalla(a), B = t.enPantalla(b);
    const auto linea = segmento(A, B);
    // Two stretches of the same wall overlap when each starts before the other ends. The 0.001
    // lets them touch: beside an opening from 1.0 to 1.9, a new one at 1.9 is accepted and one at
    // 1.8 turns red.
    for (const auto& o : r.aberturas)
        if (o.cara == im->cara && im->aLaEsquina < o.aLaEsquina + o.ancho - 0.001
            && o.aLaEsquina < im->aLaEsquina + w - 0.001) {
            p.strokePath(linea, pluma(rojo35, 18));
            p.strokePath(linea, pluma(rojo, 1.6, {4, 3}));
            return;
        }
    const double radio = std::hypot(B.x() - A.x(), B.y() - A.y());
    if (plantilla.tipo == Abertura::Tipo::puerta || plantilla.tipo == Abertura::Tipo::vano) {
        p.strokePath(linea, pluma(Fichas::inset(), 16));
        if (plantilla.tipo == Abertura::Tipo::puerta && radio > 0) {
            const double desde = std::atan2(B.y() - A.y(), B.x() - A.x());
            const QRectF caja(A.x() - radio, A.y() - radio, 2 * radio, 2 * radio);
            QPainterPath arco;
            // Qt measures arc angles counterclockwise while `atan2` here works with y pointing
            // down, hence the minus sign. The arc is centred on A and starts at B; for a wall
            // running right it sweeps from three o'clock to six. Without `arcMoveTo`, a line would
            // join the path's origin to the arc.
            arco.arcMoveTo(caja, -desde * 180 / M_PI);
            arco.arcTo(caja, -desde * 180 / M_PI, -90);
            p.strokePath(arco, pluma(Fichas::tinta(0.16), 1, {4, 4}));
        }
    } else {
        QColor vidrio = Fichas::Plano::vidrio();
        vidrio.setAlphaF(vidrio.alphaF() * 0.6);
        p.strokePath(linea, pluma(vidrio, 14));
        p.strokePath(linea, pluma(Fichas::Plano::vidrioLinea(), 1.6));
    }
    if (radio > 0) {
        // Half the frame's thickness, perpendicular to the opening; dividing by `radio` is why the
        // zero width is excluded.
        const QPointF m = QPointF(-(B.y() - A.y()), B.x() - A.x()) / radio * 8.5;
        QPainterPath caja;
        caja.moveTo(A + m);
        caja.lineTo(B + m);
        caja.lineTo(B - m);
        caja.lineTo(A - m);
        caja.closeSubpath();
        p.strokePath(caja, pluma(acento(), 1.2, {3, 2}));
    }
    const Punto o{16 / t.escala * (im->hasta.y - im->desde.y) / L, -16 / t.escala * (im->hasta.x - im->desde.x) / L};
    auto mas = [&](const Punto& x) { return t.enPantalla(Punto{x.x + o.x, x.y + o.y}); };
    cota(p, mas(im->desde), mas(a), Formato::m(im->aLaEsquina, 2), Fichas::acentoTexto());
    // What remains after the opening: 5 - 1.2 - 0.9 = 2.9 in the example above.
    cota(p, mas(b), mas(im->hasta), Formato::m(L - im->aLaEsquina - w, 2), Fichas::acentoTexto());
}

} // namespace Capas
