/*
 * Draws the report's reverberation chart onto a painter the caller supplies, keeping no state
 * between calls. The top of the vertical scale is worked out once per drawing from the series, and
 * the same figure places the curves, the target band and the axis labels, so the three agree.
 * Layers go from back to front: target band, low-frequency shade, labels, curves, unit titles and
 * legend. Missing values are non-finite doubles; they break a curve and do not affect the scale.
 */
#include "Pantallas/Informe/GraficaDePapel.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Labels beyond this many would only pile up; real reverberation times never get near.
constexpr int marcasMaximas = 100;
// With fewer labels than this, marcas tries the finer steps below.
constexpr size_t marcasMinimas = 3;
// Coarse to fine, since marcas stops at the first step that gives enough labels or packs them too
// tightly; if 0.2 is too dense, 0.1 is too.
constexpr double pasosFinos[] = {0.2, 0.1};
// The unit sits this far above the plot's top edge.
constexpr double separacionDelRotulo = 2;

QFont sistema(double puntos, QFont::Weight peso = QFont::Normal)
{
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(peso);
    return fuente;
}

// Measures with the metrics of the painter's own device, because a PDF page and a screen can
// differ in resolution and the widths place the text. Without a device it falls back to the
// default metrics.
QSizeF medir(QPainter& pintor, const QFont& fuente, const QString& texto)
{
    const QFontMetricsF m = pintor.device() ? QFontMetricsF(fuente, pintor.device()) : QFontMetricsF(fuente);
    return {m.horizontalAdvance(texto), m.height()};
}

enum class Ancla { centro, derecha };

// Draws one line of text centred vertically on `punto`, centred on it or ending at it.
double rotular(QPainter& pintor, const QString& texto, const QFont& fuente, const QColor& color, QPointF punto,
               Ancla ancla)
{
    const QSizeF t = medir(pintor, fuente, texto);
    const double x = ancla == Ancla::centro ? punto.x() - t.width() / 2 : punto.x() - t.width();
    pintor.setFont(fuente);
    pintor.setPen(color);
    // The rectangle is exactly the size of the text, so the horizontal placement is settled by x
    // alone and the alignment flag has no slack to move it.
    pintor.drawText(QRectF(x, punto.y() - t.height() / 2, t.width(), t.height()),
                    Qt::AlignCenter | Qt::TextSingleLine, texto);
    return t.width();
}

QColor conOpacidad(QColor color, double opacidad)
{
    color.setAlphaF(float(opacidad));
    return color;
}

} // namespace

// Example: a largest value of 2.0 s gives 2.2, and 0.6 s gives 0.66, raised to 1.0. The result is
// finite and at least 1.0, which lets dibujar divide by it without a check.
double GraficaDePapel::ymax(const std::vector<SerieDePapel>& series)
{
    std::optional<double> mayor;
    for (const SerieDePapel& serie : series)
        for (const double v : serie.valores)
            if (std::isfinite(v))
                mayor = std::max(mayor.value_or(v), v);
    if (!mayor)
        return 1.1;
    // A huge finite value can overflow to infinity when multiplied; the largest double stands in
    // so that the scale stays finite.
    const double tope = *mayor * 1.1;
    if (!std::isfinite(tope))
        return std::numeric_limits<double>::max();
    return std::max(tope, 1.0);
}

std::vector<double> GraficaDePapel::marcas(double ymax, double alto)
{
    std::vector<double> resultado;
    // The negated comparisons are deliberate in form: together with isfinite they turn away zero,
    // negative and NaN sizes before the division in enPuntos.
    if (!std::isfinite(ymax) || !(ymax > 0) || !std::isfinite(alto) || !(alto > 0))
        return resultado;
    const auto enPuntos = [&](double segundos) { return segundos / ymax * alto; };
    // 0.5, 1, 2, 5, 10, 20, 50, … s
    double paso = 0.5;
    // The factors 2, 2, 2.5 repeat, which takes 0.5 to 1, 2, 5, 10, 20, 50. On a plot too low for
    // two labels the step may grow to infinity; that ends the loop and the axis gets no labels.
    for (int k = 0; enPuntos(paso) < separacionDeMarcas && std::isfinite(paso); ++k)
        paso *= k % 3 == 2 ? 2.5 : 2;
    if (!std::isfinite(paso))
        return resultado;
    const auto conPaso = [&](double p) {
        std::vector<double> valores;
        for (int i = 1; i <= marcasMaximas && p * i < ymax; ++i) {
            // Tenths are counted whole so that 3 × 0.2 is the 0.6 a reader expects.
            const double v = p < 1 ? std::round(p * i * 10) / 10 : p * i;
            // The unit is centred separacionDelRotulo above the top edge, so that distance counts
            // towards the gap. With ymax 1.1 on 100 points, 1.0 lies 9.1 points below the top; 9.1
            // + 2 is under 12 and the label is dropped.
            if (enPuntos(ymax - v) + separacionDelRotulo >= separacionDeMarcas)
                valores.push_back(v);
        }
        return valores;
    };
    resultado = conPaso(paso);
    // A typical room (0.3 to 1 s) would get a lone "0.5": finer steps, while their labels
    // still stand apart, until the axis reads from at least three.
    for (const double fino : pasosFinos) {
        // Continuing the example of ymax 1.1 on 100 points: the 0.5 step leaves one label, 0.2 s
        // spans 18 points and gives 0.2, 0.4, 0.6 and 0.8, and then 0.1 is not tried.
        if (resultado.size() >= marcasMinimas || fino >= paso || enPuntos(fino) < separacionDeMarcas)
            break;
        std::vector<double> otro = conPaso(fino);
        if (otro.size() > resultado.size())
            resultado = std::move(otro);
    }
    return resultado;
}

