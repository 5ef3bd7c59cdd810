/*
 * Builds labels, buttons and a dialog card on top of the design system's own classes, and adds the
 * keyboard rules that tie them together. Label and link colours are resolved during painting. A
 * key pressed in a choice cell can go through elegirConFlecha, which asks opcionHacia for the
 * target cell, or through dejarAlDialogo, which lets it climb to Modal. There Escape emits cerrar,
 * which runs alCerrar, and Return or Enter clicks the default button.
 */
#include "Pantallas/Inicio/Piezas.h"

#include "Dominio/Comun/Literal.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Foco.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/EqIcono.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <typeinfo>

namespace Inicio {

namespace {

// Called from a paint event, so it must settle: setPalette schedules another repaint, and the
// early return on an unchanged colour keeps that repaint from scheduling the next.
void ponerColorDeTexto(QWidget& w, const QColor& color)
{
    QPalette p = w.palette();
    if (p.color(QPalette::WindowText) == color && p.color(QPalette::Text) == color)
        return;
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::PlaceholderText, Fichas::texto3().actual());
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Highlight, Fichas::rgb(Fichas::primario().base(), 0.35));
    p.setColor(QPalette::HighlightedText, color);
    w.setPalette(p);
}

} // namespace

Rotulo::Rotulo(const QString& texto, double puntos, QFont::Weight peso, Color color, QWidget* padre)
    : QLabel(padre), color_(std::move(color))
{
    setFont(Dibujo::fuente(puntos, peso));
    // Plain before the text arrives, so that it is never parsed as markup.
    setTextFormat(Qt::PlainText);
    setText(texto);
}

void Rotulo::ponerColor(Color color)
{
    color_ = std::move(color);
    update();
}

void Rotulo::paintEvent(QPaintEvent* evento)
{
    // The colour function runs here, before QLabel draws with the palette. That is why ponerColor
    // only has to store the new function and ask for a repaint.
    ponerColorDeTexto(*this, color_());
    QLabel::paintEvent(evento);
}

QWidget* versalitas(const QString& texto, double puntos, QWidget* padre)
{
    return new Versalitas(texto, puntos, Fichas::texto3(), 0.07, padre);
}

// ---- Boton

Boton::Boton(const QString& titulo, Estilo estilo, Talla talla, std::optional<Icono> icono, QWidget* padre)
    : ::Boton(titulo, estilo, talla, padre)
{
    if (icono)
        setIcono(icono->nombre());
}

void Boton::alinearALaIzquierda(bool izquierda)
{
    setAlIzquierda(izquierda);
    setAncho(izquierda ? std::optional<double>(::Boton::estirar) : std::nullopt);
}

// ---- Enlace

Enlace::Enlace(const QString& titulo, QWidget* padre) : Pulsable(padre), titulo_(Idioma::traducir(titulo))
{
    setFont(Dibujo::fuente(11.5, QFont::Medium));
    setAccessibleName(titulo_);
}

QSize Enlace::sizeHint() const
{
    // Measures the translated title in the font set by the constructor, the same pair that pintar
    // draws with, plus 2 pixels each way. A change of font or text in one place must reach the
    // other, or the title is cut.
    return {fontMetrics().horizontalAdvance(titulo_) + 2, fontMetrics().height() + 2};
}

void Enlace::pintar(QPainter& pintor)
{
    pintor.setFont(font());
    pintor.setPen(Fichas::acentoTexto().actual());
    pintor.drawText(rect(), Qt::AlignCenter, titulo_);
}

// ---- Modal

Modal::Modal(Icono icono, const QString& titulo, const QString& subtitulo, int ancho, QWidget* padre)
    : ::Modal(icono.nombre(), titulo, subtitulo, ancho, true, padre)
{
    // It takes the focus when nothing in it can (for Esc), but is no stop of the Tab order.
    setFocusPolicy(Qt::ClickFocus);
    auto* cuerpo = new QWidget(this);
    cuerpo_ = new QVBoxLayout(cuerpo);
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    cuerpo_->setSpacing(0);
    setCuerpo(cuerpo);
    // Every way of closing that emits cerrar, Escape included, ends here. alCerrar is looked up at
    // that moment, so it may be set or replaced after construction, and may stay empty.
    connect(this, &::Modal::cerrar, this, [this] {
        if (alCerrar)
            alCerrar();
    });
}

void Modal::ponerNota(const QString& nota, bool markdown)
{
    // The footer reads its note as Markdown; a plain note (a path, a name) shows as written.
    setNota(markdown ? nota : Literal::enMarcas(nota));
}

Boton* Modal::agregarBoton(const QString& titulo, Boton::Estilo estilo, bool predeterminado)
{
    auto* boton = new Boton(titulo, estilo, Boton::Talla::m, std::nullopt, this);
    ::Modal::agregarBoton(boton);
    // With several buttons marked as default, the last one added wins.
    if (predeterminado)
        predeterminado_ = boton;
    return boton;
}

void Modal::showEvent(QShowEvent* evento)
{
    ::Modal::showEvent(evento);
    // The focus starts on its first field or control, where a person starts.
    if (!focusWidget()) {
        // With no control to take it, the dialog itself gets the focus, so that Escape and Return
        // still arrive at keyPressEvent.
        QWidget* primero = Foco::primeroEn(this);
        (primero ? primero : this)->setFocus();
    }
}

