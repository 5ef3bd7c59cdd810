/*
 * Carries the passing state of a widget tree (scroll offsets, current tabs, focus, text selection)
 * over to a tree built in its place. `recordar` notes widgets under the root as paths from it,
 * which `restaurar` looks up again in the new tree, so the two trees need not share a widget.
 * Scroll areas around the root are kept directly. `ocupante` finds an open popup or a focused
 * field with unsaved typing under a root, and `confirmarPendientes` makes such fields commit by
 * taking them out of focus.
 */
#include "SistemaDeDiseno/Componentes/Reconstruccion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

#include <memory>

namespace Reconstruccion {

namespace {

// The children that count for a place: a widget hidden on purpose (the old tree on its
// way out) holds none.
std::vector<QWidget*> hijosDirectos(const QWidget* padre)
{
    // `isHidden` is also true for a child not shown yet, so the explicit mark is needed too:
    // without it a freshly built tree would seem empty. `lugarDe` and `enLugar` both count over
    // this list, which keeps their ranks in agreement.
    std::vector<QWidget*> r;
    for (QWidget* w : padre->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            r.push_back(w);
    return r;
}

} // namespace

Lugar lugarDe(const QWidget* raiz, const QWidget* w)
{
    Lugar lugar;
    for (const QWidget* actual = w; actual && actual != raiz; actual = actual->parentWidget()) {
        const QWidget* padre = actual->parentWidget();
        // Reached when `raiz` is not above `w`. The empty place returned is the same as that of
        // the root itself, so callers should check with `dentro` first if the difference matters.
        if (!padre)
            return {};
        // The rank counts only earlier siblings of the same class and name. Among an unnamed
        // QLabel, QPushButton and QLabel, the last one has rank 1, and adding another button does
        // not change it.
        Lugar::Paso paso{QString::fromLatin1(actual->metaObject()->className()), actual->objectName(), 0};
        for (QWidget* hermano : hijosDirectos(padre)) {
            if (hermano == actual)
                break;
            if (hermano->objectName() == paso.nombre && QLatin1String(hermano->metaObject()->className()) == paso.clase)
                ++paso.rango;
        }
        // The climb runs from the widget up, so each step goes in front to leave the path in
        // root-to-widget order.
        lugar.pasos.insert(lugar.pasos.begin(), paso);
    }
    return lugar;
}

QWidget* enLugar(QWidget* raiz, const Lugar& lugar)
{
    // With no steps the answer is `raiz` itself; with steps, `raiz` must not be null.
    QWidget* actual = raiz;
    for (const Lugar::Paso& paso : lugar.pasos) {
        QWidget* siguiente = nullptr;
        int rango = 0;
        for (QWidget* hijo : hijosDirectos(actual)) {
            if (hijo->objectName() != paso.nombre || QLatin1String(hijo->metaObject()->className()) != paso.clase)
                continue;
            if (rango++ == paso.rango) {
                siguiente = hijo;
                break;
            }
        }
        // One missing step gives up the whole path, so that state never lands on a mere ancestor.
        if (!siguiente)
            return nullptr;
        actual = siguiente;
    }
    return actual;
}

namespace {

// Typing sets these flags, while `QLineEdit::setText` clears its own, so text filled in by the
// program is not pending. Read-only fields never are.
bool textoPendiente(const QWidget* w)
{
    if (const auto* linea = qobject_cast<const QLineEdit*>(w))
        return linea->isModified() && !linea->isReadOnly();
    if (const auto* texto = qobject_cast<const QTextEdit*>(w))
        return texto->document()->isModified() && !texto->isReadOnly();
    if (const auto* texto = qobject_cast<const QPlainTextEdit*>(w))
        return texto->document()->isModified() && !texto->isReadOnly();
    return false;
}

// Takes `valor` on `barra` now, or as soon as its range allows, unless the user moves
// it first.
void llevar(QScrollBar* barra, int valor)
{
    // `setValue` clamps to the present range, which in a new tree may still be too short before
    // its layout. For 400 with a maximum of 0 the bar stays at 0, follows to 250 when the range
    // grows that far, and at 600 settles on 400 and stops listening.
    barra->setValue(valor);
    if (barra->value() == valor || barra->maximum() >= valor)
        return;
    // Shared because each handler has to cut both connections, and neither connection exists yet
    // when the first handler is made.
    auto conexiones = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    const QPointer<QScrollBar> guardada(barra);
    conexiones->first = QObject::connect(barra, &QScrollBar::rangeChanged, barra, [guardada, valor, conexiones](int, int maximo) {
        if (!guardada)
            return;
        guardada->setValue(std::min(valor, maximo));
        if (maximo >= valor) {
            QObject::disconnect(conexiones->first);
            QObject::disconnect(conexiones->second);
        }
    });
    // User actions such as dragging or the wheel emit this signal and `setValue` does not, so the
    // handler above does not cancel itself.
    conexiones->second = QObject::connect(barra, &QScrollBar::actionTriggered, barra, [conexiones](int) {
        QObject::disconnect(conexiones->first);
        QObject::disconnect(conexiones->second);
    });
}

} // namespace

bool dentro(const QWidget* raiz, const QWidget* hijo)
{
    if (!raiz)
        return false;
    // The climb goes on past window borders, where `QWidget::isAncestorOf` stops, so a popup or
    // dialog parented inside the root counts. The root counts as inside itself.
    for (const QWidget* w = hijo; w; w = w->parentWidget())
        if (w == raiz)
            return true;
    return false;
}

QWidget* ocupante(const QWidget* raiz)
{
    if (!raiz)
        return nullptr;
    // An open popup comes before the focus; a focused field without pending text does not occupy
    // the root.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && dentro(raiz, popup))
        return popup;
    QWidget* foco = QApplication::focusWidget();
    if (foco && dentro(raiz, foco) && textoPendiente(foco))
        return foco;
    return nullptr;
}

void confirmarPendientes()
{
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (!ventana->isVisible())
            continue;
        // Each window remembers its own focus widget even when inactive. The pointer is guarded
        // because the commit set off by losing the focus may delete the field.
        const QPointer<QWidget> foco = ventana->focusWidget();
        if (!foco || !textoPendiente(foco))
            continue;
        if (foco->hasFocus()) {
            foco->clearFocus();
        } else {
            // The field of a window in the background keeps its place there without the focus.
            QFocusEvent salida(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(foco, &salida);
        }
        // The commit may have deleted the field or cleared its flag. If neither happened, the flag
        // is cleared here, or `ocupante` could go on reporting the field as being edited.
        if (!foco || !textoPendiente(foco))
            continue;
        if (auto* linea = qobject_cast<QLineEdit*>(foco.data()))
            linea->setModified(false);
        else if (auto* texto = qobject_cast<QTextEdit*>(foco.data()))
            texto->document()->setModified(false);
        else if (auto* texto = qobject_cast<QPlainTextEdit*>(foco.data()))
            texto->document()->setModified(false);
    }
}

Memoria recordar(const QWidget* raiz)
{
    Memoria m;
    if (!raiz)
        return m;
    // One walk for both kinds: a card's kept sections make the tree long.
    for (const QWidget* w : raiz->findChildren<QWidget*>()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            const int h = area->horizontalScrollBar()->value(), v = area->verticalScrollBar()->value();
            // Scroll bars start at 0, so an area at its origin needs no entry.
            if (h != 0 || v != 0)
                m.desplazamientos.push_back({lugarDe(raiz, area), h, v});
        } else if (const auto* barra = qobject_cast<const QTabBar*>(w)) {
            m.pestanas.push_back({lugarDe(raiz, barra), barra->currentIndex()});
        }
    }
    // The areas around the root are noted too, since content that shrinks during the change can
    // clamp their bars.
    for (QWidget* w = raiz->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            m.contenedores.push_back({area, area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()});
    if (QWidget* foco = QApplication::focusWidget(); foco && foco != raiz && dentro(raiz, foco)) {
        m.foco = lugarDe(raiz, foco);
        if (const auto* linea = qobject_cast<const QLineEdit*>(foco)) {
            m.cursor = linea->cursorPosition();
            // −1 when nothing is selected; `restaurar` relies on that to choose between selection
            // and cursor.
            m.inicioDeSeleccion = linea->selectionStart();
            m.largoDeSeleccion = int(linea->selectedText().size());
            // Kept apart from start and length because the new text may differ: "12.5" fully
            // selected and rebuilt as "12.50" gets all five characters, not the first four.
            m.todoElegido = !linea->text().isEmpty() && linea->selectedText() == linea->text();
        }
    }
    return m;
}

void restaurar(QWidget* raiz, const Memoria& memoria)
{
    // Done before the check on `raiz`, so the outer scrolling comes back even when there is no new
    // tree.
    for (const auto& c : memoria.contenedores)
        if (c.area) {
            llevar(c.area->horizontalScrollBar(), c.horizontal);
            llevar(c.area->verticalScrollBar(), c.vertical);
        }
    if (!raiz)
        return;
    for (const auto& d : memoria.desplazamientos)
        if (auto* area = qobject_cast<QAbstractScrollArea*>(enLugar(raiz, d.lugar))) {
            llevar(area->horizontalScrollBar(), d.horizontal);
            llevar(area->verticalScrollBar(), d.vertical);
        }
    // A tab bar that now has too few tabs keeps its current one: index 3 is skipped when only 3
    // remain.
    for (const auto& p : memoria.pestanas)
        if (auto* barra = qobject_cast<QTabBar*>(enLugar(raiz, p.lugar)); barra && p.indice < barra->count())
            barra->setCurrentIndex(p.indice);
    if (!memoria.foco)
        return;
    QWidget* foco = enLugar(raiz, *memoria.foco);
    // A field that already has the focus is left alone, so that its present cursor and selection
    // are not overwritten.
    if (!foco || foco->hasFocus() || !foco->isEnabled() || foco->focusPolicy() == Qt::NoFocus)
        return;
    foco->setFocus(Qt::OtherFocusReason);
    if (auto* linea = qobject_cast<QLineEdit*>(foco)) {
        // `setSelection` also moves the cursor, so the stored position is used only when there was
        // no selection.
        if (memoria.todoElegido)
            linea->selectAll();
        else if (memoria.inicioDeSeleccion >= 0)
            linea->setSelection(memoria.inicioDeSeleccion, memoria.largoDeSeleccion);
        else
            linea->setCursorPosition(memoria.cursor);
    }
}

} // namespace Reconstruccion
