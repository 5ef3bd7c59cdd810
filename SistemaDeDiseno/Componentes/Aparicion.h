#pragma once
// Columns and strips that come and go. Showing one while its window is on screen grows it
// from nothing to its size with the standard short motion; hiding is immediate, so that
// what went away takes no input at once. Before the window shows there is nothing to
// watch, and showing is immediate too.

#include <Qt>

class QWidget;

namespace Aparicion {

void ponerVisible(QWidget* w, bool visible, Qt::Orientation eje);

} // namespace Aparicion
