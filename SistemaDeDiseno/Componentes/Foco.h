#pragma once
// Where the keyboard focus starts in a window: on the first control a person works with,
// never on whatever happens to come first in the Tab chain (a window's close button).

#include <QObject>
#include <Qt>

#include <vector>

class QWidget;

namespace Foco {

// The first widget under `raiz` (itself included), in the Tab chain's order, that is shown
// within its window, enabled and takes the focus in the way asked (by Tab; by a click,
// as a canvas does); null when there is none.
QWidget* primeroEn(QWidget* raiz, Qt::FocusPolicy como = Qt::TabFocus);

// The first control a person works with under `raiz`: its first stop in the Tab chain
// that is shown and enabled and out of a title bar (else the bar's first key that is not
// its close circle); null when there is none.
QWidget* primeroParaTrabajar(QWidget* raiz);
// Whether `w` is the close circle of a title bar, which the next Space would press.
bool esCierre(const QWidget* w);

// Every widget under `raiz` (itself included) in its window's Tab chain order, stops or
// not: a board places its key stops right after itself, so it moves with them.
std::vector<QWidget*> nodosBajo(QWidget* raiz);
// Links `nodos` one after another right after `tras` in the window's Tab chain, whether
// they take the focus or not, each widget where it is put and not only its focus proxy.
void encadenarTras(QWidget* tras, const std::vector<QWidget*>& nodos);

// Gives `w` the focus its window will hold when it is active, as if the window had opened
// there: its ring shows only while the person works with the keyboard.
void empezarEn(QWidget* w);

// Whether the person works with the keyboard now: a key was pressed after the last press
// of a pointer button (and before any, no). A focus the program moves shows its ring then.
bool conTeclado();

// Follows the application's input for `conTeclado`, for as long as it lives; the window
// controller keeps one.
class VigiaDelTeclado : public QObject {
public:
    explicit VigiaDelTeclado(QObject* padre = nullptr);
    ~VigiaDelTeclado() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Moves `grupo` (a card laid over a canvas, made after the rest of the window) with
// everything under it to come right after the last stop under `antes` (its own aside,
// should it lie under `antes`), or after `antes` itself with none, in its own order.
void ponerTras(QWidget* antes, QWidget* grupo);

// Moves `grupo` with everything under it to come right after `lugar` itself in the Tab
// chain, in its own order: a child made in place of another (a canvas for a view) takes
// its parent's place in the window's order rather than the end of the chain.
void ponerEn(QWidget* lugar, QWidget* grupo);

} // namespace Foco
