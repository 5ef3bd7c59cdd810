// The audio walkthrough through the test sound server, with the audio engine off as the
// runner leaves it: the device list does not need the engine.

#include "Herramientas/Recorridos/Lista.h"
#include "Nucleo/Audio/Tomador.h"

#include "tests/SalidaDeVivo.h"

#include <QtTest>

using namespace Recorridos;

class VivoRecorridoAudioTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void conElMotorApagadoVeLosAparatosDePrueba()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        Tomador::setApagado(true);
        QStringList lineas;
        Corrida corrida([&lineas](const QString& l) { lineas << l; });
        audio(corrida);
        QVERIFY2(corrida.fallas().isEmpty(), qPrintable(corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(corrida.cuenta(), 4);
        QVERIFY2(lineas.contains(QStringLiteral("  ✓ elige un micrófono de medición o el primero — Entrada_de_prueba")),
                 qPrintable(lineas.join(QLatin1Char('\n'))));
        const QString lista = lineas.value(2);
        QVERIFY2(lista.contains(QStringLiteral("Salida_de_prueba (0 ent · 2 sal)"))
                     && lista.contains(QStringLiteral("Entrada_de_prueba (1 ent · 0 sal)")),
                 qPrintable(lista));
    }
};

QUILVANO_VIVO_MAIN(VivoRecorridoAudioTest)
#include "tst_vivo_recorridos_audio.moc"
