/*
 * Replaces the style's scroll bar with one that does its own geometry, painting and dragging.
 * tramo() turns the scroll value into a place along the bar and valorEn() turns a place back into
 * a value; painting and the mouse handlers both rest on that pair, so they must stay inverses.
 * Installing is separate: ajustar() swaps the bars in one tree, and vigilar() calls it for the
 * visible windows and then, through an application-wide event filter, for scroll areas as they
 * show.
 */
#include "SistemaDeDiseno/Componentes/BarraFina.h"

#include "SistemaDeDiseno/Apariencia.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

BarraFina::BarraFina(QWidget* padre) : QScrollBar(Qt::Vertical, padre)
{
    setFixedWidth(10);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
}

std::pair<double, double> BarraFina::tramo() const
{
    const double alto = height();
    const double rango = double(maximum()) - minimum();
    if (rango <= 0 || alto <= 0)
        return {0, 0};
    const double pagina = std::max(1, pageStep());
    // The knob is to the bar as the page is to the whole content: with height 200, range 300 and
    // page 100 it is 200 · 100 / 400 = 50 long. It stays at least 20 long, or the full height on a
    // bar shorter than that. Value 150 then puts it at 0.5 · 150 = 75.
    const double largo = std::clamp(alto * pagina / (rango + pagina), std::min(20.0, alto), alto);
    const double y = (double(value()) - minimum()) / rango * (alto - largo);
    return {y, largo};
}

QRectF BarraFina::perilla() const
{
    const auto [y, largo] = tramo();
    if (largo <= 0)
        return {};
    const double ancho = encima_ ? 7 : 4;
    // A short knob keeps a height of 16 so it can still be grabbed.
    const double alto = largo - 4 <= 16 ? 16 : largo - 4;
    return {width() - ancho - 2, y + 2, ancho, alto};
}

int BarraFina::valorEn(double y) const
{
    const auto [inicio, largo] = tramo();
    Q_UNUSED(inicio);
    // Only the height the knob leaves free maps to values: in the same bar, 75 of 150 gives back
    // 150. With no free height the value stays as it is.
    const double libre = height() - largo;
    if (libre <= 0)
        return value();
    const double t = std::clamp(y / libre, 0.0, 1.0);
    return int(std::lround(minimum() + t * (double(maximum()) - minimum())));
}

void BarraFina::paintEvent(QPaintEvent*)
{
    const QRectF p = perilla();
    if (p.height() <= 0)
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const ColorDinamico tinta = encima_ ? Fichas::tinta(0.38, 0.34) : Fichas::tinta(0.2, 0.18);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(tinta.actual());
    pintor.drawRoundedRect(p, p.width() / 2, p.width() / 2);
}

void BarraFina::enterEvent(QEnterEvent* evento)
{
    QScrollBar::enterEvent(evento);
    encima_ = true;
    update();
}

void BarraFina::leaveEvent(QEvent* evento)
{
    QScrollBar::leaveEvent(evento);
    encima_ = false;
    update();
}

void BarraFina::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const auto [y, largo] = tramo();
    // With the knob at 75 to 125, a press at 90 keeps an offset of 15 and the value does not move;
    // a press at 180 takes 25, half the knob, and lands at the end.
    const double puntero = evento->position().y();
    // On the knob it is grabbed where it was hit; elsewhere it jumps to centre there.
    agarre_ = puntero >= y && puntero <= y + largo ? puntero - y : largo / 2;
    setValue(valorEn(puntero - *agarre_));
    setSliderDown(true);
}

void BarraFina::mouseMoveEvent(QMouseEvent* evento)
{
    // The offset exists only between a left press and the release, so plain hovering does not
    // scroll.
    if (agarre_)
        setValue(valorEn(evento->position().y() - *agarre_));
}

void BarraFina::mouseReleaseEvent(QMouseEvent*)
{
    agarre_.reset();
    setSliderDown(false);
}

void BarraFina::ajustar(QWidget* raiz)
{
    // findChildren() leaves out the root itself, which is why it is added apart.
    QList<QAbstractScrollArea*> areas = raiz->findChildren<QAbstractScrollArea*>();
    if (auto* propia = qobject_cast<QAbstractScrollArea*>(raiz))
        areas.prepend(propia);
    for (QAbstractScrollArea* area : areas) {
        // An area shown again already has its slim bar and is left alone.
        if (qobject_cast<BarraFina*>(area->verticalScrollBar()))
            continue;
        const bool apagada = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
        if (apagada && area->objectName() == QLatin1String("sin-barra"))
            continue;
        // A vertical bar is turned on only where nothing scrolls sideways.
        if (apagada) {
            if (area->horizontalScrollBar()->isVisible())
                continue;
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        // The area takes ownership of the new bar and deletes the one it had.
        area->setVerticalScrollBar(new BarraFina);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

namespace {

// Fits a scroll area as it shows, once the show has laid it out: nothing looks while the
// windows are idle.
class AlMostrarse : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The call is queued with the area as its context, so Qt drops it if the area is destroyed
        // first.
        if (evento->type() == QEvent::Show)
            if (auto* area = qobject_cast<QAbstractScrollArea*>(objeto))
                QMetaObject::invokeMethod(area, [area] { BarraFina::ajustar(area); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void BarraFina::vigilar()
{
    // Windows already on screen have had their show event, so the filter below would miss them.
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (ventana->isVisible())
            ajustar(ventana);
    qApp->installEventFilter(new AlMostrarse(qApp));
}
