/*
 * Draws a dial with its read-out and turns drags and keys into values in steps of 5. A left press
 * inside the dial's circle stores the point and the value there; each later move is computed from
 * that pair by `arrastrado`, while keys go through `pasado`, and both store the result and hand it
 * to `cambiar_`. Release and hiding share one ending, which closes the gesture opened when the
 * drag really began. `setValor` never calls `cambiar_`, so the caller can set a value from inside
 * that callback without a loop.
 */
#include "SistemaDeDiseno/Componentes/Perilla.h"

#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ladoDelDial = 50;
// A press that travels less than this in any direction stays a click and reports nothing.
constexpr double umbral = 10;
constexpr double recorrido = 150;

} // namespace

Perilla::Perilla(double valor, double bajo, double alto, const QString& unidad, const QString& rotulo,
                 std::function<void(double)> cambiar, QWidget* padre)
    : Componente(padre), valor_(valor), bajo_(bajo), alto_(alto), unidad_(unidad), rotulo_(rotulo),
      cambiar_(std::move(cambiar))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::SizeVerCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Called by the caption drawn under it.
    setAccessibleName(Dibujo::t(rotulo));
}

void Perilla::setValor(double valor)
{
    if (valor_ == valor)
        return;
    valor_ = valor;
    QAccessibleValueChangeEvent cambio(this, valor);
    QAccessible::updateAccessibility(&cambio);
    update();
}

QRectF Perilla::dial() const
{
    return {(width() - ladoDelDial) / 2, 0, ladoDelDial, ladoDelDial};
}

double Perilla::arrastrado(double inicio, double dy, double bajo, double alto)
{
    // Up is a negative `dy`, so it raises the value: from 50 in 0 … 100, a `dy` of −32 gives 50 +
    // 32 × 100 / 150 = 71.3, rounded to 70. A result that is not finite, +infinity included, falls
    // to `bajo`.
    double v = inicio - dy * (alto - bajo) / recorrido;
    if (!std::isfinite(v) || v <= bajo)
        v = bajo;
    else if (v > alto)
        v = alto;
    return std::round(v / 5) * 5;
}

double Perilla::pasado(double valor, int pasos, double bajo, double alto)
{
    // In 0 … 100, one step up from 12 goes to 10 and then 15; from 98 it goes to 100, then 105,
    // and is clamped back to 100. Clamping last lets the ends be reached even when they are not
    // multiples of 5. `std::clamp` requires `bajo` ≤ `alto`.
    const double cerca = std::isfinite(valor) ? std::round(valor / 5) * 5 : bajo;
    return std::clamp(cerca + 5.0 * pasos, bajo, alto);
}

QString Perilla::lectura(double valor)
{
    // The size limit keeps the cast below well inside the range of qint64, outside which the
    // conversion is undefined.
    if (!std::isfinite(valor) || std::abs(valor) > 1e15)
        return QStringLiteral("—");
    // Truncated toward zero: the whole part, as a scale reads.
    return QString::number(qint64(std::trunc(valor)));
}

