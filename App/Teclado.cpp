/*
 * Turns key presses into calls on the study model. The event filter first decides whether a press
 * belongs to the study window and is not typing; the key handler then tries Esc, deletion,
 * finishing and tool letters, in that order. Its answer goes back to Qt, where true stops the
 * event from travelling further. The window controller is fetched afresh for each press, and a
 * null one lets the key pass.
 */
#include "App/Teclado.h"

#include "App/Ventanas.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool escribeTexto(const QWidget* foco)
{
    return qobject_cast<const QLineEdit*>(foco) || qobject_cast<const QTextEdit*>(foco) ||
           qobject_cast<const QPlainTextEdit*>(foco) || qobject_cast<const QAbstractSpinBox*>(foco);
}

// Undoes one thing per press, and the order of the branches is the precedence: with the search
// showing and a trace under way, the first Esc hides the search and the second finishes the trace.
// It answers true even when nothing was open, so Esc goes no further.
bool esc(EstudioFacade& e)
{
    if (e.cerrarModalAbierto())
        return true;
    if (e.variantesAbiertas())
        e.ponerVariantesAbiertas(std::nullopt);
    else if (e.mostrandoBuscar())
        e.ponerMostrandoBuscar(false);
    else if (!e.avisos().empty())
        e.cerrarAviso(e.avisos().back().id);
    else if (e.caraEnCatalogo())
        e.ponerCaraEnCatalogo(std::nullopt);
    else if (e.trazo())
        e.terminarTrazo();
    else if (e.cotaEnCurso())
        e.terminarCota();
    else {
        e.ponerHerramienta(Herramienta::elegir);
        e.ponerSeleccion(EstudioFacade::Seleccion{});
    }
    return true;
}

} // namespace

TecladoDelEstudio::TecladoDelEstudio(std::function<Ventanas*()> ventanas, QObject* padre)
    : QObject(padre), ventanas(std::move(ventanas))
{
}

bool TecladoDelEstudio::tecla(EstudioFacade& e, int clave, const QString& texto)
{
    if (clave == Qt::Key_Escape)
        return esc(e);
    if (clave == Qt::Key_Backspace || clave == Qt::Key_Delete) {
        if (e.borrarLoElegido())
            return true;
        // Reached only when the model had nothing of its own to delete.
        if (e.vista() == Vista::diseno && e.piezaElegida()) {
            e.quitarPieza(*e.piezaElegida());
            return true;
        }
    } else if (clave == Qt::Key_Return || clave == Qt::Key_Enter) {
        if (e.trazo()) {
            e.terminarTrazo();
            return true;
        }
        if (e.cotaEnCurso()) {
            e.terminarCota();
            return true;
        }
    }
    // Upper case on both sides makes "m" and "M" the same shortcut. Keys without text, such as the
    // arrows, have size 0 and pass by.
    const QString letra = texto.toUpper();
    if (letra.size() != 1)
        return false;
    const Proyecto* p = e.proyecto();
    const Trabajo trabajo = p ? p->trabajo : Trabajo::acondicionamiento;
    for (const Vista::Grupo& grupo : e.vista().grupos(trabajo))
        for (const Herramienta h : grupo.herramientas) {
            if (h.tecla().toUpper() != letra)
                continue;
            // With at most two vertices there is no closed room yet, so the wall tool also starts
            // an empty trace; with three it is only picked. A trace under way is kept.
            if (h == Herramienta::muro && p && p->recinto().vertices.size() <= 2 && !e.trazo())
                e.ponerTrazo(std::vector<Punto>{});
            e.ponerHerramienta(h);
            return true;
        }
    return false;
}

bool TecladoDelEstudio::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return false;
    Ventanas* v = ventanas();
    if (!v)
        return false;
    const auto* widget = static_cast<QWidget*>(objeto);
    // The filter sees the event once per widget it travels through: act on the first.
    if (widget != QApplication::focusWidget() && QApplication::focusWidget())
        return false;
    const auto* k = static_cast<QKeyEvent*>(evento);
    const QWidget* ventana = widget->window();
    if (escribeTexto(QApplication::focusWidget()))
        return false;
    // Shift is left out of the mask, so a capital letter still picks its tool.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The settings window answers Esc itself: its overlays close before the window does.
    if (!v->ventanaEstudio() || ventana != v->ventanaEstudio())
        return false;
    return tecla(v->estudio(), k->key(), k->text());
}
