/*
 * Paints a small plan of a room inside a box, and picks which pieces of a project belong on it.
 * Walls, pieces and openings are worked out in room coordinates and converted by one
 * Transformacion just before drawing. Later layers cover earlier ones: floor, pieces, openings,
 * loudspeakers, listening point.
 */
#include "Pantallas/Inicio/Miniatura.h"

#include "Dominio/Acustica/Medidas.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Miniatura {

namespace {

QPointF mas(const Punto& p, QPointF d)
{
    return QPointF(p.x, p.y) + d;
}

} // namespace

// Takes the pieces of the quoted version, or of the last one when none is quoted or the quoted id
// is not in the list. With versions 1, 2 and 3 and 2 quoted, those of 2 are returned.
std::vector<Pieza> piezas(const Proyecto& proyecto)
{
    if (proyecto.versiones.empty())
        return {};
    if (proyecto.versionCotizada)
        for (const Version& v : proyecto.versiones)
            if (v.id == *proyecto.versionCotizada)
                return v.piezas;
    return proyecto.versiones.back().piezas;
}

void pintar(QPainter& p, const QRectF& caja, const Recinto& recinto, const std::vector<Pieza>& piezas)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    // The half-pixel inset keeps the 1-wide border inside the box.
    fondo.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(fondo, Fichas::pozo().actual());
    p.strokePath(fondo, QPen(Fichas::filete2().actual(), 1));
    p.translate(caja.topLeft());
    const double w = caja.width(), h = caja.height();

    // Fewer than three vertices enclose no floor, so a dashed placeholder stands in: in a 76 x 52
    // box it is 30.4 x 26, centred. This return needs its own restore to balance the save.
    if (recinto.vertices.size() < 3) {
        QPen raya(Fichas::tinta(0.16).actual(), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        raya.setDashPattern({3, 2});
        raya.setMiterLimit(10);
        p.setPen(raya);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.3 * w, 0.25 * h, 0.4 * w, 0.5 * h), 1, 1);
        p.restore();
        return;
    }
    const Transformacion t(recinto, QSizeF(w, h), 9);
    QPolygonF suelo;
    for (const Punto& v : recinto.vertices)
        suelo << t.enPantalla(v);
    p.setBrush(Fichas::tinta(0.035).actual());
    p.setPen(QPen(Fichas::tinta(0.16).actual(), 1.2));
    p.drawPolygon(suelo);

    const auto muros = Acustica::muros(recinto);
    // Gives an index rather than the wall, since a trap also needs the wall before it. An unknown
    // face or a wall without length gives nothing, and the caller skips that item.
    const auto muroDe = [&](const QString& cara) -> std::optional<size_t> {
        for (size_t i = 0; i < muros.size(); ++i) {
            if (muros[i].cara.id != cara)
                continue;
            const double largo = std::hypot(muros[i].hasta.x - muros[i].desde.x, muros[i].hasta.y - muros[i].desde.y);
            if (!(largo > 0))
                return std::nullopt;
            return i;
        }
        return std::nullopt;
    };
    const auto direccion = [&](const Acustica::Muro& m) {
        const QPointF d(m.hasta.x - m.desde.x, m.hasta.y - m.desde.y);
        const double largo = std::hypot(d.x(), d.y());
        return largo > 0 ? d / largo : QPointF();
    };
    // Draws a stretch of wall measured from its start: on a wall from (0, 0) to (4, 0), desde 1
    // and ancho 2 run from (1, 0) to (3, 0). The thickness is in painter units and does not scale
    // with the room.
    const auto tramo = [&](const Acustica::Muro& m, double desde, double ancho, const QColor& color, double grosor) {
        const QPointF u = direccion(m);
        p.setPen(QPen(color, grosor));
        p.drawLine(t.enPantalla(mas(m.desde, u * desde)), t.enPantalla(mas(m.desde, u * (desde + ancho))));
    };

    QColor acento = Fichas::rgb(Fichas::primario().base());
    for (const Pieza& pieza : piezas) {
        if (pieza.tipo == Pieza::Tipo::nube)
            continue;
        const auto i = muroDe(pieza.cara);
        if (!i)
            continue;
        const Acustica::Muro& m = muros[*i];
        if (pieza.tipo == Pieza::Tipo::trampa) {
            // A trap sits at the corner where its wall starts, so the wall before it is needed,
            // wrapping from the first to the last. The triangle runs 0.5 room units along its own
            // wall and 0.5 back along the previous one, which relies on muros following the
            // outline in order.
            const Acustica::Muro& previo = muros[*i == 0 ? muros.size() - 1 : *i - 1];
            const QPointF u = direccion(m);
            const QPointF v = -direccion(previo);
            const QPointF esquina(m.desde.x, m.desde.y);
            const QPolygonF triangulo{t.enPantalla(esquina), t.enPantalla(esquina + 0.5 * u), t.enPantalla(esquina + 0.5 * v)};
            QColor ambar = Fichas::ambar().actual();
            // Halves whatever alpha the theme colour already has instead of replacing it.
            ambar.setAlphaF(0.5 * ambar.alphaF());
            p.setPen(Qt::NoPen);
            p.setBrush(ambar);
            p.drawPolygon(triangulo);
            continue;
        }
        QColor color = acento;
        color.setAlphaF(0.8);
        tramo(m, pieza.posicion, pieza.ancho, color, 2.5);
    }
    // Drawn after the pieces, so an opening stays visible where a piece overlaps it on the same
    // wall.
    for (const Abertura& a : recinto.aberturas) {
        const auto i = muroDe(a.cara);
        if (!i)
            continue;
        const bool vidrio = a.tipo == Abertura::Tipo::ventana || a.tipo == Abertura::Tipo::domo;
        tramo(muros[*i], a.aLaEsquina, a.ancho, vidrio ? Fichas::Plano::vidrioLinea().actual() : Fichas::tinta(0.45).actual(), 2.2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Fichas::tinta(0.6).actual());
    for (const Bocina& b : recinto.bocinas) {
        const QPointF c = t.enPantalla(Punto{b.x, b.y});
        if (b.letra == Bocina::Letra::sub)
            p.drawEllipse(c, 3, 3);
        else
            p.drawRoundedRect(QRectF(c - QPointF(2.4, 2.4), QSizeF(4.8, 4.8)), 1, 1);
    }
    // The listening point is optional. It reuses the empty pen set for the loudspeakers, so it has
    // no outline.
    if (recinto.escucha) {
        p.setBrush(acento);
        p.drawEllipse(t.enPantalla(*recinto.escucha), 2.6, 2.6);
    }
    p.restore();
}

} // namespace Miniatura
