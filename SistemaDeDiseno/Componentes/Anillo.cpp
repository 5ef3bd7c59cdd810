#include "SistemaDeDiseno/Componentes/Anillo.h"

#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QPainter>

#include <cmath>

Anillo::Anillo(double valor, double tope, const QString& rotulo, const ColorDinamico& color, QWidget* padre)
    : Componente(padre), valor_(valor), tope_(tope), rotulo_(rotulo), color_(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString Anillo::texto(double valor, double tope)
{
    if (!std::isfinite(valor))
        return QStringLiteral("—");
    return tope == 100 ? QString::asprintf("%.0f %%", valor) : QString::asprintf("%.2f", valor);
}

double Anillo::fraccion(double valor, double tope)
{
    const double f = valor / std::max(tope, 0.01);
    return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

void Anillo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF anillo((width() - 42) / 2.0 + 1.75, 1.75, 42 - 3.5, 42 - 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Fichas::control2().actual(), 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(anillo);
    const double f = fraccion(valor_, tope_);
    if (f > 0) {
        p.setPen(QPen(color_.actual(), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(anillo, 90 * 16, -int(std::round(f * 360 * 16)));
    }
    QFont cifra = Dibujo::fuente(14, QFont::Medium);
    p.setFont(cifra);
    p.setPen(Fichas::texto().actual());
    const double altoCifra = QFontMetricsF(cifra).height();
    p.drawText(QRectF(0, 42 + 8, width(), altoCifra), Qt::AlignHCenter | Qt::AlignTop, texto(valor_, tope_));
    const QFont versal = Dibujo::fuente(9, QFont::Normal, 9 * 0.14);
    p.setFont(versal);
    p.setPen(Fichas::texto3().actual());
    p.drawText(QRectF(0, 42 + 8 + altoCifra + 8, width(), QFontMetricsF(versal).height()),
               Qt::AlignHCenter | Qt::AlignTop, versalitas(Dibujo::t(rotulo_)));
}
