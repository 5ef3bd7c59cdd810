#pragma once
// The product word-mark in the study window's top bar opens the program's menus as a
// drop-down where the desktop shows no global menu bar. The application hands the menus
// in; the top bar only asks for them.

#include <QPoint>

#include <functional>

class QMenu;

namespace MenuDeLaMarca {

void poner(std::function<QMenu*()> menu);
// Whether the desktop shows the menus itself (then the word-mark opens nothing).
void ponerEnElEscritorio(bool global);
bool enElEscritorio();
// Opens the drop-down at a screen point; nothing when no menus were handed in.
void abrir(QPoint en);

} // namespace MenuDeLaMarca
