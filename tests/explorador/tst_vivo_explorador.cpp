// The walk through a test sound server (`quilvano --explorar --con-sonido`): it plans and
// measures at the plan's positions, and while a sweep sounds it clicks and types in the
// take window and presses Esc, its close circle, Ctrl+W, a project tab and now and then
// Ctrl+Q (the walk then goes on in a new start). It ends without a finding.

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Medicion/Plan.h"
#include "tests/explorador/Caminata.h"

#include <QTemporaryDir>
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

    // A room planned without a loudspeaker (a quick measurement's, or one whose loudspeaker
    // was taken away): planning again adds none, so the walk puts it where the plan says
    // and measures there. Asking for the plan over and over, it never measured.
    void unaSalaPlaneadaSinBocinaSeMide()
    {
        Proyecto p = Ejemplos::cafeRoma();
        Medicion::prepararPlan(p, NivelISO::ingenieria, 1.2, Medicion::reglasDePosicion(&p));
        QVERIFY(!p.plan.posiciones.empty());
        for (Recinto& r : p.recintos)
            r.bocinas.clear();
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sin bocina.qlv"));
        Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
        QProcessEnvironment sonido;
        sonido.insert(QStringLiteral("PULSE_SERVER"), qEnvironmentVariable("PULSE_SERVER"));
        // This seed asks for a take within its first actions.
        const Caminata c = caminar({"--explorar", "5", "--acciones", "10", "--con-sonido", paquete}, sonido);
        QVERIFY2(c.estado == 0, finDeLaSalida(c));
        const qsizetype puesta = c.salida.indexOf(QStringLiteral("pone la bocina Izq en su lugar en \u00ABCaf\u00E9 Roma"));
        QVERIFY2(puesta >= 0, finDeLaSalida(c));
        QVERIFY2(c.salida.indexOf(QStringLiteral(" de \u00ABCaf\u00E9 Roma\u00BB (vista de medici\u00F3n)"), puesta) > puesta,
                 finDeLaSalida(c));
    }
};

QTEST_GUILESS_MAIN(VivoExplorador)
#include "tst_vivo_explorador.moc"