void Modal::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        emit cerrar();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Return is consumed even when there is no default button or it is disabled; it goes no
        // further up.
        if (predeterminado_ && predeterminado_->isEnabled())
            predeterminado_->click();
        return;
    }
    ::Modal::keyPressEvent(evento);
}

bool dejarAlDialogo(QKeyEvent* evento)
{
    // The keypad's Enter carries KeypadModifier, so that bit is masked out before the test: keypad
    // Enter passes, Shift+Return does not.
    const bool sinModificadores = (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!sinModificadores || (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter))
        return false;
    // Qt hands an ignored key event to the parent widget, which is how it climbs from the cell to
    // Modal::keyPressEvent.
    evento->ignore();
    return true;
}

QWidget* opcionHacia(const QWidget* aqui, const QKeyEvent* evento)
{
    // The keypad bit is dropped here too, because on macOS the arrow keys carry it.
    if ((evento->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !aqui->parentWidget())
        return nullptr;
    std::vector<QWidget*> todas;
    for (QWidget* w : aqui->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (typeid(*w) == typeid(*aqui) && w->isVisible() && w->isEnabled())
            todas.push_back(w);
    // Rows are told apart by exact y, so cells of one row must share it. Cells at (100, 0), (0,
    // 40) and (0, 0) sort as (0, 0), (100, 0), (0, 40).
    std::sort(todas.begin(), todas.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    const auto donde = std::find(todas.begin(), todas.end(), aqui);
    // A hidden or disabled `aqui` was filtered out above and has no place to move from.
    if (donde == todas.end())
        return nullptr;
    const auto i = donde - todas.begin();
    const auto n = std::ssize(todas);
    switch (evento->key()) {
    case Qt::Key_Home: return todas.front();
    case Qt::Key_End: return todas.back();
    // Clamped with signed arithmetic: from the first cell, i - 1 is -1 and becomes 0, which is
    // `aqui` itself.
    case Qt::Key_Left: return todas[size_t(std::max<std::ptrdiff_t>(0, i - 1))];
    case Qt::Key_Right: return todas[size_t(std::min<std::ptrdiff_t>(n - 1, i + 1))];
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int hacia = evento->key() == Qt::Key_Down ? 1 : -1;
        QWidget* mejor = nullptr;
        std::pair<int, int> distancia{INT_MAX, INT_MAX};
        for (QWidget* t : todas) {
            // Multiplying by the direction makes dy positive for rows on the wanted side, so one
            // loop serves both Up and Down.
            const int dy = (t->y() - aqui->y()) * hacia;
            if (dy <= 0)
                continue;
            // Pairs compare the row distance first and the distance between centres second. Among
            // (60, 110), (60, 10) and (120, 0), the second wins: the nearer row beats the better
            // aligned cell. On a tie the earlier cell in reading order stays.
            const std::pair<int, int> d{dy, std::abs(t->geometry().center().x() - aqui->geometry().center().x())};
            if (d < distancia) {
                distancia = d;
                mejor = t;
            }
        }
        return mejor ? mejor : const_cast<QWidget*>(aqui);
    }
    default: return nullptr;
    }
}

bool elegirConFlecha(Pulsable* aqui, QKeyEvent* evento)
{
    // The cast holds because opcionHacia returns only widgets whose exact type is that of `aqui`.
    auto* otra = static_cast<Pulsable*>(opcionHacia(aqui, evento));
    if (!otra)
        return false;
    // Accepted even at an end, so the arrow does not travel on to the parent; the choice is not
    // emitted again there.
    evento->accept();
    if (otra != aqui) {
        otra->setFocus(Qt::TabFocusReason);
        Q_EMIT otra->pulsado();
    }
    return true;
}

// ---- drawing helpers

void pintarIcono(QPainter& pintor, Icono icono, const QRectF& caja, double lado, const QColor& color)
{
    // The origin is the centre less half the side: a box 76 wide at x 222 with a side of 34 starts
    // the icon at 260 - 17 = 243.
    EqIcono{icono, lado}.dibujar(pintor, caja.center() - QPointF(lado / 2, lado / 2), color);
}

void pintarMarcaDePaso(QPainter& pintor, const QRectF& caja, int numero, bool hecho)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the 1-wide pen stays inside the box.
    const QRectF anillo = caja.adjusted(0.5, 0.5, -0.5, -0.5);
    if (hecho) {
        QColor verde = Fichas::verde().actual();
        verde.setAlphaF(0.5);
        pintor.setPen(QPen(verde, 1));
        pintor.setBrush(Fichas::verdeTenue().actual());
        pintor.drawEllipse(anillo);
        pintarIcono(pintor, Icono::check, caja, caja.width() / 2, Fichas::verde().actual());
    } else {
        pintor.setPen(QPen(Fichas::filete2().actual(), 1));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawEllipse(anillo);
        pintor.setPen(Fichas::texto2().actual());
        // The number scales with the badge: a box 20 high gives a size of 10.6.
        QFont f = Dibujo::fuente(caja.height() * 0.53, QFont::DemiBold);
        f.setStyleHint(QFont::Monospace);
        pintor.setFont(f);
        pintor.drawText(caja, Qt::AlignCenter, QString::number(numero));
    }
    pintor.restore();
}

QWidget* filete(QWidget* padre, const ColorDinamico& color, Qt::Orientation orientacion)
{
    auto* raya = new Filete(orientacion == Qt::Vertical, padre);
    raya->setColor(color);
    return raya;
}

} // namespace Inicio
