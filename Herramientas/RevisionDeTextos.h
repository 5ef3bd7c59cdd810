#pragma once
// The layout check: with QUILVANO_REVISAR_TEXTOS=<file> set, the snapshot also paints its
// window once more through a recording device and writes, as one JSON line, every text it
// drew (its inked rectangle, the rectangle its widget allows, whether it was elided, its
// widget, whether Qt's text layout placed it) and every visible widget's rectangle against
// the window. Without the variable nothing here runs.

#include <QString>

#include <optional>

class QWidget;

namespace RevisionDeTextos {

// The file QUILVANO_REVISAR_TEXTOS names, when set and not empty.
std::optional<QString> archivo();

// Starts watching elisions; call before the window to check is painted for the last time.
void empezar();

// Paints `ventana` through the recorder and appends one JSON line to `ruta`. `estado` names
// the state in the line. False when the file could not be written.
bool anotar(QWidget& ventana, const QString& estado, const QString& ruta);

} // namespace RevisionDeTextos
