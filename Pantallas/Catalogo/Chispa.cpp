/*
 * `puntos` and `leer` share one geometry: n values spread over the full width, value i at w · i /
 * (n − 1), so the marker falls exactly on a vertex of the line. The widget adds only state: the
 * values, an optional colour and the last pointer position. Mouse events change the pointer and
 * ask for a repaint, and both the marker and the tip come from `lecturaActual`.
 */
#include "Pantallas/Catalogo/Chispa.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

Chispa::Chispa(std::vector<double> valores, QWidget* padre) : QWidget(padre), valores_(std::move(valores))
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Chispa::setValores(std::vector<double> valores)
{
    // Owners may set the same values on every refresh; equal lists cost no repaint. A list holding
    // a NaN is never equal, not even to itself, so it repaints each time.
    if (valores == valores_)
        return;
    valores_ = std::move(valores);
    update();
}

void Chispa::setColor(std::optional<ColorDinamico> color)
{
    // An empty colour returns the line to the accent, which is looked up at paint time.
    color_ = std::move(color);
    update();
}

QPolygonF Chispa::puntos(const std::vector<double>& valores, QSizeF tamano)
{
    QPolygonF linea;
    const size_t n = valores.size();
    // One value would divide by n − 1 = 0, and with none the unsigned subtraction would wrap
    // around.
    if (n < 2)
        return linea;
    for (size_t i = 0; i < n; ++i) {
        // A NaN lies on the bottom edge like any value below 0.
        const double c = std::isnan(valores[i]) ? 0 : std::clamp(valores[i], 0.0, 1.0);
        // Eight values in a 70 × 26 frame lie 10 px apart, and a value of 0.5 lands at y = 13.
        // Values above 1 run along the top edge.
        linea << QPointF(tamano.width() * double(i) / double(n - 1), tamano.height() * (1 - c));
    }
    return linea;
}

std::optional<LecturaDeGrafica> Chispa::leer(const std::vector<double>& valores, QPointF punto, QSizeF tamano)
{
    const size_t n = valores.size();
    const double w = tamano.width();
    if (n < 2 || !(w > 0))
        return std::nullopt;
    // In a 70 px frame with eight values, x = 33 gives 33 / 70 · 7 = 3.3, so index 3, whose marker
    // stands at x = 30.
    const double bruto = std::round(punto.x() / w * double(n - 1));
    // The clamp comes before the conversion, since turning a negative or oversized double into
    // `size_t` is undefined. A pointer beyond either edge reads the first or last value.
    const auto i = size_t(std::clamp(std::isfinite(bruto) ? bruto : 0.0, 0.0, double(n - 1)));
    const QString rotulo = i < size_t(Bandas::cuantas) ? Bandas::nombre(int(i)) : QString();
    LecturaDeGrafica lectura;
    lectura.x = w * double(i) / double(n - 1);
    // The text shows the value as stored, not clamped as in the line: 1.20 reads "1.20" although
    // the line stops at the top.
    lectura.texto = QStringLiteral("**") + rotulo + QStringLiteral("** · α ") + QString::asprintf("%.2f", valores[i]);
    return lectura;
}

std::optional<LecturaDeGrafica> Chispa::lecturaActual() const
{
    // Only the pointer is kept, not the read-out, so new values under a still mouse move the
    // marker and its reading at the next paint.
    if (!puntero_)
        return std::nullopt;
    return leer(valores_, *puntero_, QSizeF(size()));
}

void Chispa::paintEvent(QPaintEvent*)
{
    const QPolygonF linea = puntos(valores_, QSizeF(size()));
    if (linea.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = color_ ? color_->actual() : Dibujo::acento();
    if (const auto lectura = lecturaActual()) {
        // The marker of the read-out; its text goes in a tip, as the frame is too small.
        p.setPen(QPen(Dibujo::conOpacidad(color, 0.45), 1, Qt::DashLine));
        p.drawLine(QPointF(lectura->x, 0), QPointF(lectura->x, height()));
    }
    QPen pluma(color, 1.3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    pluma.setMiterLimit(10);
    p.setPen(pluma);
    p.drawPolyline(linea);
}

void Chispa::mouseMoveEvent(QMouseEvent* evento)
{
    puntero_ = evento->position();
    update();
    if (const auto lectura = lecturaActual()) {
        TextoPlano::mostrarAyudaConMarcas(evento->globalPosition().toPoint(), lectura->texto, this);
    }
    QWidget::mouseMoveEvent(evento);
}

void Chispa::leaveEvent(QEvent* evento)
{
    // The marker disappears with the repaint, and the tip is hidden explicitly.
    puntero_.reset();
    QToolTip::hideText();
    update();
    QWidget::leaveEvent(evento);
}
