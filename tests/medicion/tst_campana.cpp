// The shipped chime is the one the synthesiser renders. To render it again after a
// change: QUILVANO_REHACER_CAMPANA=<path of Negocio/Escritorio/campana.wav> ./tst_campana

#include "Negocio/Escritorio/Campana.h"
#include "Negocio/Escritorio/Notificacion.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <QtEndian>

// Checks the synthesised chime, the WAV bytes made from it and the D-Bus message of a
// notification. No bus is needed, since the message is only built and read back.
class CampanaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other tests. Without the variable it returns at once and writes
    // nothing.
    void initTestCase()
    {
        const QString destino = qEnvironmentVariable("QUILVANO_REHACER_CAMPANA");
        if (destino.isEmpty())
            return;
        QFile f(destino);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Escritorio::wav(Escritorio::campana(), Escritorio::kFsDeLaCampana));
    }

    void laCampanaGuardadaEsLaSintetizada()
    {
        QFile f(Escritorio::rutaDeLaCampana());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compares every byte, so any change to the synthesis or to the WAV header makes this fail
        // until the stored file is rendered again.
        QCOMPARE(f.readAll(), Escritorio::wav(Escritorio::campana(), Escritorio::kFsDeLaCampana));
    }

    void laCampanaEsCortaYNoSatura()
    {
        const std::vector<float> m = Escritorio::campana();
        QVERIFY(!m.empty());
        // Shorter than two seconds, counted in samples.
        QVERIFY(m.size() < std::size_t(2 * Escritorio::kFsDeLaCampana));
        // Starting from silence avoids a click at the onset.
        QCOMPARE(m.front(), 0.0f);
        float pico = 0;
        for (float x : m)
            pico = std::max(pico, std::abs(x));
        QVERIFY(qFuzzyCompare(pico, 0.5f));
        // It has died away by its end.
        QVERIFY(std::abs(m.back()) < 0.01f);
    }

    void elWavTieneSuCabecera()
    {
        const QByteArray b = Escritorio::wav({0.0f, 1.0f, -2.0f}, 8000);
        // A 44-byte header plus three 16-bit samples.
        QCOMPARE(b.size(), 44 + 6);
        QCOMPARE(b.left(4), QByteArray("RIFF"));
        QCOMPARE(b.mid(8, 8), QByteArray("WAVEfmt "));
        // Offset 24 of the header holds the sample rate, little-endian.
        QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 24), quint32(8000));
        // Samples start at byte 44, two bytes each, so 46 is the second one: 1.0 maps to full
        // scale.
        QCOMPARE(qFromLittleEndian<qint16>(b.constData() + 46), qint16(32767));
        // Out-of-range samples are clipped, not wrapped.
        QCOMPARE(qFromLittleEndian<qint16>(b.constData() + 48), qint16(-32767));
    }

    void laNotificacionVaAlServicioDelEscritorio()
    {
        const QDBusMessage m = Escritorio::mensajeDeNotificacion(QStringLiteral("Título"), QStringLiteral("Cuerpo"));
        QCOMPARE(m.service(), QStringLiteral("org.freedesktop.Notifications"));
        QCOMPARE(m.path(), QStringLiteral("/org/freedesktop/Notifications"));
        QCOMPARE(m.member(), QStringLiteral("Notify"));
        const QList<QVariant> a = m.arguments();
        // Notify takes eight arguments in a fixed order: 3 is the summary, 4 the body and 7 the
        // timeout, where -1 leaves the duration to the server.
        QCOMPARE(a.size(), 8);
        QCOMPARE(a.at(3).toString(), QStringLiteral("Título"));
        QCOMPARE(a.at(4).toString(), QStringLiteral("Cuerpo"));
        QCOMPARE(a.at(7).toInt(), -1);
        // The body holds a project's name; servers read it as markup and load the images it names.
        const QDBusMessage hostil =
            Escritorio::mensajeDeNotificacion(QStringLiteral("Título"), QStringLiteral("<img src=\"/dev/zero\"> & co"));
        // Quotes are escaped along with the angle brackets and the ampersand, so the body shows as
        // literal text.
        QCOMPARE(hostil.arguments().at(4).toString(), QStringLiteral("&lt;img src=&quot;/dev/zero&quot;&gt; &amp; co"));
    }
};

QTEST_GUILESS_MAIN(CampanaTest)
#include "tst_campana.moc"
