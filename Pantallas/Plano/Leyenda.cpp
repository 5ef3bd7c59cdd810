/*
 * Builds the plan's legends and lays them out as centred rows of mark and label. A factory picks
 * the items, lugares() turns them into boxes for a given width, and dibujar() paints into those
 * same boxes, moved to the band's corner. Since lugares() can be called alone, the plan can
 * reserve the legend's space without painting it, provided it passes the same width.
 */
#include "Pantallas/Plano/Leyenda.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Plano/Capas.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double anchoDeMarca = 14, altoDeFila = 14, entreMarcaYTexto = 6, entreItems = 18, entreFilas = 6;

QFont letraDeLeyenda()
{
    return Capas::letra(11);
}

// Each mark drawn in its own frame, centred on `c`.
void marca(QPainter& p, Leyenda::Marca m, const QColor& color, QPointF c)
{
    using M = Leyenda::Marca;
    // The diamond moves and turns the painter, and other cases change pen and brush; restoring at
    // the end keeps all that from reaching the label and the next mark.
    p.save();
    p.setBrush(Qt::NoBrush);
    switch (m) {
    case M::rombo: {
        p.translate(c);
        p.rotate(45);
        p.setPen(Capas::pluma(color, 1.4));
        // Inset by 0.7, half the pen, so the stroke's outer edge measures 8 across. The box and
        // the circles below are inset in the same way.
        p.drawRect(QRectF(-4 + 0.7, -4 + 0.7, 8 - 1.4, 8 - 1.4));
        break;
    }
    case M::caja: {
        QPainterPath caja;
        caja.addRoundedRect(QRectF(c.x() - 6.5 + 0.65, c.y() - 4.5 + 0.65, 13 - 1.3, 9 - 1.3), 2, 2);
        p.strokePath(caja, Capas::pluma(color, 1.3));
        break;
    }
    case M::circulo:
        p.setPen(Capas::pluma(color, 1.4));
        p.drawEllipse(c, 5.5 - 0.7, 5.5 - 0.7);
        break;
    case M::linea:
        p.fillRect(QRectF(c.x() - 7, c.y() - 0.7, 14, 1.4), color);
        break;
    case M::punteada:
        p.fillRect(QRectF(c.x() - 5, c.y() - 0.7, 4, 1.4), color);
        p.fillRect(QRectF(c.x() + 1, c.y() - 0.7, 4, 1.4), color);
        break;
    case M::aroPunteado:
        p.setPen(Capas::pluma(color, 1.3, {2, 2}));
        p.drawEllipse(c, 5.5 - 0.65, 5.5 - 0.65);
        break;
    case M::anilloParcial: {
        p.setPen(Capas::pluma(Fichas::control2(), 2.4));
        p.drawEllipse(c, 4.5, 4.5);
        QPainterPath arco;
        const QRectF caja(c.x() - 4.5, c.y() - 4.5, 9, 9);
        arco.arcMoveTo(caja, 90);
        // Qt counts angles anticlockwise from three o'clock, so this starts at the top and runs
        // 198 degrees clockwise, ending just past the bottom on the left. The arcMoveTo before it
        // keeps a stray line from joining the path's origin to the arc.
        arco.arcTo(caja, 90, -0.55 * 360);
        p.strokePath(arco, Capas::pluma(color, 2.4));
        break;
    }
    case M::anilloCompleto:
        p.setPen(Capas::pluma(color, 2.4));
        p.drawEllipse(c, 4.5, 4.5);
        break;
    case M::marcaRoja:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(c, 5.5, 5.5);
        Capas::texto(p, c, Idioma::traducir(QStringLiteral("!")), Capas::letra(8, QFont::Bold), Qt::white);
        break;
    }
    p.restore();
}

} // namespace

