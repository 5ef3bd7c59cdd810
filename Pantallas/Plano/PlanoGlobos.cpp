// The one hint the plan shows for the current tool and state, near the pointer or the room,
// and where a hint goes clear of the plan's bands and of a card laid over it.

#include "Pantallas/Plano/Plano.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/Globo.h"
#include "Pantallas/Plano/Rotulos.h"

#include <QMarginsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double entre(double v, double bajo, double alto)
{
    return std::min(std::max(v, bajo), alto);
}

QString nombreDeAbertura(Abertura::Tipo tipo)
{
    switch (tipo) {
    case Abertura::Tipo::ventana: return QStringLiteral("Ventana");
    case Abertura::Tipo::puerta: return QStringLiteral("Puerta");
    case Abertura::Tipo::vano: return QStringLiteral("Hueco");
    case Abertura::Tipo::domo: return QStringLiteral("Domo");
    }
    return {};
}

} // namespace

void Plano::pintarGlobos(QPainter& p, const Escena& e)
{
    conGlobo_ = false;
    if (!e.proyecto)
        return;
    // Hints keep to the part of the canvas the docked card leaves uncovered.
    const double W = e.libre.width(), H = e.lienzo.height();
    const auto& cursor = modelo.cursor();
    const QPointF C = cursor ? e.t.enPantalla(*cursor) : QPointF();
    const Vista v = modelo.vista();
    const Herramienta h = modelo.herramienta();
    const Recinto* r = e.recinto;
    // A balloon near a point, moved to lie whole in that part and clear of a card.
    const auto poner = [&](const Globo& globo, QPointF cerca) {
        if (const auto centro = lugarDeGlobo(cerca, globo.tamano(), e)) {
            globo.dibujar(p, *centro);
            conGlobo_ = true;
        }
    };

    if (const auto rotulo = modelo.rotuloDelArrastre(); rotulo && cursor)
        return poner(Globo{*rotulo, true}, QPointF(C.x() - 70, C.y()));
    if (v == Vista::diseno && !modelo.piezaArrastrada() && !modelo.piezaEstirada() && e.encima
        && e.encima->caso == Encima::Caso::pieza && cursor)
        if (const auto version = modelo.versionActiva())
            for (const auto& pieza : version->piezas)
                if (pieza.id == e.encima->id) {
                    const DetalleDePieza detalle{pieza, modelo.nombreDeCara(pieza.cara), modelo.enLaReflexion(pieza)};
                    const double mitad = detalle.tamano().height() / 2;
                    const QPointF cerca(entre(C.x() + 130, 130, W - 130),
                                        entre(C.y() - 70, std::max(70.0, mitad), H - std::max(70.0, mitad)));
                    if (const auto centro = lugarDeGlobo(cerca, detalle.tamano(), e)) {
                        detalle.dibujar(p, *centro);
                        conGlobo_ = true;
                    }
                    return;
                }
    if (const auto& trazo = modelo.trazo()) {
        if (trazo->size() > 2) {
            // Above the walls traced so far and their dimension line, not over their labels.
            double arriba = std::numeric_limits<double>::infinity();
            for (const Punto& q : *trazo)
                arriba = std::min(arriba, e.t.enPantalla(q).y());
            poner(Globo{QStringLiteral("Clic en el primer punto, ↩ o Esc para cerrar el recinto")},
                  QPointF(e.t.enPantalla(Blanco::centro(*trazo)).x(), std::max(arriba - 56, 20.0)));
        }
        else if (trazo->empty())
            poner(Globo{QStringLiteral("Clic pone el primer vértice · Esc para dejar de trazar")}, QPointF(W / 2, 40));
        return;
    }
    if (!r || r->vertices.size() < 3 || v != Vista::recinto)
        return;
    if (h == Herramienta::abertura && cursor) {
        const double ancho = modelo.aberturaNueva().ancho;
        if (const auto corto = Blanco::muroSinCupo(*cursor, *r, e.t, ancho))
            return poner(Globo{Idioma::traducir(QStringLiteral("No cabe: el muro mide %1 y la abertura %2"))
                                   .arg(Formato::m(corto->second, 2), Formato::m(ancho, 2))},
                         QPointF(C.x(), std::max(C.y() - 34, 20.0)));
        if (const auto otra = Blanco::estorbo(modelo, *cursor, *r))
            return poner(Globo{Idioma::traducir(QStringLiteral("Ahí ya hay una %1: las aberturas no se enciman"))
                                   .arg(Idioma::enMedioDeFrase(Idioma::traducir(nombreDeAbertura(otra->tipo))))},
                         QPointF(C.x(), std::max(C.y() - 34, 20.0)));
        return;
    }
    if (h == Herramienta::elegir && modelo.seleccion().caso != EstudioFacade::Seleccion::Caso::resumen
        && !modelo.arrastre() && e.proyecto->historial.empty()) {
        double maxX = r->vertices[0].x, minY = r->vertices[0].y;
        for (const auto& q : r->vertices) {
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
        }
        poner(Globo{QStringLiteral("Jala una esquina y se mueven dos muros")},
              QPointF(e.t.origen.x() + e.t.escala * maxX, e.t.origen.y() + e.t.escala * minY + 30));
    }
}

