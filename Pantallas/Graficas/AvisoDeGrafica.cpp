/*
 * Paints a message as up to four lines in the middle of a plot. The text is broken to the frame's
 * width less a margin, and each line is centred by its own advance.
 */
#include "Pantallas/Graficas/AvisoDeGrafica.h"

#include "SistemaDeDiseno/Elision.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace TextoDeGrafica {

void dibujarAviso(QPainter& p, const QString& texto, const QRectF& marco, const QFont& fuente, const QColor& color)
{
    if (texto.isEmpty())
        return;
    constexpr double margen = 12;
    constexpr int lineasMaximas = 4;
    const QFontMetricsF m(fuente);
    const double ancho = marco.width() - 2 * margen;
    const int caben = int((marco.height() - 2 * margen) / m.lineSpacing());
    // A frame too small for one line inside the margins gets no message.
    if (ancho <= 0 || caben < 1)
        return;
    const QStringList lineas = Elision::enLineas(texto, fuente, ancho, std::min(caben, lineasMaximas));
    p.setFont(fuente);
    p.setPen(color);
    // The first baseline: three lines of 10 start 15 above the centre, plus the ascent.
    double y = marco.center().y() - double(lineas.size()) * m.lineSpacing() / 2 + m.ascent();
    for (const QString& linea : lineas) {
        p.drawText(QPointF(marco.center().x() - m.horizontalAdvance(linea) / 2, y), linea);
        y += m.lineSpacing();
    }
}

} // namespace TextoDeGrafica
