#pragma once
// One recorder line for a small window made by a test: `dentro` is shown inside it at
// (10, 10), as a widget inside the study window, and the window is painted through the
// recorder once. Empty when the line could not be written or read.

#include <QJsonObject>
#include <QSize>

class QWidget;

namespace Revision {

QJsonObject registroDe(QWidget* dentro, QSize tamano);

} // namespace Revision
