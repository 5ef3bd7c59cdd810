/*
 * Paints two fractions set at construction as a 16-pixel track with a fill and a limit mark, and a
 * row of scale labels below it.
 */
#include "Pantallas/Diseno/BarraDelFreno.h"

#include <QPainter>

#include <cmath>

BarraDelFreno::BarraDelFreno(double valor, double tope, QWidget* padre) : Componente(padre), valor_(valor), tope_(tope)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(36);
}

void BarraDelFreno::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const QRectF pista(0, 0, w, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Fichas::inset().actual());
    p.drawRoundedRect(pista, 3, 3);
    // A value of 1 fills the width. Negative, infinite and NaN values draw no fill, and what goes
    // beyond 1 is clipped at the widget's edge.
    const double lleno = std::isfinite(valor_) ? std::max(valor_, 0.0) * w : 0;
    if (lleno > 0) {
        p.setBrush(pasada() ? Fichas::rojo().actual() : Dibujo::acento());
        p.drawRoundedRect(QRectF(0, 0, lleno, 16), 3, 3);
    }
    // Centred on the limit: 0.6 of 200 pixels covers 119 to 121.
    p.fillRect(QRectF(tope_ * w - 1, 0, 2, 16), Fichas::texto().actual());
    const QRectF escala(0, 16 + 2 + 3, w, 14);
    p.setFont(Dibujo::fuente(10.5));
    p.setPen(Fichas::texto3().actual());
    p.drawText(escala, Qt::AlignLeft | Qt::AlignTop, Dibujo::t(QStringLiteral("0 %")));
    p.drawText(escala, Qt::AlignRight | Qt::AlignTop, Dibujo::t(QStringLiteral("100 %")));
    p.drawText(escala, Qt::AlignHCenter | Qt::AlignTop, Dibujo::t(QStringLiteral("límite sano 60 %")));
}
