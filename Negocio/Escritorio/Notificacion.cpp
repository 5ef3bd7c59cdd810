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
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1: the server's).
    // Most servers read the body as markup, which may name files they then load: the body
    // holds a project's name, so its markup characters are escaped.
    m << QStringLiteral("Quilvano") << quint32(0) << QString() << titulo << cuerpo.toHtmlEscaped() << QStringList()
      << QVariantMap() << qint32(-1);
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