Leyenda Leyenda::deResumen()
{
    // The colours are stored as plain QColor, so a legend holds those in force when it was built.
    return {{{QStringLiteral("reflexión en el muro"), Fichas::ambar(), Marca::rombo},
             {QStringLiteral("bocina"), Fichas::Plano::vidrioLinea(), Marca::caja},
             {QStringLiteral("escucha"), Capas::acento(), Marca::circulo},
             {QStringLiteral("rebote"), Fichas::ambar(), Marca::linea},
             {QStringLiteral("directo"), Capas::acento(), Marca::punteada}}};
}

Leyenda Leyenda::deMedicion(bool aceptado)
{
    if (aceptado)
        return {{{QStringLiteral("por medir"), Capas::acento(), Marca::aroPunteado},
                 {QStringLiteral("a medias"), Fichas::verde(), Marca::anilloParcial},
                 {QStringLiteral("con bandas rechazadas"), Fichas::ambar(), Marca::anilloParcial},
                 {QStringLiteral("completa"), Fichas::verde(), Marca::anilloCompleto},
                 {QStringLiteral("rompe una regla"), Fichas::rellenoDePeligro(), Marca::marcaRoja},
                 {QStringLiteral("zona permitida"), Capas::acento(), Marca::punteada}}};
    return {{{QStringLiteral("no se puede"), Fichas::rojo(), Marca::caja},
             {QStringLiteral("sí se puede"), Fichas::verde(), Marca::caja},
             {QStringLiteral("posición que eligió la app"), Capas::acento(), Marca::circulo},
             {QStringLiteral("bocina"), Fichas::Plano::vidrioLinea(), Marca::caja}}};
}

// The result has one box per item in the same order, which dibujar() relies on to pair them by
// index. For widths 80, 70 and 60 in a band of 200, the first two start at 0 and 98 and end at
// 168, so centring moves them by 16. The third would reach 246, so it opens a second row and is
// moved by 70.
std::vector<QRectF> Leyenda::lugares(double ancho) const
{
    const QFontMetricsF m(letraDeLeyenda());
    const double alto = std::max(altoDeFila, m.height());
    std::vector<QRectF> r;
    r.reserve(items.size());
    // Rows first, left-aligned; then each row moved to the middle of the band.
    size_t inicioDeFila = 0;
    double x = 0, y = 0;
    const auto centrarFila = [&](size_t fin) {
        if (fin == inicioDeFila)
            return;
        // An item wider than the band leaves nothing to share out; the clamp keeps it at the left
        // edge instead of pulling it to a negative x.
        const double sobra = std::max(0.0, ancho - r[fin - 1].right());
        for (size_t i = inicioDeFila; i < fin; ++i)
            r[i].translate(sobra / 2, 0);
        inicioDeFila = fin;
    };
    for (const auto& item : items) {
        const double w = anchoDeMarca + entreMarcaYTexto + m.horizontalAdvance(Idioma::traducir(item.texto));
        // The x > 0 test lets the first item of a row stay however wide it is, so no empty row is
        // opened before it.
        if (x > 0 && x + w > ancho) {
            centrarFila(r.size());
            x = 0;
            y += alto + entreFilas;
        }
        r.emplace_back(x, y, w, alto);
        x += w + entreItems;
    }
    // Wrapping centres only the rows it closes, so the last one is centred here. With no items the
    // call returns before it reads a box.
    centrarFila(r.size());
    return r;
}

void Leyenda::dibujar(QPainter& p, QPointF esquina, double ancho) const
{
    const QFont f = letraDeLeyenda();
    const QFontMetricsF m(f);
    const auto cajas = lugares(ancho);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& r = items[i];
        const QRectF caja = cajas[i].translated(esquina);
        const double medio = caja.center().y();
        marca(p, r.marca, r.color, QPointF(caja.left() + anchoDeMarca / 2, medio));
        p.setFont(f);
        p.setPen(QColor(Fichas::texto2()));
        // Centres the span from ascent to descent on the mark's middle: with 10 and 4 the baseline
        // falls 3 below it, and the text reaches 7 either way.
        p.drawText(QPointF(caja.left() + anchoDeMarca + entreMarcaYTexto, medio + (m.ascent() - m.descent()) / 2),
                   Idioma::traducir(r.texto));
    }
}
