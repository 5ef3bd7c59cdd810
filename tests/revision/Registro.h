#pragma once
// One recorder line for a window a test made, as the program writes it in check mode.
// Empty when the line could not be written or read.

#include <QJsonObject>
#include <QSize>

class QWidget;

namespace Revision {

QJsonObject registrar(QWidget& ventana);

// The line for a small window of `tamano` that shows `dentro` (which it takes) at (10, 10),
// as a widget inside the study window.
QJsonObject registroDe(QWidget* dentro, QSize tamano);

} // namespace Revision
