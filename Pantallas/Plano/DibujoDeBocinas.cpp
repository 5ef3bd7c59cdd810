// Loudspeakers, the listening point, their placement guides, early reflections and the
// open-office walk.

#include "Pantallas/Plano/Capas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Reflexiones.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Capas {

namespace {

using Letra = Bocina::Letra;

bool bocinaElegida(const EstudioFacade& modelo)
{
    return modelo.seleccion().caso == EstudioFacade::Seleccion::Caso::bocina;
}

// Where no deviation can be told it counts as 0, so the loudspeaker keeps the ordinary colour and
// gets no warning.
double desviacion(const Bocina& b, const Recinto& r)
{
    return Colocacion::desviacion(b, r).value_or(0);
}

// Signed degrees from the room's front to the point, seen from the listener.
double anguloDe(const Punto& q, const Recinto& r)
{
    // Needs a listener: r.escucha is dereferenced unchecked, so callers test it first. Without a
    // known front, the direction of negative y stands in.
    const Punto f = Colocacion::frente(r).value_or(Punto{0, -1});
    const double dx = q.x - r.escucha->x, dy = q.y - r.escucha->y;
    // Cross product over dot product, so the front need not have unit length. With the front at
    // (0, -1), a point 1 across and -1 along y from the listener gives atan2(1, 1), +45 degrees;
    // its mirror image gives -45.
    return std::atan2(f.x * dy - f.y * dx, f.x * dx + f.y * dy) * 180 / M_PI;
}

// The first match in the room's order, or null when that letter is not placed. The pointer looks
// into r.bocinas and lives no longer than that list.
const Bocina* primera(const Recinto& r, Letra letra)
{
    for (const auto& b : r.bocinas)
        if (b.letra == letra)
            return &b;
    return nullptr;
}

QPointF en(const Transformacion& t, const Bocina& b)
{
    return t.enPantalla(QPointF(b.x, b.y));
}

// Leaves its pen and brush set on the painter; the fillPath and strokePath calls around it bring
// their own, so they are not affected.
void circulo(QPainter& p, QPointF c, double radio, const QBrush& relleno, const QPen& borde)
{
    p.setPen(borde);
    p.setBrush(relleno);
    p.drawEllipse(c, radio, radio);
}

// The two earliest wall bounces of each loudspeaker, worked out once per room: the
// reflection search reads the catalogue and is too slow to repeat on every frame.
const std::vector<std::vector<Punto>>& rebotes(const Recinto& r)
{
    // A single entry, compared by the room's whole value: any change to the room, or another room,
    // replaces it. The returned reference therefore holds only until a call with a different room.
    // The room must have a listener.
    static std::optional<std::pair<Recinto, std::vector<std::vector<Punto>>>> cache;
    if (cache && cache->first == r)
        return cache->second;
    std::vector<std::vector<Punto>> todos;
    // One list per loudspeaker, pushed even when empty, so that index i here is index i in
    // r.bocinas; pintarReflexiones relies on it.
    for (const auto& b : r.bocinas)
        todos.push_back(rebotesMarcados(Acustica::reflexiones(b, *r.escucha, 1.2, r), r));
    cache = std::pair{r, std::move(todos)};
    return cache->second;
}

} // namespace

std::vector<Punto> rebotesMarcados(std::vector<Acustica::Reflexion> reflexiones, const Recinto& r)
{
    // Must come before the loop below, which dereferences the point of those that remain.
    std::erase_if(reflexiones, [](const auto& x) { return !x.punto; });
    // Stable, so bounces with equal delays keep the order of the search and the choice of two does
    // not flicker.
    std::stable_sort(reflexiones.begin(), reflexiones.end(),
                     [](const auto& x, const auto& y) { return x.retrasoMS < y.retrasoMS; });
    std::vector<Punto> puntos;
    // The outline test comes after the choice of two: with delays of 3, 5 and 8 ms and the second
    // lying 0.2 m off the walls, only the first is returned. Fewer than two reflections, or none,
    // simply shorten the loop.
    for (size_t k = 0; k < std::min<size_t>(2, reflexiones.size()); ++k)
        if (Acustica::distanciaAMuros(*reflexiones[k].punto, r) < 0.05)
            puntos.push_back(*reflexiones[k].punto);
    return puntos;
}

