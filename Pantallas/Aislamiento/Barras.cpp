/*
 * Draws third-octave bars with an optional reference curve, and answers what lies under the
 * pointer. escala derives the vertical range from the values and the reference, and dibujar packs
 * it with the cell width into a Geometria through which bars, grid and curve are placed. lectura
 * repeats the same cell arithmetic to turn a pointer position back into a band, so the left margin
 * and cell width must stay common to both. Nothing is kept between calls.
 */
#include "Pantallas/Aislamiento/Barras.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using Aislamiento::enBanda;
using Aislamiento::ListaDeTercios;

namespace {

constexpr double izquierda = 30;
constexpr double arriba = 16;

// P is the plot height, H less 16 above and 22 below. y grows downwards: e.hi lands on arriba and
// e.lo on arriba + P. With a range of 0 to 60 and P 120, 30 dB lies at 16 + 120 · 30 / 60 = 76.
struct Geometria {
    double W, H, c, P;
    Barras::Escala e;
    double y(double v) const { return arriba + P * (e.hi - v) / std::max(e.hi - e.lo, 1.0); }
    double centro(int i) const { return izquierda + c * (i + 0.5); }
};

// Goes negative when the width is below the left margin of 30, so callers that divide by it need
// their own floor.
double anchoDeCelda(double W) { return (W - izquierda) / Tercios::cuantos; }

// Both ends belong to the range. The index is not checked, so it must be a valid band.
bool dentro(std::pair<double, double> rango, int i)
{
    const double f = Tercios::centros[size_t(i)];
    return f >= rango.first && f <= rango.second;
}

void pintarBanda(QPainter& p, const Geometria& g, int i, const ListaDeTercios& valores,
                 const std::optional<ListaDeTercios>& referencia, bool malasArriba,
                 std::pair<double, double> rango, const std::vector<bool>& alLimite)
{
    const auto v = enBanda(valores, i);
    // Margins of 0.18 on each side and a bar of 0.64 fill the cell exactly.
    const double x = izquierda + g.c * i + 0.18 * g.c;
    const double ancho = 0.64 * g.c;
    if (v) {
        const double y0 = g.y(g.e.base);
        const double y1 = g.y(*v);
        const double top = std::min(y0, y1);
        // At least 2 high, so that a value equal to the base still shows.
        const double alto = std::max(std::abs(y0 - y1), 2.0);
        QPainterPath barra;
        barra.addRoundedRect(QRectF(x, top, ancho, alto), 2, 2);
        p.fillPath(barra, conOpacidad(colorDeAcento(), dentro(rango, i) ? 0.75 : 0.30));
        // Amber marks the distance by which a band misses the reference. With good values high, 38
        // against 42 paints the 4 dB above the bar; with malasArriba, 60 against 55 paints over
        // the bar's top 5 dB. A band without a reference gets none.
        if (const auto r = referencia ? enBanda(*referencia, i) : std::nullopt;
            r && (malasArriba ? *v > *r : *v < *r)) {
            const double ya = g.y(*v);
            const double yb = g.y(*r);
            p.fillRect(QRectF(x, std::min(ya, yb), ancho, std::abs(yb - ya)), conOpacidad(Fichas::ambar().actual(), 0.90));
        }
        // The flags may be fewer than the bands or absent altogether; bands past their end count
        // as not at the limit. The mark presents the value as an upper bound for levels and a
        // lower bound for differences.
        if (size_t(i) < alLimite.size() && alLimite[size_t(i)])
            TextoDeGrafica::dibujar(p, malasArriba ? QStringLiteral("≤") : QStringLiteral("≥"),
                                    {g.centro(i), top - 8}, TextoDeGrafica::fuente(10, QFont::DemiBold),
                                    Fichas::texto2().actual());
    }
}

} // namespace

