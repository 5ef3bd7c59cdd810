/*
 * Lays out and paints a chart's hover read-out, a dashed vertical line with a label box, and turns
 * a pair of fractions into a point that can stand in for the pointer. The region to repaint and
 * the painting itself take the box from the same layout helper, so they agree as long as both get
 * the same view, reading and point. No layout is kept: each call translates and measures the text
 * again.
 */
#include "Pantallas/Graficas/LecturaDeGrafica.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>

namespace LecturaAlPasar {

// On a 400 by 200 view, "0.5,0.25" gives (200, 50). Unreadable pieces are dropped before the
// count, so "0.5,a,0.25" gives that point too. Fractions outside 0 to 1 are not clamped.
std::optional<QPointF> punteroDe(const QString& valor, QSizeF tamano)
{
    std::vector<double> numeros;
    for (const QString& pieza : valor.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Blanks around a piece make it unreadable, as the rule asks.
        const double v = pieza.trimmed() == pieza ? pieza.toDouble(&ok) : 0;
        if (ok)
            numeros.push_back(v);
    }
    if (numeros.size() != 2)
        return std::nullopt;
    return QPointF(numeros[0] * tamano.width(), numeros[1] * tamano.height());
}

std::optional<QPointF> punteroDePrueba(QSizeF tamano)
{
    if (!qEnvironmentVariableIsSet("QUILVANO_PUNTERO"))
        return std::nullopt;
    return punteroDe(qEnvironmentVariable("QUILVANO_PUNTERO"), tamano);
}

QPointF esquinaDeLaCaja(double x, double punteroY, QSizeF vista)
{
    // In a view 400 wide, x = 100 puts the box at 110, while x = 250 would need 460 and flips it
    // to 40. The 200 is a fixed allowance, not the measured text width.
    const double izq = x + 10 + 200 <= vista.width() ? x + 10 : x - 210;
    // The upper margin is applied last, so it wins in a view too low for both limits.
    const double arriba = std::max(4.0, std::min(vista.height() - 50, punteroY - 30));
    return {izq, arriba};
}

namespace {

// One line of Markdown bold runs as (text, bold) pieces.
std::vector<std::pair<QString, bool>> piezas(const QString& linea)
{
    std::vector<std::pair<QString, bool>> resultado;
    const QStringList partes = linea.split(QStringLiteral("**"));
    // An odd number of markers splits into an even number of pieces. When balanced, "a**b**c" has
    // its bold text at the odd index; empty pieces still count, so a line that opens in bold keeps
    // that parity.
    if (partes.size() % 2 == 0)  // unbalanced: shown as it is
        return {{linea, false}};
    for (qsizetype i = 0; i < partes.size(); ++i)
        if (!partes[i].isEmpty())
            resultado.push_back({partes[i], i % 2 == 1});
    return resultado;
}

// The translated lines of a read-out, its fonts and its box, as `dibujar` lays them out.
struct Caja {
    QStringList lineas;
    QFont normal, negrita;
    QRectF caja;
};

Caja cajaDe(QSizeF vista, const LecturaDeGrafica& lectura, QPointF punto)
{
    Caja c;
    for (const QString& l : lectura.texto.split(QLatin1Char('\n')))
        if (!l.isEmpty())
            c.lineas << Idioma::traducir(l);
    c.normal = TextoDeGrafica::fuente(10.5);
    c.negrita = c.normal;
    c.negrita.setWeight(QFont::Bold);
    const QFontMetricsF mn(c.normal), mb(c.negrita);
    double ancho = 0;
    for (const QString& l : c.lineas) {
        double w = 0;
        for (const auto& [texto, fuerte] : piezas(l))
            w += (fuerte ? mb : mn).horizontalAdvance(texto);
        ancho = std::max(ancho, w);
    }
    // Padding of 5 above and below and 2 between lines, the same steps `dibujar` takes; change
    // them together.
    const double alto = c.lineas.size() * mn.height() + std::max<qsizetype>(c.lineas.size() - 1, 0) * 2 + 10;
    c.caja = QRectF(esquinaDeLaCaja(lectura.x, punto.y(), vista), QSizeF(ancho + 16, alto));
    return c;
}

} // namespace

QRegion area(QSizeF vista, const LecturaDeGrafica& lectura, QPointF punto)
{
    // A pixel of slack around the antialiased edges; the shadow lies 2 below the box.
    const QRectF caja = cajaDe(vista, lectura, punto).caja.adjusted(-2, -2, 2, 4);
    const QRectF linea(lectura.x - 2, 0, 4, vista.height());
    // Two separate rectangles, so the chart between line and box need not be repainted.
    return QRegion(caja.toAlignedRect()) + QRegion(linea.toAlignedRect());
}

void dibujar(QPainter& p, QSizeF vista, const LecturaDeGrafica& lectura, QPointF punto)
{
    p.save();
    QColor linea = Fichas::texto().actual();
    linea.setAlphaF(0.35);
    QPen pluma(linea, 1);
    pluma.setDashPattern({3, 3});
    p.setPen(pluma);
    p.drawLine(QPointF(lectura.x, 0), QPointF(lectura.x, vista.height()));

    const auto [lineas, normal, negrita, caja] = cajaDe(vista, lectura, punto);
    const QFontMetricsF mn(normal), mb(negrita);
    const double altoLinea = mn.height();

    QPainterPath forma;
    forma.addRoundedRect(caja, 6, 6);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(forma.translated(0, 2), QColor(0, 0, 0, int(0.3 * 255 * 0.5)));
    p.fillPath(forma, Fichas::panel().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    p.setPen(Fichas::texto().actual());
    double y = caja.top() + 5;
    for (const QString& l : lineas) {
        double x = caja.left() + 8;
        for (const auto& [texto, fuerte] : piezas(l)) {
            p.setFont(fuerte ? negrita : normal);
            // Text drawn at a point sits on its baseline, hence the ascent.
            p.drawText(QPointF(x, y + mn.ascent()), texto);
            x += (fuerte ? mb : mn).horizontalAdvance(texto);
        }
        y += altoLinea + 2;
    }
    p.restore();
}

} // namespace LecturaAlPasar