std::vector<QRectF> Plano::intocables(const Escena& e) const
{
    std::vector<QRectF> r;
    if (const auto clic = siguienteClic(e.t))
        r.push_back(*clic);
    if (const auto ancla = anclaDelObjeto())
        r.emplace_back(ancla->x() - 24, ancla->y() - 24, 48, 48);
    // A selected opening is the whole of its stretch of wall, with its handles.
    const auto& s = modelo.seleccion();
    if (s.caso == EstudioFacade::Seleccion::Caso::abertura && e.recinto)
        for (const Abertura& a : e.recinto->aberturas)
            if (a.id == s.id)
                if (const auto tramo = Blanco::extremos(a, *e.recinto))
                    r.push_back(QRectF(e.t.enPantalla(tramo->first), e.t.enPantalla(tramo->second))
                                    .normalized()
                                    .adjusted(-12, -12, 12, 12));
    return r;
}

std::optional<QPointF> Plano::lugarDeGlobo(QPointF cerca, QSizeF tamano, const Escena& e) const
{
    const double W = e.libre.width(), H = e.lienzo.height();
    const double w = tamano.width(), h = tamano.height();
    const double x0 = std::clamp(cerca.x(), w / 2 + holgura, std::max(w / 2 + holgura, W - w / 2 - holgura));
    // Between the legend's band and the band of the scale bar and view controls.
    const QMarginsF bandas = franjas(e.lienzo);
    const double arriba = std::max(bandas.top(), holgura) + h / 2, abajo = H - bandas.bottom() - h / 2;
    if (arriba > abajo)
        return std::nullopt;
    const auto fila = [&](double y) { return std::clamp(y, arriba, abajo); };
    const auto caja = [&](QPointF centro) { return QRectF(centro.x() - w / 2, centro.y() - h / 2, w, h); };

    // Where it would go for the card alone: its own place, else out of the card at its own
    // height first, else above the card or below it; in each row, on the side of the card
    // that keeps it nearest its own place.
    std::vector<QPointF> bases{QPointF(x0, fila(cerca.y()))};
    std::optional<QRectF> tapa;
    if (tarjetaEncima_) {
        tapa = tarjetaEncima_->adjusted(-holgura, -holgura, holgura, holgura);
        bases.clear();
        for (double y : {fila(cerca.y()), fila(tapa->top() - h / 2), fila(tapa->bottom() + h / 2)}) {
            if (!caja(QPointF(x0, y)).intersects(*tapa)) {
                bases.emplace_back(x0, y);
                continue;
            }
            std::optional<double> mejor;
            for (const auto& [a, b] : {std::pair{holgura, tapa->left()}, std::pair{tapa->right(), W - holgura}}) {
                if (b - a < w)
                    continue;
                const double x = std::clamp(x0, a + w / 2, b - w / 2);
                if (!mejor || std::abs(x - x0) < std::abs(*mejor - x0))
                    mejor = x;
            }
            if (mejor)
                bases.emplace_back(*mejor, y);
        }
    }

    // Near the first of those, the first place that covers none of the plan's objects and
    // labels, as the labels that may move find theirs; across no dimension line if it can.
    const std::vector<QRectF> nunca = intocables(e);
    Rotulos estorbos = e.rotulos;
    if (modelo.vista() == Vista::recinto && e.recinto)
        for (const Punto& q : e.recinto->vertices) {
            // The corner handles the first-use hint asks to pull.
            const QPointF c = e.t.enPantalla(q);
            estorbos.ocupar(QRectF(c.x() - 8, c.y() - 8, 16, 16));
        }
    for (const QRectF& c : nunca)
        estorbos.ocupar(c);
    if (tapa)
        estorbos.ocupar(*tapa);
    const QRectF dentro(QPointF(holgura, arriba - h / 2), QPointF(std::max(W - holgura, holgura + w), abajo + h / 2));
    for (const bool sinCruzarLineas : {true, false})
        for (const QPointF& base : bases)
            if (const auto lugar = estorbos.cerca(caja(base), dentro, 240, sinCruzarLineas))
                return lugar->center();

    // Nothing near is clear: the hint still shows where the card alone allows, since what
    // it says is needed now, as long as it leaves the selected object and the next click
    // free; else it waits, as it waits for room beside the card.
    for (const QPointF& base : bases)
        if (std::none_of(nunca.begin(), nunca.end(), [&](const QRectF& c) { return c.intersects(caja(base)); }))
            return base;
    return std::nullopt;
}
