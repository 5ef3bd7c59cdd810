#pragma once
// Desktop notifications through the session bus's notification service. With no
// session bus nothing is shown and nothing fails.

#include <QDBusMessage>
#include <QString>

namespace Escritorio {

// The call that shows a notification at once, with the program's name as sender.
QDBusMessage mensajeDeNotificacion(const QString& titulo, const QString& cuerpo);

// Sends it without waiting for an answer; false when there is no session bus.
bool notificar(const QString& titulo, const QString& cuerpo);

} // namespace Escritorio
