#pragma once
// Which catalogue dialog the settings window shows over its content, at most one at a
// time: the summary of a price list waiting to be accepted, else the material editor
// while a material is open, else the supplier card while a supplier is open, else the
// catalogue list while it is asked for. The window builds the dialog again only when the
// key changes (another material or supplier gets a fresh one).

#include <QString>

class AjustesFacade;
class QWidget;

namespace DialogoDeAjustes {

// "importacion <n>", "material <key>", "proveedor <id>", "catalogo", or empty when none is open.
QString clave(const AjustesFacade& facade);
// The dialog of that key, or null when none is open.
QWidget* crear(AjustesFacade& facade, QWidget* padre);

} // namespace DialogoDeAjustes
