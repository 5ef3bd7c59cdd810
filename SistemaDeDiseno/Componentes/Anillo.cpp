/*
 * Paints the gauge from three stacked pieces: the ring, the figure and the caption, each placed
 * below the one before. The closed part of the ring comes from fraccion(), which absorbs odd
 * inputs, while the figure shows the value as given, even beyond the full scale.
 */
#include "SistemaDeDiseno/Componentes/Anillo.h"

#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLado = 42;
constexpr double kTrazo = 3.5;
constexpr double kHueco = 8;
} // namespace

Anillo::Anillo(double valor, double tope, const QString& rotulo, const ColorDinamico& color, QWidget* padre)
    : Componente(padre)
    , valor_(valor)
    , tope_(tope)
    , rotulo_(rotulo)
    , color_(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double Anillo::fraccion(double valor, double tope)
{
    // The finite check comes before the clamp because a NaN would pass through the clamp; NaN and
    // infinity both give an empty ring.
    const double f = valor / std::max(tope, 0.01);
    return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

QString Anillo::textoDeValor(double valor, double tope)
{
    return tope == 100 ? QString::asprintf("%.0f %%", valor) : QString::asprintf("%.2f", valor);
}

QSize Anillo::sizeHint() const
{
    // That is 62 by 88: 18 and 12 are allowances for the two lines of text, whose real heights
    // come from the fonts when painting.
    return QSize(int(kLado) + 20, int(kLado + kHueco + 18 + kHueco + 12));
}

void Anillo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path, so the path is inset by half a stroke: 38.5 across plus 3.5 of
    // stroke fills exactly 42.
    const QRectF anillo(width() / 2.0 - kLado / 2 + kTrazo / 2, kTrazo / 2, kLado - kTrazo, kLado - kTrazo);
    QPen pista(QColor(Fichas::control2()), kTrazo, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pista);
    p.drawEllipse(anillo);
    const double f = fraccion(valor_, tope_);
    if (f > 0) {
        QPen arco(QColor(color_), kTrazo, Qt::SolidLine, Qt::RoundCap);
        // Qt counts sixteenths of a degree, anticlockwise from three o'clock, so a quarter is a
        // span of −1440 starting at 1440.
        p.setPen(arco);
        // From the top, clockwise.
        p.drawArc(anillo, 90 * 16, -int(std::round(f * 360 * 16)));
    }
    double y = kLado + kHueco;
    const QFont cifra = Dibujo::fuente(14, QFont::Medium);
    p.setFont(cifra);
    p.setPen(QColor(Fichas::texto()));
    const QFontMetricsF mc(cifra);
    p.drawText(QRectF(0, y, width(), mc.height()), Qt::AlignHCenter | Qt::AlignTop, textoDeValor(valor_, tope_));
    y += mc.height() + kHueco;
    const QFont chica = Dibujo::fuente(9, QFont::Normal, 0.14);
    p.setFont(chica);
    p.setPen(QColor(Fichas::texto3()));
    p.drawText(QRectF(0, y, width(), QFontMetricsF(chica).height()), Qt::AlignHCenter | Qt::AlignTop,
               versalitas(Dibujo::t(rotulo_)));
}
