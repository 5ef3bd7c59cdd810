/*
 * Checks that the shared appearance follows the desktop's light or dark preference over D-Bus,
 * without touching the real session. A private bus daemon is started, a fake settings object is
 * published on it, and the appearance is then driven through a fixed theme, the system theme, a
 * change signal and a fixed theme again. The bus address must be in the environment before the
 * session bus is first used, so the setup order matters. The daemon lives in the fixture until the
 * cleanup slot stops it.
 */
#include "SistemaDeDiseno/Apariencia.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Stands in for the desktop portal's settings on a private session bus.
class PortalFalso : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint esquema = 1;  // prefers dark

public Q_SLOTS:
    // Reached over the bus because the object is registered with its slots exported. One namespace
    // and key have a value; other requests get an empty variant.
    QDBusVariant Read(const QString& espacio, const QString& clave)
    {
        if (espacio != QStringLiteral("org.freedesktop.appearance") || clave != QStringLiteral("color-scheme"))
            return QDBusVariant(QVariant());
        // The portal wraps the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(esquema))));
    }
};

class PortalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // --nofork keeps the daemon as this process's direct child, so it can be stopped later,
        // and --print-address=1 writes its address to standard output, where readLine() picks it
        // up.
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted(5000) || !bus_.waitForReadyRead(5000))
            QSKIP("No se pudo iniciar un bus de sesión privado.");
        const QByteArray direccion = bus_.readLine().trimmed();
        QVERIFY(!direccion.isEmpty());
        // QDBusConnection::sessionBus() opens its connection on first use and reuses it
        // afterwards, so the address has to be set before the next line.
        qputenv("DBUS_SESSION_BUS_ADDRESS", direccion);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal_,
                                   QDBusConnection::ExportAllSlots));
        // The name is claimed after the object is registered, so a client that finds the service
        // also finds the object.
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void cleanupTestCase()
    {
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            bus_.waitForFinished(5000);
        }
    }

    void sigueAlEscritorio()
    {
        Apariencia& a = Apariencia::compartida();
        a.aplicar(Tema::claro, Primario::violeta);
        QCOMPARE(a.aspecto(), std::optional<Aspecto>(Aspecto::claro));
        // Switching to the system theme takes the value from Read(): 1 must come out as dark. The
        // light theme applied just before makes the change visible.
        a.aplicar(Tema::sistema, Primario::violeta);
        QCOMPARE(a.aspecto(), std::optional<Aspecto>(Aspecto::oscuro));
        QCOMPARE(Fichas::panel().actual(), Fichas::rgb(0x1B1D22));

        QSignalSpy cambio(&a, &Apariencia::aspectoCambiado);
        QDBusMessage aviso = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                        QStringLiteral("org.freedesktop.portal.Settings"),
                                                        QStringLiteral("SettingChanged"));
        // The signal carries the value wrapped in one variant, where Read() wraps it in two; both
        // forms have to be understood. The value 2 means a preference for light.
        aviso << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
              << QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(2))));
        QVERIFY(QDBusConnection::sessionBus().send(aviso));
        // The signal arrives through the event loop, so this polls instead of comparing at once.
        // The count after it shows that one signal caused one change.
        QTRY_COMPARE(a.aspecto(), std::optional<Aspecto>(Aspecto::claro));
        QCOMPARE(cambio.count(), 1);
        QCOMPARE(Fichas::panel().actual(), Fichas::rgb(0xFFFFFF));

        // A fixed theme ignores the desktop.
        a.aplicar(Tema::oscuro, Primario::violeta);
        // The last preference announced was light, so a dark result can only come from the fixed
        // theme.
        QCOMPARE(a.aspecto(), std::optional<Aspecto>(Aspecto::oscuro));
    }

private:
    QProcess bus_;
    PortalFalso portal_;
};

QTEST_MAIN(PortalTest)
#include "tst_portal.moc"
