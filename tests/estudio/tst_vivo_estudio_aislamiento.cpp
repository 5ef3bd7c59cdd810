// One insulation level step through the study model and the test sound server: pink noise
// from loudspeaker A comes back through the loopback and lands as third-octave levels in
// the package the step started on; a stopped step stores nothing.

#include "Dominio/Comun/Bandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "tests/SalidaDeVivo.h"
#include "tests/estudio/BandaDeTercio.h"
#include "tests/estudio/Entorno.h"
#include "tests/estudio/TomaEnVivo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using QueSeMide = EstudioFacade::QueSeMide;
using TomaEnVivo::leerProyecto;

class VivoEstudioAislamientoTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Runs the step to its end. The shared machine can starve the sound server mid-signal;
    // a user would measure again.
    static void medir(EstudioFacade& e, const QueSeMide& que)
    {
        for (int vez = 0; vez < 3; ++vez) {
            e.ponerUltimoError(std::nullopt);
            e.medirPro(que);
            QVERIFY(e.midiendoPro());
            QVERIFY(QTest::qWaitFor([&] { return !e.pasoProEnCurso(); }, 60000));
            if (!e.ultimoError() || !e.ultimoError()->startsWith(QStringLiteral("La salida se interrumpió")))
                return;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararEnVivo(carpeta);
    }

    void nivelConRuidoRosaQuedaEnElPaquete()
    {
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        const QString paquete = Entorno::paquete(
            carpeta, Entorno::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo), QStringLiteral("muro"));
        e.abrirArchivo(paquete);
        medir(e, QueSeMide::emisor(1));
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));
        QVERIFY(!e.midiendoPro());

        const auto& aislamiento = e.proyecto()->aislamiento;
        QVERIFY(aislamiento);
        QCOMPARE(aislamiento->emisor.size(), size_t(1));
        const auto& niveles = aislamiento->emisor.front().niveles;
        QCOMPARE(niveles.size(), size_t(21));
        // Pink noise carries the same energy in every third octave: the loopback gives a
        // flat row well above the silence floor.
        const std::optional<double> mil = niveles[size_t(banda(1000))];
        QVERIFY(mil && *mil > Ajustes::compartidos().d().splACeroDBFS - 70);
        for (double f : {125.0, 250.0, 500.0, 2000.0, 4000.0}) {
            const std::optional<double> nivel = niveles[size_t(banda(f))];
            QVERIFY2(nivel && std::abs(*nivel - *mil) < 6, qPrintable(QStringLiteral("%1 Hz: %2 dB frente a %3 dB")
                                                                          .arg(f)
                                                                          .arg(nivel.value_or(-1))
                                                                          .arg(*mil)));
        }

        QVERIFY(QTest::qWaitFor([&] { return !e.guardadoPendiente(); }, 5000));
        const QJsonObject guardado = leerProyecto(paquete);
        const QJsonArray emisor = guardado.value(QStringLiteral("aislamiento")).toObject().value(QStringLiteral("emisor")).toArray();
        QCOMPARE(emisor.size(), 1);
        const QJsonArray historial = guardado.value(QStringLiteral("historial")).toArray();
        QCOMPARE(historial.size(), 1);
        QCOMPARE(historial.at(0).toObject().value(QStringLiteral("detalle")).toString(), QStringLiteral("ISO 16283-1"));
    }

    // Stopped while the noise plays: nothing is stored and the engine is free again.
    void pararNoGuardaNada()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo), std::nullopt);
        e.medirPro(QueSeMide::receptor(1));
        QVERIFY(QTest::qWaitFor([&] { return e.midiendoPro() && e.midiendoPro()->avance > 0.05; }, 20000));
        e.cancelarMedicionPro();
        QVERIFY(!e.midiendoPro());
        QVERIFY(QTest::qWaitFor([&] { return !e.pasoProEnCurso(); }, 5000));
        QVERIFY(!e.proyecto()->aislamiento);
        QVERIFY(e.proyecto()->historial.empty());
        QVERIFY(!e.ultimoError());
    }
};

QUILVANO_VIVO_MAIN(VivoEstudioAislamientoTest)
#include "tst_vivo_estudio_aislamiento.moc"
