#pragma once
// "--foto": after a short wait, writes a PNG of one of the program's windows and ends the
// process, so any state the start options reach can be pictured without a person.

#include "Herramientas/Arranque/Opciones.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace FotoDeVentana {

// The window controller names the kind of every window it builds, so the snapshot can
// tell the take and settings windows apart from the rest.
inline constexpr char propiedad[] = "quilvanoVentana";
inline const QString toma = QStringLiteral("toma");
inline const QString ajustes = QStringLiteral("ajustes");
inline const QString tarjeta = QStringLiteral("tarjeta");
void marcar(QWidget& ventana, const QString& tipo);
// The kind given by `marcar`; empty for a window the controller did not build.
QString tipo(const QWidget& ventana);

struct Resultado {
    QStringList lineas;  // to print, one line each
    int estado = 0;      // exit status
};

// Chooses among `ventanas` (visible top-level windows, in the program's order) and writes
// the picture to `opciones.foto`: the take window with "--toma", the settings window with
// "--ajustes", the floating card with "--tarjeta-suelta", else the widest. Sizes are in
// device-independent pixels.
Resultado capturar(const Arranque::Opciones& opciones, const QList<QWidget*>& ventanas);

// The visible top-level windows of the program, in its order.
QList<QWidget*> visibles();

// Without "--foto" nothing happens. Otherwise the capture runs `esperar` seconds later, once
// no animation runs (Quietud.h), on the GUI thread, prints its lines and hands its status to
// `salir`.
void siSePidio(const Arranque::Opciones& opciones, std::function<void(int)> salir);

} // namespace FotoDeVentana
