// The stages walkthrough on the real study and settings models: every check passes, in
// the number its three phases give, and the settings in memory are back as they were.
// Its checks must be able to fail: run on a study model with nothing open, the ones that
// need a project say so instead of passing.

#include "Herramientas/Recorridos/EtapasPartes.h"
#include "Herramientas/Recorridos/Lista.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include "tests/recorridos/Corridas.h"

#include <QtTest>

using namespace Recorridos;

using Corridas::Salida;

class RecorridoEtapasTest : public QObject {
    Q_OBJECT
    QTemporaryDir preferencias;

private slots:
    void initTestCase() { Corridas::preparar(preferencias); }

    void todoPasaYLosAjustesVuelven()
    {
        const Ajustes::Datos antes = Ajustes::compartidos().d();
        Salida s;
        etapas(s.corrida);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.cuenta(), 83);
        QVERIFY(Ajustes::compartidos().d() == antes);
        QVERIFY(s.lineas.contains(QStringLiteral("Etapas · lo que cada vista enseña")));
        QVERIFY(s.lineas.contains(QStringLiteral("Botones · lo que responden")));
        QVERIFY(s.lineas.contains(QStringLiteral("Ajustes · cada uno hace algo")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ Predicción de muro: Ctrl+1 (Recinto) no abre un plano que no existe — salidas")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ Supr sobre una posición avisa — Las posiciones no se borran")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ Ctrl+S dice lo que pasó — Este proyecto no tiene archivo · Guardado · el error se dice")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ «Guardar como plantilla» dos veces no duplica — 1 nueva(s)")));
    }

    void sinProyectoLasComprobacionesFallan()
    {
        const Ajustes::Datos antes = Ajustes::compartidos().d();
        Salida s;
        EstudioFacade vacio;
        etapasDeLosBotones(s.corrida, vacio);
        etapasDeLosAjustes(s.corrida, vacio);
        QCOMPARE(s.corrida.cuenta(), 13);
        const QStringList fallas = s.corrida.fallas();
        QVERIFY2(fallas.contains(QStringLiteral("Supr sobre una posición avisa — sin proyecto abierto")), qPrintable(fallas.join('\n')));
        QVERIFY2(fallas.contains(QStringLiteral("«Guardar como plantilla» dos veces no duplica — 0 nueva(s)")), qPrintable(fallas.join('\n')));
        QVERIFY(Ajustes::compartidos().d() == antes);
    }
};

QTEST_MAIN(RecorridoEtapasTest)
#include "tst_recorridos_etapas.moc"
