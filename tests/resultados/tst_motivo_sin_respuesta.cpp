// Why a take shows no response: every take without one has a reason the chart can say, so
// that no position with takes is told it has none.

#include "Negocio/Resultados/MotivoSinRespuesta.h"
#include "Nucleo/Medicion/AudioDeToma.h"

#include <QTemporaryDir>
#include <QTest>

class PruebaMotivoSinRespuesta : public QObject {
    Q_OBJECT
    QTemporaryDir paquete;
    QString guardado;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(paquete.isValid());
        const auto ruta = Medicion::guardarAudio(std::vector<float>(4800, 0.25f), 48000, QStringLiteral("P1-A"), paquete.path());
        QVERIFY(ruta);
        guardado = *ruta;
    }

    void cadaTomaSinRespuestaDiceSuMotivo_data()
    {
        QTest::addColumn<bool>("conPaquete");
        QTest::addColumn<QString>("audio");  // "-" for a take with no audio at all
        QTest::addColumn<QString>("motivo");  // "" for none
        QTest::newRow("sin paquete, simulada") << false << "simulado" << "";
        QTest::newRow("sin paquete, sin audio") << false << "-" << "";
        QTest::newRow("con su archivo") << true << "GUARDADO" << "";
        QTest::newRow("sin audio") << true << "-" << "La toma no guardó su audio.";
        // A sample measured in memory, saved and opened again: its responses stayed behind.
        QTest::newRow("simulada, abierta otra vez") << true << "simulado" << "La toma no guardó su audio.";
        QTest::newRow("archivo que falta") << true << "audio/otra.caf" << "no existe";
    }
    void cadaTomaSinRespuestaDiceSuMotivo()
    {
        QFETCH(bool, conPaquete);
        QFETCH(QString, audio);
        QFETCH(QString, motivo);
        Toma toma;
        if (audio == QLatin1String("GUARDADO"))
            toma.audio = guardado;
        else if (audio != QLatin1String("-"))
            toma.audio = audio;
        const QString dicho = Resultados::motivoSinRespuesta(toma, conPaquete ? std::optional(paquete.path()) : std::nullopt);
        if (motivo.isEmpty())
            QVERIFY2(dicho.isEmpty(), qPrintable(dicho));
        else
            QVERIFY2(dicho.contains(motivo), qPrintable(dicho));
    }
};

QTEST_MAIN(PruebaMotivoSinRespuesta)
#include "tst_motivo_sin_respuesta.moc"