bool guiasDeBocinas(const EstudioFacade& modelo)
{
    return modelo.herramienta() == Herramienta::bocina || bocinaElegida(modelo);
}

void pintarBocinas(QPainter& p, const Escena& e)
{
    // The scene must carry a room. The listener may be missing: the boxes then stay unturned and
    // the listener's rings are skipped.
    const Recinto& r = *e.recinto;
    const auto& s = e.modelo.seleccion();
    const auto& arrastre = e.modelo.arrastre();
    using A = EstudioFacade::Arrastre::Caso;
    for (const auto& b : r.bocinas) {
        const QPointF P = en(e.t, b);
        // Three separate reasons to mark it: the pointer is over it, it is selected, or it is
        // being dragged.
        const bool marcada = (e.encima && *e.encima == Blanco::Encima::deBocina(b.letra))
                             || (s.caso == EstudioFacade::Seleccion::Caso::bocina && s.letra == b.letra)
                             || (arrastre && arrastre->caso == A::bocina && arrastre->letra == b.letra);
        // Painted first, so the symbol lies on top of its halo.
        if (marcada) {
            QColor borde = Fichas::acentoTexto();
            borde.setAlphaF(borde.alphaF() * 0.8);
            circulo(p, P, 22, acento(0.16), pluma(borde, 1.4));
        }
        p.save();
        p.translate(P);
        // The symbol's front is its local +y side, hence the quarter turn taken off. A listener
        // straight below gives 90 - 90 = 0, no turn; one straight to the right gives 0 - 90 = -90,
        // which swings the front to the right. The angle comes from room coordinates.
        if (r.escucha)
            p.rotate((std::atan2(r.escucha->y - b.y, r.escucha->x - b.x) - M_PI / 2) * 180 / M_PI);
        // Two concentric circles look alike at any angle, so the subwoofer shows no front.
        if (b.letra == Letra::sub) {
            circulo(p, {0, 0}, 14, QColor(Fichas::Plano::muro()), pluma(Fichas::Plano::globoBorde(), 1));
            circulo(p, {0, 0}, 7, Qt::NoBrush, pluma(Fichas::texto3(), 1.2));
        } else {
            QPainterPath caja;
            caja.addRoundedRect(QRectF(-13, -10, 26, 20), 3, 3);
            p.fillPath(caja, QColor(Fichas::Plano::muro()));
            p.strokePath(caja, pluma(Fichas::Plano::globoBorde(), 1));
            circulo(p, {0, 0}, 5, Qt::NoBrush, pluma(Fichas::texto3(), 1.2));
            // The thick line along local y = 10 marks the side that faces the listener.
            QPainterPath frente;
            frente.moveTo(-12, 10);
            frente.lineTo(12, 10);
            p.strokePath(frente, pluma(Fichas::Plano::vidrioLinea(), 2.4));
        }
        // Back to canvas coordinates before the name, which would otherwise turn with the box.
        p.restore();
        const QColor color = desviacion(b, r) > 0.5 ? QColor(Fichas::ambar()) : QColor(Fichas::Plano::vidrioLinea());
        const QString nombre = Idioma::traducir(Bocina::nombre(b.letra));
        // The font is also measured for the offset below: half its ascent added to 24 puts the top
        // of the letters about 24 under the centre, past a ring that ends at 22 + 0.7.
        const QFont f = letra(11, QFont::DemiBold);
        // Under the ring of a marked loudspeaker, not across it.
        const QPointF debajo = P + QPointF(0, marcada ? 24 + QFontMetricsF(f).ascent() / 2 : 24);
        texto(p, debajo, nombre, f, color);
        // The box turns with the listener: what it covers at any angle.
        e.rotulos.ocupar(marcada ? QRectF(P.x() - 23, P.y() - 23, 46, 46) : QRectF(P.x() - 17, P.y() - 17, 34, 34));
        // The name lies outside the square kept for the symbol, so it reserves its own box. That
        // square's 17 to each side covers the half diagonal of the 26 by 20 box, about 16.4.
        e.rotulos.ocupar(cajaDeTexto(debajo, nombre, f));
    }
    if (!r.escucha)
        return;
    const QPointF L = e.t.enPantalla(*r.escucha);
    // Only hovering or dragging fills the disc; unlike for a loudspeaker, the selection is not
    // consulted.
    if ((e.encima && e.encima->caso == Blanco::Encima::Caso::escucha) || (arrastre && arrastre->caso == A::escucha))
        circulo(p, L, 24, acento(0.16), Qt::NoPen);
    circulo(p, L, 18, Qt::NoBrush, pluma(acento(0.5), 1.4));
    circulo(p, L, 12, Qt::NoBrush, pluma(acento(), 1.4));
    // The outer ring reaches 18 + 0.7, so 19 to each side holds it; the wider hover disc is not
    // reserved.
    e.rotulos.ocupar(QRectF(L.x() - 19, L.y() - 19, 38, 38));
}

