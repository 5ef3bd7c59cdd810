// The treatment pieces of the proposal being edited and the ghost of the piece to place.

#include "Pantallas/Plano/Capas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Primario.h"

#include <QPainter>

#include <cmath>

namespace Capas {

namespace {

// A piece together with how it is to be drawn. pintarPiezas fills these in before any drawing
// starts, and pintarPieza just reads them.
struct Dibujada {
    Pieza pieza;
    bool fantasma = false;
    bool elegida = false;
    // Counts the piece itself, so 1 means that nothing shares its stretch of wall. It is worked
    // out for placed panels and diffusers; other pieces and ghosts keep the default.
    int apiladas = 1;
    // Cleared for the upper pieces of a stack, so that their labels do not pile up on the same
    // spot of the plan.
    bool rotular = true;
};

double bordeBajo(const Pieza& p)
{
    // Without a set elevation the piece is centred at a height of 1.2, but never below the floor:
    // a height of 1.0 gives 0.7, and a height of 3.0 gives 0 instead of -0.3.
    return p.elevacion.value_or(std::max(1.2 - p.alto / 2, 0.0));
}

// These types lie along a wall as a band and can hang one above another, so they are the ones
// compared when stacks are counted.
bool enBanda(const Pieza& p)
{
    return p.tipo == Pieza::Tipo::panel || p.tipo == Pieza::Tipo::difusor;
}

QColor mezclado(double k)
{
    return Fichas::rgb(Primario::mezclar(Fichas::primario().base(), 0xFFFFFF, k));
}

// The piece's name in the person's language.
QString nombreDe(const Pieza& pieza)
{
    if (const auto material = Catalogo::material(pieza.material))
        return Catalogo::nombreMostrado(*material);
    return Idioma::traducir(Pieza::nombre(pieza.tipo));
}

// A label drawn once the frame's fixed labels are placed: the first form, centred on its
// point, that is clear there or within `alcance` of it; none when no form is.
void textoAparte(const Escena& e, std::vector<std::pair<QString, QPointF>> formas, const QFont& f,
                 const QColor& color, double alcance)
{
    // The work runs later, so the forms, font and colour are captured by value. The scene is
    // captured by reference and must still exist when the deferred labels are drawn.
    e.rotulos.despues([&e, formas = std::move(formas), f, color, alcance](QPainter& p) {
        for (const auto& [forma, ancla] : formas) {
            const QRectF caja = cajaDeTexto(ancla, forma, f);
            const auto lugar = e.rotulos.cerca(caja, QRectF(QPointF(0, 0), e.lienzo), alcance);
            if (!lugar)
                continue;
            // The place is reserved with a small margin, so the next deferred label does not touch
            // this one.
            e.rotulos.ocupar(lugar->adjusted(-2, -1, 2, 1));
            texto(p, lugar->center(), forma, f, color);
            return;
        }
    });
}

// Draws one piece by one of three routes: a cloud as a rectangle around its centre, a trap as a
// triangle in a corner, the rest as a band along a wall. The first two return early. Shapes are
// painted at once, while captions are queued in e.rotulos and drawn after the fixed labels. A
// piece whose place cannot be resolved draws nothing.
void pintarPieza(QPainter& p, const Escena& e, const Dibujada& d)
{
    const Pieza& pieza = d.pieza;
    const Recinto& r = *e.recinto;
    const Transformacion& t = e.t;
    const double grosor = d.elegida ? 2 : 1.3;
    // Dashes mark what is not fixed to the wall: a ghost still to be placed, or a cloud, even when
    // it is in place.
    const bool guion = d.fantasma || pieza.tipo == Pieza::Tipo::nube;
    auto contorno = [&](const QColor& color) {
        return guion ? pluma(color, grosor, {4, 3}) : pluma(color, grosor);
    };

    if (pieza.tipo == Pieza::Tipo::nube) {
        if (!pieza.centro)
            return;
        const double w = pieza.ancho * t.escala, h = pieza.alto * t.escala;
        const QPointF c = t.enPantalla(*pieza.centro);
        const QRectF caja(c.x() - w / 2, c.y() - h / 2, w, h);
        QPainterPath rect;
        rect.addRoundedRect(caja, 3, 3);
        p.fillPath(rect, acento(d.fantasma ? 0.10 : 0.14));
        p.strokePath(rect, contorno(acento(0.75)));
        e.rotulos.trazar(rect);
        QFont f = letra(9.5);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        const QString nube = Idioma::traducir(QStringLiteral("NUBE · TECHO"));
        // Over the cloud, else under it, else inside along its edges when it has the room,
        // once the loudspeakers and their names hold their places; else the nearest free
        // place around the first, off the cloud's outline; where none is near, on a plate
        // over whatever lies there.
        // Each place with a margin, so that the caption never runs into a loudspeaker's name.
        std::vector<QRectF> lugares;
        const double x = caja.center().x();
        // These two places are added whatever the cloud's size, so the list is never empty and
        // front() below is valid.
        for (const double y : {caja.top() - 9, caja.bottom() + 9})
            lugares.push_back(cajaDeTexto(QPointF(x, y), nube, f).adjusted(-4, -2, 4, 2));
        if (h >= 40)
            for (const double y : {caja.top() + 11, caja.bottom() - 11})
                // Inside only when the caption clears the cloud's own sides.
                if (const QRectF dentro = cajaDeTexto(QPointF(x, y), nube, f).adjusted(-4, -2, 4, 2);
                    dentro.left() > caja.left() && dentro.right() < caja.right())
                    lugares.push_back(dentro);
        e.rotulos.despues([&e, lugares, nube, f, caja](QPainter& p) {
            const QRectF lienzo(QPointF(0, 0), e.lienzo);
            auto libre = e.rotulos.primero(lugares, lienzo);
            if (!libre && e.recinto) {
                // On the floor, clear of the walls' band.
                const QPainterPath suelo = piso(*e.recinto, e.t);
                // The cloud's own box is reserved only after the listed places have failed.
                // Reserved earlier, it would rule out the places inside the cloud; left out here,
                // the wider search could put the caption across its outline.
                e.rotulos.ocupar(caja.adjusted(-1, -1, 1, 1));
                libre = e.rotulos.cerca(lugares.front(), suelo.boundingRect().adjusted(8, 8, -8, -8), 120);
                // The search is bounded by a rectangle, which in an L-shaped room also covers the
                // notch outside the floor. A place not wholly on the floor is dropped, and the
                // caption falls back to the plate.
                if (libre && !suelo.contains(*libre))
                    libre.reset();
            }
            const QRectF lugar = libre.value_or(lugares.front());
            if (!libre) {
                QPainterPath placa;
                placa.addRoundedRect(lugar, 3, 3);
                p.fillPath(placa, QColor(Fichas::rotulo()));
            }
            texto(p, lugar.center(), nube, f, Fichas::acentoTexto());
            e.rotulos.ocupar(lugar);
        });
        return;
    }
    if (pieza.tipo == Pieza::Tipo::trampa) {
        const auto k = Blanco::muroDeCara(r, pieza.cara);
        const int n = int(r.vertices.size());
        if (!k || n < 3)
            return;
        // The trap sits at vertex k, between the previous and next vertices of the closed outline.
        // Adding n before the remainder keeps the index from going negative: with four vertices, k
        // = 0 gives 3 and 1, and k = 3 gives 2 and 0.
        const Punto prev = r.vertices[size_t((*k - 1 + n) % n)], cur = r.vertices[size_t(*k)],
                    next = r.vertices[size_t((*k + 1) % n)];
        const double lp = std::hypot(prev.x - cur.x, prev.y - cur.y), ln = std::hypot(next.x - cur.x, next.y - cur.y);
        // Both lengths are divisors below, so a repeated vertex means no triangle.
        if (!(lp > 0) || !(ln > 0))
            return;
        QPainterPath tri;
        tri.moveTo(t.enPantalla(cur));
        // Each leg runs the piece's width along its wall, whatever the wall's length: from a
        // corner at (0,0) towards (0,3), a width of 0.6 ends at (0,0.6).
        tri.lineTo(t.enPantalla(Punto{cur.x + (prev.x - cur.x) / lp * pieza.ancho, cur.y + (prev.y - cur.y) / lp * pieza.ancho}));
        tri.lineTo(t.enPantalla(Punto{cur.x + (next.x - cur.x) / ln * pieza.ancho, cur.y + (next.y - cur.y) / ln * pieza.ancho}));
        tri.closeSubpath();
        QColor ambar = Fichas::ambar(), relleno = ambar;
        relleno.setAlphaF(ambar.alphaF() * (d.fantasma ? 0.15 : 0.28));
        p.fillPath(tri, relleno);
        p.strokePath(tri, contorno(ambar));
        // A trap in place is an object of the plan: labels that may move keep off it.
        if (!d.fantasma)
            e.rotulos.ocupar(tri.boundingRect());
        return;
    }
    const auto tramo = Blanco::extremosDePieza(pieza, r);
    if (!tramo)
        return;
    const QPointF a = t.enPantalla(tramo->first), b = t.enPantalla(tramo->second);
    const QPointF dd = b - a;
    const double lambda = std::hypot(dd.x(), dd.y());
    if (!(lambda > 0))
        return;
    // Panel and air gap in millimetres become metres and then points, with a floor of 5 so that
    // thin pieces stay visible. 50 + 50 mm is 10 points at scale 100, but at scale 40 the 4 points
    // are raised to 5.
    const double hondo = std::max(double(pieza.espesorMM + pieza.camaraMM) / 1000 * t.escala, 5.0);
    // Unit normal, a quarter turn from the direction a to b: (1,0) gives (0,1). The band, its
    // label and its handles all lie on this side, so swapping a and b would move them across the
    // wall line.
    const QPointF n = QPointF(-dd.y(), dd.x()) / lambda;
    QPainterPath banda;
    banda.moveTo(a);
    banda.lineTo(b);
    banda.lineTo(b + n * hondo);
    banda.lineTo(a + n * hondo);
    banda.closeSubpath();
    QColor relleno = pieza.tipo == Pieza::Tipo::difusor
                         ? QColor(Fichas::difusor())
                         : Fichas::dinamico([](bool claro) {
                               return claro ? mezclado(0.45) : Fichas::rgb(Fichas::primario().apagado());
                           }).actual();
    if (d.fantasma)
        relleno.setAlphaF(relleno.alphaF() * 0.4);
    p.fillPath(banda, relleno);
    p.strokePath(banda, contorno(d.elegida ? QColor(Qt::white) : acento()));
    e.rotulos.trazar(banda);
    const QPointF medio = (a + b) / 2;
    // Bands of 46 points or less get no label. In a stack the lowest piece carries it, and a
    // chosen piece always shows its own.
    if (!d.fantasma && lambda > 46 && (d.rotular || d.elegida)) {
        const QString nombre = nombreDe(pieza).section(QLatin1Char(' '), 0, 0);
        QString rotulo = nombre;
        // For a chosen piece in a stack the label gives its bottom and top heights, which the plan
        // cannot show: a bottom at 0.7 and a height of 1.0 read as 0.70 to 1.70. Otherwise it
        // gives the stack's count, if there is one, and the width.
        if (d.elegida && d.apiladas >= 2)
            rotulo = Idioma::formato(QStringLiteral("%@ · de %@ a %@"), {nombre, Formato::m(bordeBajo(pieza), 2),
                                                                        Formato::m(bordeBajo(pieza) + pieza.alto, 2)});
        else {
            if (d.apiladas >= 2)
                rotulo += QStringLiteral(" ×") + QString::number(d.apiladas);
            rotulo += QStringLiteral(" · ") + Formato::m(pieza.ancho, 2);
        }
        const QFont f = letra(9.5);
        const QColor color = d.elegida ? QColor(Fichas::texto()) : QColor(Fichas::texto3());
        // Beside the band, else as near it as the other labels allow; the bare name where
        // the whole label finds no room.
        std::vector<std::pair<QString, QPointF>> formas;
        for (const QString& forma : {rotulo, nombre}) {
            const double w = QFontMetricsF(f).horizontalAdvance(forma);
            QPointF ancla(medio.x() + (hondo + 11) * n.x(), medio.y() + (hondo + 11) * n.y());
            // Beside a wall that runs mostly up and down the screen, a centred label would overlap
            // the band, so it is pushed out by half its width. With w = 60 and n.x = 1 its centre
            // lies 36 points past the band, leaving a gap of 6. The width is measured per form, so
            // the short name gets its own anchor.
            if (std::abs(n.x()) > std::abs(n.y())) {
                ancla.setX(medio.x() + (hondo + 6) * n.x());
                // Leading text starts at the anchor, trailing text ends there.
                ancla.rx() += n.x() > 0 ? w / 2 : -w / 2;
            }
            formas.emplace_back(forma, ancla);
        }
        textoAparte(e, std::move(formas), f, color, 40);
    }
    // The chosen piece gets a round handle at each end, halfway into the band's depth.
    if (d.elegida && !d.fantasma) {
        p.setPen(pluma(Qt::white, 1.5));
        p.setBrush(acento());
        p.drawEllipse(a + n * hondo / 2, 5, 5);
        p.drawEllipse(b + n * hondo / 2, 5, 5);
        return;
    }
    if (!d.fantasma)
        return;
    // The chip aims at a point 26 beyond the band's far edge, on the same side as the band.
    const QPointF P = medio + n * (hondo + 26);
    const auto material = Catalogo::material(pieza.material);
    const QString nombre = material ? Catalogo::nombreMostrado(*material) : Idioma::traducir(QStringLiteral("Pieza"));
    // Ordered from longest to shortest: the form with the reflection note is tried first, then the
    // bare name. If neither finds room within 120 points, the ghost goes without a chip.
    QStringList formas{nombre};
    if (e.modelo.enLaReflexion(pieza))
        formas.prepend(nombre + Idioma::traducir(QStringLiteral(" · 1.ª reflexión")));
    e.rotulos.despues([&e, P, formas](QPainter& p) {
        // The chip's box, centred on a point, as wide as its text is drawn: a count of
        // characters underrates wide scripts and lets the text run over the box.
        const QFont f = letra(10);
        const auto cajaEn = [&f](QPointF c, const QString& t) {
            const double w = std::ceil(QFontMetricsF(f).horizontalAdvance(t)) + 16;
            return QRectF(c.x() - w / 2, c.y() - 9, w, 18);
        };
        const QRectF libre(QPointF(0, 0), e.libre);
        for (const QString& forma : formas) {
            const auto lugar = e.rotulos.cerca(cajaEn(P, forma), libre, 120);
            if (!lugar)
                continue;
            e.rotulos.ocupar(*lugar);
            QPainterPath caja;
            caja.addRoundedRect(*lugar, 5, 5);
            p.fillPath(caja, Fichas::dinamico([](bool claro) {
                                 return claro ? mezclado(0.88) : Fichas::rgb(Fichas::primario().hondo());
                             }).actual());
            p.strokePath(caja, pluma(acento(0.38), 1));
            texto(p, lugar->center(), forma, f, Fichas::acentoTexto());
            return;
        }
    });
}

} // namespace

// Gathers the active version's pieces, adds the ghosts for the tool in hand, works out the stacks
// and then draws. The stacks must be complete before the first pintarPieza call, because its label
// depends on them.
void pintarPiezas(QPainter& p, const Escena& e)
{
    const auto& modelo = e.modelo;
    std::vector<Dibujada> lista;
    if (const auto version = modelo.versionActiva())
        for (const auto& pieza : version->piezas)
            lista.push_back({pieza, false, modelo.piezaElegida() == pieza.id});
    // Taken before the ghosts are added, so that a piece not yet placed neither counts in a stack
    // nor takes over its label.
    const size_t reales = lista.size();
    const Herramienta h = modelo.herramienta();
    if ((h == Herramienta::pieza || h == Herramienta::trampa || h == Herramienta::difusor) && modelo.cursor())
        if (const auto puesta = modelo.colocacion(modelo.piezaNueva(), *modelo.cursor())) {
            lista.push_back({*puesta, true});
            if (modelo.simetrico())
                if (const auto espejo = modelo.simetrica(*puesta))
                    lista.push_back({*espejo, true});
        }
    for (size_t i = 0; i < reales; ++i) {
        Dibujada& d = lista[i];
        if (!enBanda(d.pieza))
            continue;
        int apiladas = 0;
        const Pieza* baja = nullptr;
        // The loop includes the piece itself, which is why a piece standing alone ends with a
        // count of 1.
        for (size_t j = 0; j < reales; ++j) {
            const Pieza& o = lista[j].pieza;
            // Two pieces share a stack when their spans on the same face overlap by more than
            // 0.001. Neighbours that merely touch stay apart: for spans 0 to 0.6 and 0.6 to 1.2,
            // the test 0.6 < 0.599 fails.
            if (!enBanda(o) || o.cara != d.pieza.cara || !(o.posicion < d.pieza.posicion + d.pieza.ancho - 0.001)
                || !(d.pieza.posicion < o.posicion + o.ancho - 0.001))
                continue;
            ++apiladas;
            // Equal heights are settled by the smaller position, and a full tie by list order,
            // since the comparisons are strict. Identical pieces therefore agree on a single one
            // to carry the label.
            if (!baja || bordeBajo(o) < bordeBajo(*baja)
                || (bordeBajo(o) == bordeBajo(*baja) && o.posicion < baja->posicion))
                baja = &o;
        }
        d.apiladas = apiladas;
        d.rotular = baja && baja->id == d.pieza.id;
    }
    // Ghosts were added last, so their shapes are painted over the placed pieces.
    for (const auto& d : lista)
        pintarPieza(p, e, d);
}

} // namespace Capas
