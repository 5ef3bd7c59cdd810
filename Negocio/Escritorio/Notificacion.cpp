#include "Negocio/Escritorio/Notificacion.h"

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

namespace Escritorio {

QDBusMessage mensajeDeNotificacion(const QString& titulo, const QString& cuerpo)
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1: the server's)
    m << QStringLiteral("Quilvano") << quint32(0) << QString() << titulo << cuerpo << QStringList() << QVariantMap()
      << qint32(-1);
    return m;
}

bool notificar(const QString& titulo, const QString& cuerpo)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The reply is not awaited: the GUI thread never waits on the desktop.
    return bus.send(mensajeDeNotificacion(titulo, cuerpo));
}

} // namespace Escritorio