void pintarGuiasDeBocinas(QPainter& p, const Escena& e)
{
    const Recinto& r = *e.recinto;
    if (!r.escucha)
        return;
    const auto& modelo = e.modelo;
    const QPointF L = e.t.enPantalla(*r.escucha);
    const QPen guion = pluma(acento(0.45), 1, {3, 3});
    // Each guide is also recorded with the labels, so that those placed later can keep off it.
    auto linea = [&](QPointF a, QPointF b, const QPen& pen) {
        QPainterPath c;
        c.moveTo(a);
        c.lineTo(b);
        p.strokePath(c, pen);
        e.rotulos.trazar(a, b);
    };
    for (const auto& b : r.bocinas)
        if (b.letra != Letra::sub)
            linea(L, en(e.t, b), guion);

    const Bocina* A = primera(r, Letra::a);
    const Bocina* B = primera(r, Letra::b);
    // The arc and its pair of angles need both loudspeakers; with one of them missing this part is
    // skipped.
    if (A && B) {
        const QPointF a = en(e.t, *A), b = en(e.t, *B);
        // Measured from the nearer of the two, so the arc stops short of both: at 200 and 260 pt
        // away the radius is 84.
        const double radio = 0.42 * std::min(std::hypot(a.x() - L.x(), a.y() - L.y()),
                                             std::hypot(b.x() - L.x(), b.y() - L.y()));
        const double desde = std::atan2(a.y() - L.y(), a.x() - L.x()) * 180 / M_PI;
        double hasta = std::atan2(b.y() - L.y(), b.x() - L.x()) * 180 / M_PI;
        // atan2 jumps from 180 to -180. With A at 150 and B at -150 degrees, the end becomes 210
        // and the sweep 60; without this it would be -300, the long way round.
        if (hasta < desde)
            hasta += 360;
        const QRectF caja(L.x() - radio, L.y() - radio, 2 * radio, 2 * radio);
        QPainterPath arco;
        // Qt counts arc angles counter-clockwise, while atan2 on a canvas whose y grows downward
        // counts clockwise, hence the minus signs.
        arco.arcMoveTo(caja, -desde);
        arco.arcTo(caja, -desde, -(hasta - desde));
        p.strokePath(arco, pluma(acento(0.45), 1));
        e.rotulos.trazar(arco);
        QPointF m = (a + b) / 2 - L;
        double lm = std::hypot(m.x(), m.y());
        // With the listener on the midpoint between the two the length is 0; the floor of 1 avoids
        // dividing by it.
        if (lm <= 1)
            lm = 1;
        const QString t = QString::asprintf("%.0f° · %.0f°", std::abs(anguloDe({A->x, A->y}, r)),
                                            std::abs(anguloDe({B->x, B->y}, r)));
        // 12 pt beyond the arc, towards the midpoint of the pair: for a radius of 84 the label is
        // centred 96 from the listener.
        const QPointF centro = L + (radio + 12) * m / lm;
        texto(p, centro, Idioma::traducir(t), letra(10), Fichas::texto3());
        e.rotulos.ocupar(cajaDeTexto(centro, Idioma::traducir(t), letra(10)));
    }
    const auto& s = modelo.seleccion();
    const bool subElegido = s.caso == EstudioFacade::Seleccion::Caso::bocina && s.letra == Letra::sub;
    if (s.caso == EstudioFacade::Seleccion::Caso::bocina && s.letra != Letra::sub)
        if (const Bocina* S = primera(r, s.letra)) {
            // The same 0.5 threshold as the name's colour. Anything above it rounds to at least 1,
            // so the added note cannot read 0°.
            const double d = desviacion(*S, r);
            QString t = QString::asprintf("%.0f°", std::abs(anguloDe({S->x, S->y}, r)));
            if (d > 0.5)
                t += QString::asprintf(Idioma::traducir(QStringLiteral(" · se sale %.0f°")).toUtf8().constData(), d);
            // Above the loudspeaker, else as near there as is clear of the walls, the
            // corner handles and the other labels; over whatever lies there when nothing
            // near is clear.
            const QColor tono = d > 0.5 ? QColor(Fichas::ambar()) : QColor(Fichas::acentoTexto());
            const QRectF preferido = cajaDeChip(en(e.t, *S) + QPointF(0, -30), t);
            // Deferred rather than drawn now, so the search can take account of labels registered
            // in the meantime. The scene is captured by reference and must outlive this call; the
            // text, colour and box are copies. A chip's box is centred on its anchor, so the
            // centre of the place found serves as the anchor.
            e.rotulos.despues([&e, preferido, t, tono](QPainter& p) {
                const QRectF lugar =
                    e.rotulos.cerca(preferido, QRectF(QPointF(0, 0), e.libre), 90).value_or(preferido);
                e.rotulos.ocupar(lugar);
                chip(p, lugar.center(), t, letra(10.5), tono);
            });
        }
    // What follows suggests places: it needs the loudspeaker tool in hand, or the subwoofer
    // selected.
    if (modelo.herramienta() != Herramienta::bocina && !subElegido)
        return;
    const auto sigue = modelo.papelQueSigue();
    if (sigue && *sigue != Letra::sub)
        if (const auto ideal = Colocacion::ideal(*sigue, r)) {
            const QPointF i = e.t.enPantalla(*ideal);
            linea(L, i, guion);
            const QString nombre = Idioma::traducir(Bocina::nombre(*sigue));
            // Estimated from the number of letters, not measured: two give 25.2 and are raised to
            // 28, six give 51.6.
            const double w = std::max(6.6 * nombre.size() + 12, 28.0);
            QPainterPath pildora;
            pildora.addRoundedRect(QRectF(i.x() - w / 2, i.y() - 12, w, 24), 6, 6);
            p.strokePath(pildora, pluma(acento(), 1.5, {3, 2}));
            texto(p, i, nombre, letra(10, QFont::DemiBold), Fichas::acentoTexto());
            // Where the next loudspeaker is expected: its click must find the plan there.
            e.rotulos.ocupar(QRectF(i.x() - w / 2, i.y() - 12, w, 46));
            // This figure, 22 below the point, falls inside the box just reserved, which runs from
            // 12 above to 34 below, so it reserves none of its own.
            if (const auto angulo = Bocinas::angulo(*sigue, r.sistema))
                texto(p, i + QPointF(0, 22), Idioma::traducir(QString::asprintf("%.0f°", std::abs(angulo->ideal))),
                      letra(10), Fichas::texto3());
        }
    // The suggested spot is for when the subwoofer is the next to place or is the one selected.
    if (!(sigue && *sigue == Letra::sub) && !subElegido)
        return;
    const auto sugerido = modelo.subSugerido();
    if (!sugerido)
        return;
    // A subwoofer already within 0.2 m of the suggestion counts as there, and the mark would only
    // cover it.
    if (const Bocina* sub = primera(r, Letra::sub);
        sub && std::hypot(sub->x - sugerido->punto.x, sub->y - sugerido->punto.y) < 0.2)
        return;
    const QPointF q = e.t.enPantalla(sugerido->punto);
    circulo(p, q, 15, acento(0.14), pluma(acento(), 1.5, {3, 2}));
    e.rotulos.ocupar(QRectF(q.x() - 15, q.y() - 15, 30, 30));
    texto(p, q, Idioma::traducir(QStringLiteral("Sub")), letra(10), Fichas::acentoTexto());
    // The translated phrase is itself the format, so each translation must keep exactly one %.0f.
    // The temporary byte array lives until the end of the full expression, long enough for
    // asprintf to read it.
    QString t = QString::asprintf(Idioma::traducir(QStringLiteral("aquí: ±%.0f dB")).toUtf8().constData(),
                                  sugerido->graves);
    // The comparison is added only when the model has a figure for the present state, for example
    // "aquí: ±4 dB (ahora ±9)".
    if (const auto ahora = modelo.gravesEnLaEscucha())
        t += QString::asprintf(Idioma::traducir(QStringLiteral(" (ahora ±%.0f)")).toUtf8().constData(), *ahora);
    chip(p, q + QPointF(0, 28), t, letra(10.5), Fichas::acentoTexto());
    e.rotulos.ocupar(cajaDeChip(q + QPointF(0, 28), t));
}

