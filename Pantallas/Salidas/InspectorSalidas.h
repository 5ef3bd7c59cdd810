#pragma once
// The outputs view's side of the properties inspector: the quotation's settings
// (margin, state, how it is charged, exclusions), the warning when the quoted proposal
// changed, what an insulation report holds, the work's dates once installed, and the
// footer that moves the job through delivery one step at a time.

#include <QWidget>

class EstudioFacade;
struct Proyecto;

namespace Salidas {

// The stacked blocks for `proyecto`, the active project of `modelo`.
QWidget* secciones(EstudioFacade& modelo, const Proyecto& proyecto);

// The footer's buttons, or null when there is nothing to show.
QWidget* pie(EstudioFacade& modelo);

// Whether "Marcar como instalado" may be pressed: more than 1.5 s after the sent date,
// so a double click on "Marcar como mandada" cannot also mark the work installed.
bool puedeMarcarInstalado(const QDateTime& enviada, const QDateTime& ahora);

} // namespace Salidas