void Perilla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF d = dial();
    const QPointF c = d.center();
    const double span = alto_ - bajo_;
    // An empty or inverted range, or a value that is not finite, puts the needle at the low end
    // instead of dividing by zero.
    const double fraccion = span > 0 && std::isfinite(valor_) ? (valor_ - bajo_) / span : 0;
    const QColor acento = Dibujo::acento();
    // Draws a capsule given in coordinates centred on the dial, turned clockwise by `grados`; 0
    // points straight up, hence the negative y of the capsules.
    auto girado = [&](double grados, const QRectF& capsula, const QColor& color) {
        p.save();
        p.translate(c);
        p.rotate(grados);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(capsula, capsula.width() / 2, capsula.width() / 2);
        p.restore();
    };
    // Nine marks, 33.75° apart, from −135° to 135°. A fraction of 0.5 lights those with i = 0 … 4;
    // the first is lit already at 0.
    for (int i = 0; i <= 8; ++i)
        girado(i * 33.75 - 135, QRectF(-1, -22 - 2, 2, 4), fraccion >= i * 0.125 ? acento : Fichas::control2().actual());
    QLinearGradient degradado(c.x(), c.y() - 16, c.x(), c.y() + 16);
    degradado.setColorAt(0, QColor(0x3A, 0x3F, 0x48));
    degradado.setColorAt(1, QColor(0x1E, 0x21, 0x27));
    p.setBrush(degradado);
    p.setPen(QPen(Dibujo::conOpacidad(acento, 0.38), 1));
    p.drawEllipse(c, 15.5, 15.5);
    // The same 270° sweep as the marks (8 × 33.75), so 0.5 points straight up and the needle
    // agrees with the last lit mark.
    girado(fraccion * 270 - 135, QRectF(-1, -9 - 4.5, 2, 9), Qt::white);
    if (hasFocus()) {
        p.setPen(QPen(Dibujo::conOpacidad(acento, 0.5), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 24.5, 24.5);
    }

    // Number and unit on one baseline, then the caption.
    const QFont grande = Dibujo::fuente(14, QFont::Medium);
    const QFont chica = Dibujo::fuente(9);
    const QString numero = lectura(valor_);
    const QString unidad = Dibujo::t(unidad_);
    const double an = QFontMetricsF(grande).horizontalAdvance(numero);
    const double au = QFontMetricsF(chica).horizontalAdvance(unidad);
    // Number, a gap of 2 and unit are centred as one block: widths 20 and 8 in a knob 90 wide
    // start at (90 − 30) / 2 = 30.
    const double x0 = (width() - an - 2 - au) / 2;
    const double base = d.bottom() + 6 + QFontMetricsF(grande).ascent();
    p.setFont(grande);
    p.setPen(Fichas::texto().actual());
    p.drawText(QPointF(x0, base), numero);
    p.setFont(chica);
    p.setPen(Fichas::texto3().actual());
    p.drawText(QPointF(x0 + an + 2, base), unidad);
    QFont versal = Dibujo::fuente(9, QFont::Normal, 9 * 0.14);
    p.setFont(versal);
    const double yRotulo = base + QFontMetricsF(grande).descent() + 6;
    p.drawText(QRectF(0, yRotulo, width(), QFontMetricsF(versal).height()), Qt::AlignHCenter | Qt::AlignTop,
               versalitas(Dibujo::t(rotulo_)));
}

void Perilla::mousePressEvent(QMouseEvent* e)
{
    const QRectF d = dial();
    const QPointF r = e->position() - d.center();
    // The test is the circle, so the corners of the dial's square do not count. QWidget's handler
    // ignores the event, which lets it go on to the parent.
    if (e->button() != Qt::LeftButton || std::hypot(r.x(), r.y()) > d.width() / 2)
        return QWidget::mousePressEvent(e);
    // The drag scales from the value shown at the press, whatever the model does meanwhile.
    presion_ = e->position();
    inicio_ = valor_;
    arrastrando_ = false;
}

void Perilla::mouseMoveEvent(QMouseEvent* e)
{
    if (!presion_ || !inicio_)
        return;
    const QPointF viaje = e->position() - *presion_;
    // The threshold applies only until the drag starts; after that, coming back near the press
    // point still changes the value.
    if (!arrastrando_ && std::hypot(viaje.x(), viaje.y()) < umbral)
        return;
    // Opened once per drag and before the first `cambiar_`, so that all its values fall inside the
    // gesture; `mouseReleaseEvent` must close it.
    if (!arrastrando_)
        Gesto::compartido().empezar();
    arrastrando_ = true;
    const double v = arrastrado(*inicio_, viaje.y(), bajo_, alto_);
    // Every step of a drag is reported, also one on the value already shown: a drag that
    // ends where it began still commits that value (the model ignores what is unchanged).
    if (v != valor_) {
        valor_ = v;
        update();
    }
    if (cambiar_)
        cambiar_(v);
}

void Perilla::mouseReleaseEvent(QMouseEvent*)
{
    // The event is not used, which is what lets `hideEvent` pass null. A press that never became a
    // drag opened no gesture, so it closes none.
    presion_.reset();
    inicio_.reset();
    if (arrastrando_) {
        arrastrando_ = false;
        Gesto::compartido().terminar();
    }
}

void Perilla::keyPressEvent(QKeyEvent* e)
{
    int pasos = 0;
    switch (e->key()) {
    case Qt::Key_Up: case Qt::Key_Right: pasos = 1; break;
    case Qt::Key_Down: case Qt::Key_Left: pasos = -1; break;
    case Qt::Key_PageUp: pasos = 2; break;
    case Qt::Key_PageDown: pasos = -2; break;
    default: return Componente::keyPressEvent(e);
    }
    e->accept();
    const double v = pasado(valor_, pasos, bajo_, alto_);
    // Nothing is reported at an end of the range, nor while a press is held, so keys cannot
    // interfere with a drag. The event was accepted before this, so it does not reach the parent
    // either.
    if (v == valor_ || inicio_)
        return;
    valor_ = v;
    update();
    if (cambiar_)
        cambiar_(v);
}

void Perilla::hideEvent(QHideEvent*)
{
    // A knob that goes away mid-drag never leaves the drag open.
    mouseReleaseEvent(nullptr);
}
