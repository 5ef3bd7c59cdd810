// The walk through a test sound server (`quilvano --explorar --con-sonido`): it plans and
// measures at the plan's positions, and while a sweep sounds it clicks and types in the
// take window and presses Esc, its close circle, Ctrl+W, a project tab and now and then
// Ctrl+Q (the walk then goes on in a new start). It ends without a finding.

#include "tests/explorador/Caminata.h"

#include <QTest>

class VivoExplorador : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void unaCaminataConSonido()
    {
        QProcessEnvironment sonido;
        sonido.insert(QStringLiteral("PULSE_SERVER"), qEnvironmentVariable("PULSE_SERVER"));
        const int acciones = 50;
        // A walk's path follows the controls it finds, so a change of the window can move
        // it: this seed's walk measures and acts while a sweep sounds (most seeds do).
        const Caminata c = caminar({"--explorar", "45", "--acciones", QString::number(acciones), "--con-sonido", "--ejemplos",
                                    "--vista", "medicion"},
                                   sonido);
        QVERIFY2(c.estado == 0, finDeLaSalida(c));
        QVERIFY2(c.salida.contains(QStringLiteral("\nFIN: %1 acciones sin hallazgos").arg(acciones)), finDeLaSalida(c));
        QVERIFY2(!c.salida.contains(QStringLiteral("HALLAZGO")), finDeLaSalida(c));
        QCOMPARE(c.acciones.size(), acciones);
        // It measured, and acted while a sweep sounded.
        QVERIFY2(c.salida.contains(QStringLiteral("pide medir en la posición")), finDeLaSalida(c));
        QVERIFY2(c.salida.contains(QStringLiteral("durante el barrido")), finDeLaSalida(c));
    }
};

QTEST_GUILESS_MAIN(VivoExplorador)
#include "tst_vivo_explorador.moc"
