#pragma once
// Before a picture or the layout check's recording: the windows at rest. A dialog fading
// in, a card sliding to its place or a panel growing is drawn somewhere it will not stay;
// on a loaded machine the fixed wait may end in the middle of any of them.

#include <QList>

#include <functional>

class QAbstractAnimation;
class QWidget;

namespace Quietud {

// Animations of the program's windows that run now and will end (a pulse that loops for
// ever is a state, not a move, and is not counted).
QList<QAbstractAnimation*> animaciones();
int animacionesEnCurso();

// Calls `listo` once no animation runs and the event loop has gone idle with nothing left
// to do, twice in a row a few milliseconds apart; after `limiteMs` it calls it anyway.
// `listo` runs on the GUI thread from the event loop.
void cuandoQuieto(std::function<void()> listo, int limiteMs = 8000);

} // namespace Quietud
