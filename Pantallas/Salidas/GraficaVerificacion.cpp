/*
 * Draws the reverberation chart and answers what lies under the pointer, both from the same plain
 * values and the same plot rectangle. The plot comes from the canvas size, one function gives each
 * band its x, and one top value scales the curves, the grid and the tolerance area, so a read-out
 * lands on the point that was drawn. A list that does not hold one value per band is left out of
 * the curves, while a missing value inside a complete list only breaks its line. The canvas asks
 * for a new set of values at each paint and each reading, so nothing is kept between them.
 */
#include "Pantallas/Salidas/GraficaVerificacion.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/Cifras.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Guards the drawing code, which indexes a list by band number without checking its length again.
bool completa(const std::vector<double>& v)
{
    return v.size() == size_t(Bandas::cuantas);
}

// Eight bands make seven equal steps: band 0 lies on the left edge and band 7 on the right one. In
// a plot 350 wide, band 2 is 100 from the left.
double xDe(int banda, const QRectF& m)
{
    return m.left() + banda / 7.0 * m.width();
}

// Accepts a list of any length: a band past its end reads as a dash, just like a value that is not
// finite.
QString segundos(const std::vector<double>& v, int i)
{
    return size_t(i) < v.size() && std::isfinite(v[size_t(i)]) ? QString::asprintf("%.2f s", v[size_t(i)])
                                                                : QStringLiteral("—");
}

} // namespace

// Takes 30 from the left and 6 from the right, 18 from the top and 34 from the bottom. A canvas of
// 400 × 170 leaves a plot of 364 × 118.
QRectF GraficaVerificacion::marco(QSizeF tamano)
{
    // Room above for the "s" of the vertical axis, below for the band names and the
    // horizontal axis's unit under them: all of it on the canvas.
    return {30, 18, tamano.width() - 36, tamano.height() - 18 - 34};
}

// A largest value of 2.0 s gives 2.2, while 0.6 s would give 0.66 and is raised to 1. The result
// is always positive, so the divisions by it hold.
double GraficaVerificacion::tope() const
{
    // Stays infinite when no list holds a finite value, which is how the empty case is told apart
    // below.
    double mayor = -std::numeric_limits<double>::infinity();
    for (const auto* lista : {&antes, &despues, &prometido})
        for (double v : *lista)
            if (std::isfinite(v))
                mayor = std::max(mayor, v);
    if (!std::isfinite(mayor))
        return 1.1;
    return std::max(mayor * 1.1, 1.0);
}

std::vector<double> GraficaVerificacion::rejilla() const
{
    std::vector<double> valores;
    const double arriba = tope();
    // A top of 1.1 gives lines at 0.5 and 1.0; a top of exactly 1 gives only 0.5, as the
    // comparison is strict.
    for (int k = 1; k * 0.5 < arriba; ++k)
        valores.push_back(k * 0.5);
    return valores;
}

std::optional<double> GraficaVerificacion::finDeLaSombra(const QRectF& m) const
{
    // Written as a negated comparison so that a limit that is not a number also gives no shading.
    if (!(schroeder > Bandas::centros[0]))
        return std::nullopt;
    // Ends on the last band whose centre is below the limit; the shade then reaches half a step
    // past it. With a limit of 200 Hz that is the 125 Hz band, k = 1, and the edge falls at 1.5
    // sevenths of the width.
    int k = 0;
    for (int i = 0; i < Bandas::cuantas; ++i)
        if (Bandas::centros[size_t(i)] < schroeder)
            k = i;
    return m.left() + (k + 0.5) / 7.0 * m.width();
}