void pintarReflexiones(QPainter& p, const Escena& e)
{
    const Recinto& r = *e.recinto;
    // The listener check also guards rebotes(), which dereferences it.
    if (!r.escucha || r.bocinas.empty())
        return;
    const QPointF L = e.t.enPantalla(*r.escucha);
    QColor ambar = Fichas::ambar();
    QColor rebote = ambar, relleno = ambar;
    rebote.setAlphaF(ambar.alphaF() * 0.75);
    relleno.setAlphaF(ambar.alphaF() * 0.3);
    const auto& todos = rebotes(r);
    // Walked by index because the loudspeakers and their bounce lists run in parallel.
    for (size_t i = 0; i < r.bocinas.size(); ++i) {
        const QPointF B = en(e.t, r.bocinas[i]);
        QPainterPath directo;
        directo.moveTo(B);
        directo.lineTo(L);
        p.strokePath(directo, pluma(acento(0.6), 1, {4, 4}));
        e.rotulos.trazar(directo);
        for (const Punto& R : todos[i]) {
            const QPointF c = e.t.enPantalla(R);
            // From the loudspeaker to the wall and on to the listener, one path per bounce.
            QPainterPath camino;
            camino.moveTo(B);
            camino.lineTo(c);
            camino.lineTo(L);
            p.strokePath(camino, pluma(rebote, 1));
            e.rotulos.trazar(camino);
            QPainterPath rombo;
            rombo.moveTo(c.x(), c.y() - 7);
            rombo.lineTo(c.x() + 7, c.y());
            rombo.lineTo(c.x(), c.y() + 7);
            rombo.lineTo(c.x() - 7, c.y());
            rombo.closeSubpath();
            p.fillPath(rombo, relleno);
            p.strokePath(rombo, pluma(ambar, 1.4));
        }
    }
}

