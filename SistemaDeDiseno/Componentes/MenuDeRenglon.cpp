/*
 * Gives a row a dots button and a context menu that open the same items. Events filtered from the
 * row and focus changes of the button both lead to `actualizar`, which works out whether the
 * button is drawn, places it and writes the answer as a dynamic property on the row before
 * emitting the signal. Descendants read that property through `visibleEn`. A click on the button
 * and a right click on the row both end in `abrir`, which builds a new menu each time.
 */
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"

#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {
const char* const propiedadVisible = "menuDeRenglonVisible";
} // namespace

// It adds no hover tint of its own.
BotonDePuntos::BotonDePuntos(QWidget* padre) : Pulsable(padre), fondo_(Fichas::control())
{
    setFixedSize(24, 22);
    TextoPlano::ponerAyuda(*this, Dibujo::t(QStringLiteral("Más acciones")));
    setAccessibleName(Dibujo::t(QStringLiteral("Más acciones")));
    setFocusPolicy(Qt::TabFocus);
}

void BotonDePuntos::setFondo(const ColorDinamico& fondo)
{
    fondo_ = fondo;
    update();
}

void BotonDePuntos::setDiscreto(bool discreto)
{
    if (discreto == discreto_)
        return;
    discreto_ = discreto;
    update();
}

void BotonDePuntos::paintEvent(QPaintEvent* evento)
{
    // Only the drawing is skipped: the widget itself is never hidden, since Qt leaves hidden
    // widgets out of the Tab order.
    if (seVe())
        Pulsable::paintEvent(evento);
}

void BotonDePuntos::pintar(QPainter& pintor)
{
    Dibujo::caja(pintor, QRectF(rect()), 7, fondo_.actual(), Fichas::filete().actual());
    pintarIcono(pintor, QStringLiteral("dots"), QRectF(rect()).center() - QPointF(6.5, 6.5), 13, Fichas::texto2().actual());
}

void BotonDePuntos::focusInEvent(QFocusEvent* evento)
{
    Pulsable::focusInEvent(evento);
    // `seVe` depends on the focus, so gaining or losing it must repaint the button, and the signal
    // makes the row's state follow.
    update();
    Q_EMIT focoCambiado(true);
}

void BotonDePuntos::focusOutEvent(QFocusEvent* evento)
{
    Pulsable::focusOutEvent(evento);
    update();
    Q_EMIT focoCambiado(false);
}

MenuDeRenglon::MenuDeRenglon(QWidget* renglon, Armar armar, bool siempre)
    : QObject(renglon), renglon_(renglon), armar_(std::move(armar)), siempre_(siempre),
      boton_(new BotonDePuntos(renglon))
{
    renglon_->installEventFilter(this);
    renglon_->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(boton_, &Pulsable::pulsado, this,
            [this] { abrir(boton_->mapToGlobal(QPoint(0, boton_->height() + 2))); });
    connect(boton_, &BotonDePuntos::focoCambiado, this, &MenuDeRenglon::actualizar);
    actualizar();
}

void MenuDeRenglon::setSiempre(bool siempre)
{
    siempre_ = siempre;
    actualizar();
}

void MenuDeRenglon::setFondo(const ColorDinamico& fondo)
{
    boton_->setFondo(fondo);
}

QWidget* MenuDeRenglon::boton() const
{
    return boton_;
}

bool MenuDeRenglon::visibleEn(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(propiedadVisible);
        // The nearest ancestor that carries the property decides, even when it says false; an
        // outer row is not consulted.
        if (v.isValid())
            return v.toBool();
    }
    return false;
}

void MenuDeRenglon::actualizar()
{
    // The button stays in the Tab order while the pointer is away; it then shows only
    // once it has the focus.
    boton_->setDiscreto(!encima_ && !siempre_);
    const bool visible = boton_->seVe();
    colocar();
    boton_->raise();
    // Written before the signal, so that a listener that calls `visibleEn` already gets the new
    // answer.
    renglon_->setProperty(propiedadVisible, visible);
    if (visible == visible_)
        return;
    visible_ = visible;
    Q_EMIT visibleCambiado(visible);
}

void MenuDeRenglon::colocar()
{
    // A row of 300 × 40 puts the 24 × 22 button at x = 300 − 6 − 24 = 270, y = (40 − 22) / 2 = 9.
    boton_->move(renglon_->width() - 6 - boton_->width(), (renglon_->height() - boton_->height()) / 2);
}

void MenuDeRenglon::abrir(QPoint global)
{
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(renglon_);
    // `popup` returns at once, so the menu must outlive this call; it deletes itself on closing
    // and the QPointer `menu_` then turns null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    armar_(*menu);
    menu_ = menu;
    menu->popup(global);
}

bool MenuDeRenglon::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != renglon_)
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::Enter:
        encima_ = true;
        actualizar();
        break;
    // Qt sends no Leave when the pointer moves onto a child, so hovering the button itself keeps
    // it shown.
    case QEvent::Leave:
        encima_ = false;
        actualizar();
        break;
    case QEvent::Resize:
        colocar();
        break;
    case QEvent::ContextMenu:
        abrir(static_cast<QContextMenuEvent*>(evento)->globalPos());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