std::vector<std::vector<QPointF>> GraficaVerificacion::tramos(const std::vector<double>& valores, const QRectF& m) const
{
    std::vector<std::vector<QPointF>> piezas;
    if (!completa(valores))
        return piezas;
    const double arriba = tope();
    // Set at the start and after each gap, so a piece is opened only when a finite value arrives
    // and no piece is ever empty. Values 0.5, 0.6, missing, 0.4 and on give two pieces, the first
    // of two points.
    bool nueva = true;
    for (int i = 0; i < Bandas::cuantas; ++i) {
        const double v = valores[size_t(i)];
        if (!std::isfinite(v)) {
            nueva = true;
            continue;
        }
        // Screen y grows downwards, so the value is subtracted from the bottom; the clamp keeps a
        // negative value on the axis.
        const double y = std::clamp(m.bottom() - v / arriba * m.height(), m.top(), m.bottom());
        if (nueva)
            piezas.emplace_back();
        piezas.back().push_back({xDe(i, m), y});
        nueva = false;
    }
    return piezas;
}

// With the plot starting at 30 and 350 wide, x = 105 is 1.5 steps in and reads band 2. The width
// test also prevents a division by zero.
std::optional<int> GraficaVerificacion::bandaEn(double x, const QRectF& m)
{
    if (!(m.width() > 0) || x < m.left() - 10 || x > m.right() + 10)
        return std::nullopt;
    // Halfway between two bands reads the higher one.
    const int i = int(std::floor((x - m.left()) / m.width() * 7 + 0.5));
    // The tolerated 10 on either side can round to -1 or 8 in a narrow plot, and callers index
    // with the result.
    return std::clamp(i, 0, 7);
}

std::optional<LecturaDeGrafica> GraficaVerificacion::leer(QPointF punto, QSizeF tamano) const
{
    const QRectF m = marco(tamano);
    const std::optional<int> banda = bandaEn(punto.x(), m);
    if (!banda)
        return std::nullopt;
    const int i = *banda;
    QString titulo = QStringLiteral("**") + Bandas::nombre(i) + QStringLiteral("**");
    // The same strict comparison as the shading, so the title and the shaded area agree on each
    // band.
    if (Bandas::centros[size_t(i)] < schroeder)
        titulo += Idioma::traducir(QStringLiteral(" · bajo Schroeder"));
    QStringList lineas{titulo, Idioma::formato(QStringLiteral("antes %@"), {segundos(antes, i)}),
                       Idioma::formato(QStringLiteral("después %@"), {segundos(despues, i)})};
    if (size_t(i) < prometido.size())
        lineas << Idioma::formato(QStringLiteral("prometido %@ ± "), {segundos(prometido, i)})
                      + QString::asprintf("%.2f", objetivo.tolerancia);
    // The read-out is placed at the band's own x, not at the pointer's.
    return LecturaDeGrafica{xDe(i, m), lineas.join(QLatin1Char('\n'))};
}

QString GraficaVerificacion::rotuloDeSchroeder() const
{
    return Cifras::rotuloDeSchroeder(schroeder, schroederEstimado, schroederDeOtroBarrido);
}