// The comparison is strict, so 125 Hz exactly gives the 63 Hz band, while 200 Hz gives the 125 Hz
// band. A frequency at or below the lowest centre, or NaN, gives none and dibujar leaves out the
// shade.
std::optional<int> GraficaDePapel::bandaBajoSchroeder(double schroeder)
{
    std::optional<int> banda;
    for (int i = 0; i < Bandas::cuantas; ++i)
        if (Bandas::centros[i] < schroeder)
            banda = i;
    return banda;
}

void GraficaDePapel::dibujar(QPainter& pintor, QSizeF tamano) const
{
    const double minX = 26, maxX = tamano.width() - 6;
    const double minY = 6, maxY = tamano.height() - 16;
    const double ancho = maxX - minX, alto = maxY - minY;
    if (!(ancho > 0) || !(alto > 0))
        return;
    const double tope = ymax(series);
    const auto y = [&](double v) { return maxY - v / tope * alto; };
    // Eight bands span seven equal intervals: band 0 sits on the left edge and band 7 on the
    // right.
    const auto x = [&](int i) { return minX + i / 7.0 * ancho; };
    const QColor marca = Fichas::Papel::marca();

    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);

    const double t = objetivo.t, tol = objetivo.tolerancia;
    if (std::isfinite(t) && std::isfinite(tol)) {
        const double arriba = y(t + tol), abajo = y(t - tol);
        if (std::isfinite(arriba) && std::isfinite(abajo))
            pintor.fillRect(QRectF(QPointF(minX, arriba), QPointF(maxX, abajo)).normalized(), conOpacidad(marca, 0.1));
    }

    // The shade ends halfway to the next band centre: for band 1 it covers 1.5/7 of the width.
    if (const std::optional<int> k = bandaBajoSchroeder(schroeder))
        pintor.fillRect(QRectF(minX, minY, (*k + 0.5) / 7 * ancho, alto), QColor::fromRgbF(0, 0, 0, 0.04f));

    const QFont chica = sistema(7);
    for (const double v : marcas(tope, alto))
        rotular(pintor, Idioma::traducir(QString::asprintf("%.1f", v)), chica, Fichas::Papel::tinta3(), {12, y(v)},
                Ancla::centro);
    for (int i = 0; i < Bandas::cuantas; ++i)
        rotular(pintor, Idioma::traducir(Bandas::rotulo(i)), chica, Fichas::Papel::tinta3(), {x(i), maxY + 9},
                Ancla::centro);

    for (const SerieDePapel& serie : series) {
        // The loop below indexes one value per band, so a series of another length is not drawn as
        // a curve.
        if (int(serie.valores.size()) != Bandas::cuantas)
            continue;
        QPainterPath ruta;
        // True while the previous band had a value. After a gap the next point starts a new
        // stretch with moveTo, so no line bridges the missing band.
        bool enTramo = false;
        for (int i = 0; i < Bandas::cuantas; ++i) {
            const double v = serie.valores[i];
            if (!std::isfinite(v)) {
                enTramo = false;
                continue;
            }
            // Clamping needs minY below maxY, which the size check at the start ensures.
            const QPointF punto(x(i), std::clamp(y(v), minY, maxY));
            enTramo ? ruta.lineTo(punto) : ruta.moveTo(punto);
            enTramo = true;
        }
        QPen pluma(serie.color, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        pluma.setMiterLimit(10);
        pintor.strokePath(ruta, pluma);
    }

    const QFont titulo = sistema(7, QFont::DemiBold);
    rotular(pintor, Idioma::traducir(QStringLiteral("s")), titulo, Fichas::Papel::tinta3(), {12, minY - separacionDelRotulo},
            Ancla::centro);
    // The centre falls 2 points below the height given (maxY is that height less 16), so the text
    // needs free paper under the drawing.
    rotular(pintor, Idioma::traducir(QStringLiteral("octava · Hz")), titulo, Fichas::Papel::tinta3(),
            {maxX, maxY + 18}, Ancla::derecha);

    // The legend is laid out from the right so that it ends at the plot's edge.
    std::vector<std::pair<QString, QColor>> leyenda;
    for (const SerieDePapel& serie : series)
        leyenda.emplace_back(serie.nombre, serie.color);
    leyenda.emplace_back(QStringLiteral("objetivo ± tolerancia"), conOpacidad(marca, 0.4));
    double derecha = maxX;
    // Walking backwards puts the target at the right edge and keeps the series in reading order to
    // its left. Each step leaves the text, 4 points, a 10-point swatch and 10 more points before
    // the next entry.
    for (auto it = leyenda.rbegin(); it != leyenda.rend(); ++it) {
        const QString texto = Idioma::traducir(it->first);
        const double anchoTexto = std::min(200.0, medir(pintor, chica, texto).width());
        rotular(pintor, texto, chica, Fichas::Papel::tinta2(), {derecha, minY + 6}, Ancla::derecha);
        pintor.fillRect(QRectF(derecha - anchoTexto - 14, minY + 5, 10, 2), it->second);
        derecha -= anchoTexto + 24;
    }
    pintor.restore();
}