void pintarRecorrido(QPainter& p, const Escena& e)
{
    if (!e.proyecto || !e.proyecto->oficina)
        return;
    const MedicionDeOficina& o = *e.proyecto->oficina;
    // Without a source there is no path and no talker, but the points below are still drawn.
    if (o.fuente) {
        const QPointF s = e.t.enPantalla(*o.fuente);
        QPainterPath camino;
        // The path joins the points in the order of the walk; with no points it holds only its
        // start.
        camino.moveTo(s);
        for (const auto& q : o.recorrido)
            camino.lineTo(e.t.enPantalla(q));
        p.strokePath(camino, pluma(acento(0.5), 1.4, {5, 4}));
        e.rotulos.trazar(camino);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(s.x() - 13, s.y() - 10, 26, 20), 3, 3);
        p.fillPath(caja, QColor(Fichas::Plano::muro()));
        p.strokePath(caja, pluma(acento(), 1.4));
        const QString habla = Idioma::traducir(QStringLiteral("habla"));
        texto(p, s + QPointF(0, 20), habla, letra(9.5), Fichas::acentoTexto());
        e.rotulos.ocupar(QRectF(s.x() - 14, s.y() - 11, 28, 22));
        e.rotulos.ocupar(cajaDeTexto(s + QPointF(0, 20), habla, letra(9.5)));
    }
    for (size_t i = 0; i < o.recorrido.size(); ++i) {
        const QPointF c = e.t.enPantalla(o.recorrido[i]);
        // Measurements are keyed by the point's index from 0, while the number painted counts from
        // 1: key 0 belongs to the point marked "1".
        const auto medido = o.medidos.find(qint64(i));
        const bool hecho = medido != o.medidos.end();
        // Here the high value is the one flagged: 0.50 turns amber, 0.49 stays green, and a point
        // not yet measured takes the accent colour.
        const QColor color = !hecho ? acento() : medido->second.sti >= 0.5 ? QColor(Fichas::ambar())
                                                                            : QColor(Fichas::verde());
        QColor tenue = color;
        tenue.setAlphaF(color.alphaF() * 0.16);
        // A dashed ring means still to be measured, a solid one measured.
        circulo(p, c, 10, tenue, hecho ? pluma(color, 1.6) : pluma(color, 1.6, {3, 2}));
        // Its number on the canvas's own colour, which the plan's zones would dim; small
        // enough to hide nothing of a neighbour standing close.
        circulo(p, c, 6, QColor(Fichas::lienzo()), Qt::NoPen);
        texto(p, c, QString::number(i + 1), letra(10, QFont::DemiBold), color);
        e.rotulos.ocupar(QRectF(c.x() - 11, c.y() - 11, 22, 22));
        if (!hecho)
            continue;
        // Under its point; over it where the points stand so close that the value under
        // the one before is in the way; beside it, else as near as is clear, where a line
        // of the plan runs through those.
        const QString sti = Idioma::traducir(QString::asprintf("%.2f", medido->second.sti));
        // Deferred so that the rings of the points further along the walk are already reserved
        // when a place is sought. The point and text are copied because they end with this turn of
        // the loop; the scene is held by reference and must still exist.
        e.rotulos.despues([&e, c, sti](QPainter& p) {
            const QFont f = letra(9.5);
            std::vector<QRectF> lugares;
            // The order is the preference: below, above, then right and left.
            for (double dy : {18.0, -18.0})
                lugares.push_back(cajaDeTexto(c + QPointF(0, dy), sti, f));
            // Half the text plus 14 leaves about 3 pt between it and the ring: a value 20 wide is
            // centred 24 from the point.
            const double w = QFontMetricsF(f).horizontalAdvance(sti) / 2 + 14;
            for (double dx : {w, -w})
                lugares.push_back(cajaDeTexto(c + QPointF(dx, 0), sti, f));
            const QRectF lienzo(QPointF(0, 0), e.lienzo);
            auto lugar = e.rotulos.primero(lugares, lienzo);
            // Only when none of the four will do: a search around the place below, then around the
            // one above.
            for (size_t i = 0; !lugar && i < 2; ++i)
                lugar = e.rotulos.cerca(lugares[i], lienzo, 24);
            // If that fails too, the value is left out, whereas the selected loudspeaker's chip
            // falls back on its preferred place. The place is reserved at once so the next
            // deferred label sees it.
            if (lugar) {
                e.rotulos.ocupar(*lugar);
                texto(p, lugar->center(), sti, f, Fichas::texto2());
            }
        });
    }
}

} // namespace Capas