// Paints from back to front: grid and labels, shading, tolerance area, promise, before, and the
// measurement after installation on top.
void GraficaVerificacion::pintar(QPainter& p, QSizeF tamano) const
{
    const QRectF m = marco(tamano);
    const double arriba = tope();
    p.setRenderHint(QPainter::Antialiasing);
    // The horizontal axis runs from 0 to 7 in band numbers, matching the positions used for the
    // labels and the curves.
    const Ejes ejes = Ejes::lineal(m, 0, 7, 0, arriba);
    ejes.rejillaY(p, rejilla(), [](double v) { return QString::asprintf("%.1f", v); });
    ejes.unidades(p, Idioma::traducir(QStringLiteral("octava · Hz")), QStringLiteral("s"));
    for (int i = 0; i < Bandas::cuantas; ++i)
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bandas::rotulo(i)), {xDe(i, m), m.bottom() + 10},
                                TextoDeGrafica::fuente(9), Fichas::texto3().actual());

    if (const std::optional<double> fin = finDeLaSombra(m)) {
        const QColor sombra = conOpacidad(Fichas::rojo().actual(), 0.06);
        p.fillRect(QRectF(QPointF(m.left(), m.top()), QPointF(*fin, m.bottom())), sombra);
        // The label lies on the shade, over whichever surface holds the chart.
        const QColor tinta = Contraste::legible(
            TextoDeGrafica::legible(Fichas::coral()),
            {Contraste::sobre(sombra, Fichas::lienzo().actual()), Contraste::sobre(sombra, Fichas::hondo().actual())},
            Contraste::minimoDeTexto + 0.1);
        // Beside the shade's edge, but never out of the plot on its left.
        const QString rotulo = rotuloDeSchroeder();
        const QFont fuente = TextoDeGrafica::fuente(8.5);
        QRectF caja = TextoDeGrafica::caja(rotulo, {*fin - 50, m.top() + 8}, fuente);
        if (caja.left() < m.left())
            caja.moveLeft(m.left());
        TextoDeGrafica::dibujar(p, rotulo, TextoDeGrafica::anclaDe(caja), fuente, tinta);
    }

    const QColor acento = colorDeAcento();
    const auto linea = [&](const std::vector<double>& valores, QPen pluma) {
        pluma.setCapStyle(Qt::FlatCap);
        pluma.setJoinStyle(Qt::RoundJoin);
        p.setPen(pluma);
        p.setBrush(Qt::NoBrush);
        for (const std::vector<QPointF>& tramo : tramos(valores, m))
            p.drawPolyline(tramo.data(), int(tramo.size()));
    };
    if (completa(prometido)) {
        // The tolerance only over the bands that hold a promise.
        QPainterPath banda;
        const auto y = [&](double v) { return m.bottom() - v / arriba * m.height(); };
        // Walks the list in runs of finite values. With bands 0 and 1 missing, the run is 2 to 7:
        // its upper edge goes left to right, its lower edge comes back right to left, and the
        // subpath is closed before the next run starts.
        for (int desde = 0; desde < Bandas::cuantas;) {
            if (!std::isfinite(prometido[size_t(desde)])) {
                ++desde;
                continue;
            }
            int hasta = desde;
            while (hasta + 1 < Bandas::cuantas && std::isfinite(prometido[size_t(hasta + 1)]))
                ++hasta;
            for (int i = desde; i <= hasta; ++i) {
                const QPointF q(xDe(i, m), y(prometido[size_t(i)] + objetivo.tolerancia));
                i == desde ? banda.moveTo(q) : banda.lineTo(q);
            }
            for (int i = hasta; i >= desde; --i)
                banda.lineTo(xDe(i, m), y(prometido[size_t(i)] - objetivo.tolerancia));
            banda.closeSubpath();
            desde = hasta + 1;
        }
        p.fillPath(banda, conOpacidad(acento, 0.14));
        QPen discontinua(conOpacidad(acento, 0.8), 1);
        // Dashes are measured in pen widths; the pen is 1 wide, so they are 4 long with gaps of 3.
        discontinua.setDashPattern({4, 3});
        linea(prometido, discontinua);
    }
    if (completa(antes))
        linea(antes, QPen(Fichas::texto2().actual(), 1.4));
    if (completa(despues))
        linea(despues, QPen(acento, 2));
}

LienzoDeGrafica* GraficaVerificacion::crear(std::function<GraficaVerificacion()> valores, QWidget* padre)
{
    // Each callback holds its own copy of the function, so whatever that function refers to must
    // outlive the canvas.
    auto* lienzo = new LienzoDeGrafica([valores](QPainter& p, QSizeF t) { valores().pintar(p, t); },
                                       [valores](QPointF punto, QSizeF t) { return valores().leer(punto, t); }, padre);
    lienzo->setObjectName(QStringLiteral("graficaVerificacion"));
    lienzo->setMinimumHeight(170);
    lienzo->setMaximumHeight(170);
    return lienzo;
}
