/*
 * Draws the speech transmission index measured in an office against the distance from the talker,
 * and finds the reading under a pointer position. Both dibujar() and lectura() take their points
 * from puntos() and build the same Geometria from them, so a reading lands on the drawn point as
 * long as both get the same size. Over the measurements go the fitted line and the distance marks
 * of the office result, when there is one. Nothing is kept between calls.
 */
#include "Pantallas/Aislamiento/GraficaDeOficina.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Pantallas/Analisis/MapaSTI.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Maps distance and index to pixels, with margins of 40 left, 10 right, 10 above and 28 below. At
// 450 by 238 with dMax 16, 8 m falls at x = 40 + 400 * 8 / 16 = 240 and an index of 0.5 at y =
// 110. The vertical axis is turned over, so 1 is at the top. dMax must not be zero.
struct Geometria {
    double w, h, dMax;
    double G() const { return w - 50; }
    double H() const { return h - 38; }
    double x(double d) const { return 40 + G() * d / dMax; }
    double y(double s) const { return 10 + H() * (1 - s); }
};

QPen raya(const QColor& color, double ancho, double on, double off)
{
    QPen pen(color, ancho, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dashes in pen widths, so the lengths are divided by the width to come out in
    // pixels: 5 at width 1.4 is passed as about 3.57. The width must not be zero.
    pen.setDashPattern({on / ancho, off / ancho});
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

namespace GraficaDeOficina {

// Points come sorted by distance because the curve joins them in this order; unsorted, it would
// run back and forth. The stable sort keeps points at equal distance in their stored order. A
// project without office data gives an empty list.
std::vector<PuntoDeOficina> puntos(const Proyecto& proyecto)
{
    std::vector<PuntoDeOficina> v;
    if (proyecto.oficina)
        for (const auto& [n, punto] : proyecto.oficina->medidos)
            v.push_back(punto);
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.distancia < b.distancia; });
    return v;
}

// The axis reaches at least 16 m, which also keeps Geometria from dividing by zero. A farthest
// point at 12 m still gives 16, and one at 20 m gives 20.
double distanciaMaxima(const std::vector<PuntoDeOficina>& puntos)
{
    double d = 16;
    for (const auto& p : puntos)
        d = std::max(d, p.distancia);
    return d;
}

QString palabra(double sti)
{
    return MapaSTI::calidad(sti);
}

void dibujar(QPainter& p, QSizeF tamano, const Proyecto& proyecto)
{
    const auto ps = puntos(proyecto);
    const Geometria g{tamano.width(), tamano.height(), distanciaMaxima(ps)};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont cifras = TextoDeGrafica::fuente(9.5);
    const QColor texto3 = Fichas::texto3().actual();
    // Only the message depends on this; the grid and axes are drawn all the same.
    if (ps.empty())
        TextoDeGrafica::dibujar(p,
                                Idioma::traducir(QStringLiteral("Todavía no hay puntos medidos: se miden en Medición, "
                                                                "uno por punto del recorrido.")),
                                {g.w / 2, g.h / 2}, TextoDeGrafica::fuente(12), texto3);
    for (double s : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        p.setPen(QPen(Fichas::filete().actual(), 1));
        p.drawLine(QPointF(40, g.y(s)), QPointF(g.w - 10, g.y(s)));
        TextoDeGrafica::dibujar(p, traducidoCon("%.2f", s), {22, g.y(s)}, cifras, texto3);
    }
    for (qint64 d = 0; double(d) <= g.dMax; d += 2) {
        // The last distance sits at the right edge: it keeps whole inside the chart.
        const QString rotulo = traducidoCon("%lld m", d);
        const double medio = QFontMetricsF(cifras).horizontalAdvance(rotulo) / 2;
        // With a width of 450, 16 m falls at 440; a label 30 wide would end at 455, so its centre
        // moves back to 434.
        TextoDeGrafica::dibujar(p, rotulo, {std::min(g.x(double(d)), g.w - medio - 1), g.h - 12}, cifras, texto3);
    }
    // The guides at 0.5 and 0.2 are the two levels that the line further down is fitted through.
    p.setPen(raya(Fichas::ambar().actual(), 1, 4, 3));
    p.drawLine(QPointF(40, g.y(0.5)), QPointF(g.w - 10, g.y(0.5)));
    p.setPen(raya(texto3, 1, 4, 3));
    p.drawLine(QPointF(40, g.y(0.2)), QPointF(g.w - 10, g.y(0.2)));

    const QColor acento = colorDeAcento();
    if (!ps.empty()) {
        QPainterPath linea(QPointF(g.x(ps[0].distancia), g.y(ps[0].sti)));
        for (const auto& q : ps)
            linea.lineTo(g.x(q.distancia), g.y(q.sti));
        p.strokePath(linea, QPen(acento, 2));
    }
    for (const auto& q : ps) {
        const QPointF c(g.x(q.distancia), g.y(q.sti));
        p.setPen(Qt::NoPen);
        p.setBrush(q.sti >= 0.5 ? Fichas::ambar().actual() : acento);
        p.drawEllipse(c, 4, 4);
        TextoDeGrafica::dibujar(p, traducidoCon("%.2f", q.sti), {c.x(), c.y() - 12}, cifras, Fichas::texto2().actual());
    }

    if (const auto r = Proyectos::resultadoOficina(proyecto)) {
        if (r->rD && r->rP && *r->rD != *r->rP) {
            // Rebuilds the straight line from its two known points, 0.5 at r_D and 0.2 at r_P.
            // With r_D 6 and r_P 12 the slope is -0.05 and b is 0.8, so the line goes from 0.7 at
            // 2 m to 0 at 16 m. The test above rules out equal distances, which would divide by
            // zero.
            const double a = -0.3 / (*r->rP - *r->rD);
            const double b = 0.5 - a * *r->rD;
            const double e = std::min(g.dMax, 16.0);
            p.setPen(raya(Fichas::texto2().actual(), 1.4, 5, 3));
            p.drawLine(QPointF(g.x(2), g.y(b + 2 * a)), QPointF(g.x(e), g.y(b + e * a)));
        }
        const std::pair<QString, std::optional<double>> marcas[] = {{QStringLiteral("r_D"), r->rD},
                                                                     {QStringLiteral("r_P"), r->rP}};
        for (const auto& [nombre, d] : marcas) {
            // A distance that is missing or lies past the right end of the axis gets no mark, as
            // it would fall outside the plot.
            if (!d || *d > g.dMax)
                continue;
            p.setPen(raya(conOpacidad(Fichas::acentoTexto().actual(), 0.6), 1, 2, 3));
            p.drawLine(QPointF(g.x(*d), 10), QPointF(g.x(*d), 10 + g.H()));
            TextoDeGrafica::dibujar(p, Idioma::traducir(nombre + QLatin1Char(' ') + Formato::m(*d, 1)),
                                    {g.x(*d) + 34, 20}, TextoDeGrafica::fuente(10, QFont::DemiBold),
                                    Fichas::acentoTexto().actual());
        }
    }
    p.restore();
}

// Gives no reading to the left of the axis, at x under 40, or when nothing has been measured; the
// second test also protects ps[0].
std::optional<LecturaDeGrafica> lectura(QPointF punto, QSizeF tamano, const Proyecto& proyecto)
{
    const auto ps = puntos(proyecto);
    if (punto.x() < 40 || ps.empty())
        return std::nullopt;
    const Geometria g{tamano.width(), tamano.height(), distanciaMaxima(ps)};
    const PuntoDeOficina* cerca = &ps[0];
    // Only the horizontal distance counts, so the pointer may be at any height. On a tie the
    // nearer point to the talker stays, because the comparison is strict and the list is sorted.
    for (const auto& q : ps)
        if (std::abs(g.x(q.distancia) - punto.x()) < std::abs(g.x(cerca->distancia) - punto.x()))
            cerca = &q;
    // The word fills the format untranslated.
    return LecturaDeGrafica{g.x(cerca->distancia),
                            Idioma::imprimir(QStringLiteral("**%.1f m** de quien habla\nSTI %.2f · %@\nhabla %.0f dB(A)"),
                                             cerca->distancia, cerca->sti, palabra(cerca->sti), cerca->hablaA)};
}

} // namespace GraficaDeOficina