namespace Barras {

// Reference values take part, so the curve fits too. Without a single number there is no scale,
// and dibujar stops at the background.
std::optional<Escala> escala(const ListaDeTercios& valores, const std::optional<ListaDeTercios>& referencia)
{
    std::vector<double> todos;
    for (const auto* lista : {&valores, referencia ? &*referencia : nullptr})
        if (lista)
            for (const auto& v : *lista)
                if (v)
                    todos.push_back(*v);
    if (todos.empty())
        return std::nullopt;
    const auto [m, M] = std::minmax_element(todos.begin(), todos.end());
    Escala e;
    // Values from 23.4 to 51.2 give lo 13, hi 58 and base 13. A lowest value of 5 gives lo 0
    // rather than −5. A lowest value of −3 gives lo −10 with base 0, so negative bars hang below
    // the zero line.
    e.lo = *m < 0 ? std::floor((*m - 4) / 10) * 10 : std::max(std::floor(*m - 10), 0.0);
    e.hi = std::ceil(*M + 6);
    e.base = std::max(e.lo, 0.0);
    return e;
}

std::vector<int> bandasRotuladas(double ancho, std::pair<double, double> rango)
{
    // Every band in wide cells; else every second, third… band, so that labels stay a
    // label's width apart, plus the range's ends, whose near neighbours give way.
    constexpr double rotulo = 26;
    const double celda = anchoDeCelda(ancho);
    // Cells of 12 give ceil(26 / 12) = 3, every third band. Cells of 28 would give 1, but the
    // minimum of 2 holds until cells pass 30. The floor of 1 keeps the division sound for tiny or
    // negative cells.
    const int paso = celda > 30 ? 1 : std::max(2, int(std::ceil(rotulo / std::max(celda, 1.0))));
    const auto extremo = [&](int i) {
        const double f = Tercios::centros[size_t(i)];
        // Exact comparison: an end of the range is only recognised when it equals a band centre.
        return f == rango.first || f == rango.second;
    };
    const auto cede = [&](int i) {
        for (int j = 0; j < Tercios::cuantos; ++j)
            if (j != i && extremo(j) && std::abs(j - i) * celda < rotulo)
                return true;
        return false;
    };
    std::vector<int> bandas;
    for (int i = 0; i < Tercios::cuantos; ++i)
        if (paso == 1 || extremo(i) || (i % paso == 0 && !cede(i)))
            bandas.push_back(i);
    return bandas;
}

void dibujar(QPainter& p, QSizeF tamano, const ListaDeTercios& valores, const std::optional<ListaDeTercios>& referencia,
             bool malasArriba, std::pair<double, double> rango, const std::vector<bool>& alLimite)
{
    const double W = tamano.width();
    const double H = tamano.height();
    const double c = anchoDeCelda(W);
    const QRectF plot(izquierda, arriba, W - izquierda, H - 22 - arriba);
    // The zones are painted before the scale is known, so an empty chart still shows them. The
    // early return also comes before save(), which keeps save and restore paired.
    ZonasDeFrecuencia::dibujarPorBanda(p, plot, {Tercios::centros.begin(), Tercios::centros.end()},
                                       [c](int i) { return std::pair{izquierda + c * i, izquierda + c * (i + 1)}; });
    const auto e = escala(valores, referencia);
    if (!e)
        return;
    const Geometria g{W, H, c, H - 38, *e};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const QFont cifras = TextoDeGrafica::fuente(9);
    // Grid lines fall on multiples of 10 inside the range: 13 to 58 gives 20, 30, 40 and 50.
    for (double v = std::ceil(e->lo / 10) * 10; v <= e->hi; v += 10) {
        p.fillRect(QRectF(izquierda, g.y(v) - 0.5, W - izquierda, 1), Fichas::filete().actual());
        TextoDeGrafica::dibujar(p, QString::asprintf("%lld", qint64(v)), {16, g.y(v)}, cifras, Fichas::texto3().actual());
    }
    for (int i = 0; i < Tercios::cuantos; ++i)
        pintarBanda(p, g, i, valores, referencia, malasArriba, rango, alLimite);
    for (int i : bandasRotuladas(W, rango))
        TextoDeGrafica::dibujar(p, Idioma::traducir(Tercios::rotulo(i)), {g.centro(i), H - 8}, cifras,
                                (dentro(rango, i) ? Fichas::texto2() : Fichas::texto3()).actual());

    // Drawn after the bars so that they do not cover it. Bands without a reference are skipped,
    // and the line runs straight between their neighbours.
    if (referencia) {
        QPainterPath curva;
        bool primero = true;
        for (int i = 0; i < Tercios::cuantos; ++i)
            if (const auto r = enBanda(*referencia, i)) {
                const QPointF q(g.centro(i), g.y(*r));
                primero ? curva.moveTo(q) : curva.lineTo(q);
                primero = false;
            }
        p.strokePath(curva, QPen(Fichas::texto().actual(), 1.6));
    }

    const QFont unidades = TextoDeGrafica::fuente(9, QFont::DemiBold);
    TextoDeGrafica::dibujar(p, QStringLiteral("dB"), {16, 4}, unidades, Fichas::texto3().actual());
    TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("tercio · Hz")), {W, 4}, unidades,
                            Fichas::texto3().actual(), TextoDeGrafica::Ancla::fin);
    p.restore();
}

std::optional<LecturaDeGrafica> lectura(QPointF punto, QSizeF tamano, const ListaDeTercios& valores,
                                        const std::optional<ListaDeTercios>& referencia, const QString& nombre)
{
    // Left of the plot is the dB axis, which has no band. The pointer's height plays no part.
    if (punto.x() < izquierda)
        return std::nullopt;
    const double c = anchoDeCelda(tamano.width());
    // With cells of 20, x = 95 gives int(65 / 20) = 3, and the read-out is placed at 30 + 20 · 3.5
    // = 100, that band's centre. The clamp gives the right edge to the last band.
    const int i = std::clamp(int((punto.x() - izquierda) / c), 0, Tercios::cuantos - 1);
    QStringList lineas;
    lineas << QStringLiteral("**") + Tercios::nombre(i) + QStringLiteral("** · ")
                  + Idioma::traducir(ZonasDeFrecuencia::zona(Tercios::centros[size_t(i)]));
    // A band past the end of the list adds no line, whereas an empty entry says that there is no
    // datum.
    if (size_t(i) < valores.size()) {
        if (const auto v = valores[size_t(i)])
            lineas << Idioma::imprimir(QStringLiteral("%@ %.1f dB"), nombre, *v);
        else
            lineas << Idioma::formato(QStringLiteral("%@ sin dato"), {nombre});
    }
    if (referencia)
        if (const auto r = enBanda(*referencia, i))
            lineas << traducidoCon("referencia %.0f dB", *r);
    // An empty text would otherwise leave a blank line in the read-out.
    lineas.removeAll(QString());
    return LecturaDeGrafica{izquierda + c * (i + 0.5), lineas.join(QLatin1Char('\n'))};
}

} // namespace Barras
