/*
 * Measures and paints a horizontal bar with end ticks and a label to its right. Painting starts
 * from the same size that callers get for layout, so both agree on the label's place, and the font
 * is built in one helper for the same reason.
 */
#include "SistemaDeDiseno/Escala.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// "1 m" holds a single digit, so equal-width digits need no font feature here.
QFont fuenteDelRotulo()
{
    return Fichas::Tipo::estilo(10);
}

} // namespace

double Escala::anchoDeBarra() const
{
    // A NaN, infinite, zero or negative scale gives width 0: the bar is skipped but the label and
    // its gap remain.
    if (!std::isfinite(pxPorMetro) || pxPorMetro <= 0)
        return 0;
    return std::min(pxPorMetro, tope);
}

QString Escala::rotulo() const
{
    return Idioma::traducir(QStringLiteral("1 m"));
}

QSizeF Escala::tamano() const
{
    const QFontMetricsF medidas(fuenteDelRotulo());
    return {anchoDeBarra() + separacion + medidas.horizontalAdvance(rotulo()), std::max(altoDeBarra, medidas.height())};
}

void Escala::dibujar(QPainter& pintor, QPointF esquina) const
{
    const QSizeF total = tamano();
    const QColor color = Fichas::texto3().actual();
    const double ancho = anchoDeBarra();
    const double arriba = esquina.y() + (total.height() - altoDeBarra) / 2;
    pintor.save();
    if (ancho > 0) {
        // With height 7 the line covers 3 to 4, leaving 3 on each side.
        pintor.fillRect(QRectF(esquina.x(), arriba + altoDeBarra / 2 - 0.5, ancho, 1), color);
        pintor.fillRect(QRectF(esquina.x(), arriba, 1, altoDeBarra), color);
        pintor.fillRect(QRectF(esquina.x() + ancho - 1, arriba, 1, altoDeBarra), color);
    }
    pintor.setFont(fuenteDelRotulo());
    pintor.setPen(color);
    const QRectF caja(esquina.x() + ancho + separacion, esquina.y(), total.width() - ancho - separacion, total.height());
    pintor.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter, rotulo());
    pintor.restore();
}
