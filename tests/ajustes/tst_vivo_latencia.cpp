// The settings window's loudspeaker checks through the test sound server: the loop
// latency is measured through the loopback and stored; the test tone plays and ends.

#include "../SalidaDeVivo.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Nucleo/Audio/Tomador.h"

#include <QSettings>
#include <QTemporaryDir>

class VivoLatencia : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("vivoLatencia"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
    }

    void init()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QSettings().clear();
    }

    void laLatenciaSeMideYSeGuarda()
    {
        auto ajustes = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        Tomador tomador;
        AjustesFacade modelo(*ajustes);
        modelo.fijarTomador(&tomador);
        QCOMPARE(ajustes->d().latenciaMedidaMS, std::nullopt);
        modelo.medirLatencia();
        QCOMPARE(modelo.ocupado(), std::optional<QString>(QStringLiteral("Midiendo la latencia")));
        QTRY_VERIFY_WITH_TIMEOUT(!modelo.ocupado(), 30000);
        QVERIFY2(!modelo.aviso(), qPrintable(modelo.aviso().value_or(QString())));
        const auto ms = ajustes->d().latenciaMedidaMS;
        QVERIFY(ms);
        qInfo("latencia medida: %.1f ms", *ms);
        // The test server's loop (a null sink's monitor remapped as the input) takes some
        // 15 to 25 ms; a search that always answers the first sample gives 0.
        QVERIFY2(*ms >= 5 && *ms <= 100, qPrintable(QString::number(*ms)));
    }

    void elTonoDePruebaSuenaYTermina()
    {
        auto ajustes = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        Tomador tomador;
        AjustesFacade modelo(*ajustes);
        modelo.fijarTomador(&tomador);
        modelo.probar(Bocina::Letra::b);
        QCOMPARE(modelo.probando(), std::optional(Bocina::Letra::b));
        QVERIFY(modelo.ocupado());
        QTRY_VERIFY_WITH_TIMEOUT(!modelo.ocupado(), 30000);
        QCOMPARE(modelo.probando(), std::nullopt);
        QVERIFY2(!modelo.aviso(), qPrintable(modelo.aviso().value_or(QString())));
    }
};

QUILVANO_VIVO_MAIN(VivoLatencia)
#include "tst_vivo_latencia.moc"
