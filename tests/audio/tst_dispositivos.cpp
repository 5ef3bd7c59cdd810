/*
 * Checks how sound devices are sorted by connection and how the measuring microphone is picked,
 * without needing a sound server. PULSE_SERVER is pointed at a socket that does not exist before
 * the other slots run, so the queries that go to the server must come back empty. The remaining
 * tests use the forms that take their data as arguments: property tables for Pulso::transporteDe
 * and hand-made device lists for Dispositivo.
 */
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Pulso.h"

#include <QTest>

using Propiedades = QHash<QString, QString>;
Q_DECLARE_METATYPE(Propiedades)

namespace {

// An input as the lists hold it: one input channel, no output channels, 48 kHz. The tests vary
// what the choice depends on: id, name and transport.
Dispositivo entrada(const QString& id, const QString& nombre, const QString& transporte)
{
    return Dispositivo{id, nombre, 1, 0, 48000, transporte};
}

} // namespace

class DispositivosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // No sound server at all: nothing may crash and nothing is listed.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano/native");
    }

    void sinServidorNoHayAparatos()
    {
        QVERIFY(!Pulso::consultar(500));
        QVERIFY(Dispositivo::todos().empty());
        QVERIFY(!Dispositivo::microfonoDeMedicion());
        QVERIFY(!Dispositivo::salidaPorOmision());
        QVERIFY(!(Dispositivo{QStringLiteral("x"), QStringLiteral("x"), 0, 2, 48000, QStringLiteral("otro")}
                      .volumenDeSalida()));
    }

    void transporte_data()
    {
        QTest::addColumn<Propiedades>("propiedades");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("usb") << Propiedades{{"device.bus", "usb"}} << QString() << "USB";
        QTest::newRow("bluetooth") << Propiedades{{"device.bus", "bluetooth"}} << QString() << "Bluetooth";
        // The API name is enough when the bus is not given.
        QTest::newRow("bluez sin bus") << Propiedades{{"device.api", "bluez"}} << QString() << "Bluetooth";
        // A PCI card can feed a screen or the built-in speaker, so the port decides before the bus
        // does.
        QTest::newRow("hdmi por puerto") << Propiedades{{"device.bus", "pci"}} << "hdmi-output-0" << "pantalla";
        // With no port, the profile name is searched for the same sign of a screen.
        QTest::newRow("displayport por perfil")
            << Propiedades{{"device.bus", "pci"}, {"device.profile.name", "DisplayPort-stereo"}} << QString()
            << "pantalla";
        QTest::newRow("tarjeta integrada") << Propiedades{{"device.bus", "pci"}} << "analog-output-speaker"
                                           << "integrado";
        QTest::newRow("forma interna") << Propiedades{{"device.form_factor", "internal"}} << QString() << "integrado";
        QTest::newRow("virtual") << Propiedades{{"device.class", "abstract"}} << QString() << "otro";
        QTest::newRow("firewire") << Propiedades{{"device.bus", "firewire"}} << QString() << "otro";
    }
    void transporte()
    {
        QFETCH(Propiedades, propiedades);
        QFETCH(QString, puerto);
        QFETCH(QString, esperado);
        QCOMPARE(Pulso::transporteDe(propiedades, puerto), esperado);
    }

    void microfonoDeMedicion_data()
    {
        QTest::addColumn<std::vector<Dispositivo>>("lista");
        QTest::addColumn<QString>("porOmision");
        QTest::addColumn<QString>("elegido");
        const auto usb1 = entrada("usb1", "Interfaz USB", "USB");
        const auto usb2 = entrada("usb2", "Otra USB", "USB");
        const auto umik = entrada("umik", "Micrófono UMIK-1", "USB");
        const auto interno = entrada("interno", "Micrófono interno", "integrado");
        // A known name wins over list position, over other USB devices and over the system
        // default.
        QTest::newRow("umik gana a usb anteriores") << std::vector{usb1, usb2, umik} << "usb1" << "umik";
        // The name is matched without regard to case and inside a longer name, whatever the
        // transport.
        QTest::newRow("minidsp en minusculas")
            << std::vector{usb1, entrada("m", "minidsp ear", "otro")} << QString() << "m";
        QTest::newRow("umik en minusculas") << std::vector{interno, entrada("u", "umik-2", "otro")} << "interno"
                                            << "u";
        // Without a known name, a USB input goes before the system default.
        QTest::newRow("usb antes que la omision") << std::vector{interno, usb1} << "interno" << "usb1";
        QTest::newRow("solo el interno por omision") << std::vector{interno} << "interno" << "interno";
        // An input with neither a known name nor USB is taken just when it is the default;
        // otherwise there is no choice.
        QTest::newRow("interno sin ser la omision") << std::vector{interno} << "otro" << QString();
        QTest::newRow("lista vacia") << std::vector<Dispositivo>{} << "interno" << QString();
    }
    void microfonoDeMedicion()
    {
        QFETCH(std::vector<Dispositivo>, lista);
        QFETCH(QString, porOmision);
        QFETCH(QString, elegido);
        const auto d = Dispositivo::microfonoDeMedicion(lista, porOmision);
        // No device is turned into an empty id, which is how the table writes "none".
        QCOMPARE(d ? d->id : QString(), elegido);
    }

    void listasPorDireccion()
    {
        const std::vector<Dispositivo> lista{{"pantalla", "Monitor", 0, 2, 48000, "pantalla"},
                                             {"mic", "Micrófono", 1, 0, 48000, "otro"}};
        QCOMPARE(Dispositivo::entradasDe(lista).size(), size_t(1));
        QCOMPARE(Dispositivo::entradasDe(lista).front().id, QStringLiteral("mic"));
        QCOMPARE(Dispositivo::salidasDe(lista).front().id, QStringLiteral("pantalla"));
        // The default id belongs to an output, so it is not among the inputs, and the remaining
        // input is neither USB nor known by name.
        QVERIFY(!Dispositivo::microfonoDeMedicion(Dispositivo::entradasDe(lista), QStringLiteral("pantalla")));
    }
};

QTEST_GUILESS_MAIN(DispositivosTest)
#include "tst_dispositivos.moc"
