// The cross-effects walkthrough against the real models: no failed check, every check
// recorded, and the settings it touched back as they were.

#include "Corridas.h"
#include "Herramientas/Recorridos/Lista.h"
#include "Herramientas/Recorridos/Recorridos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Nucleo/Audio/Tomador.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Recorridos;

class RecorridoRelacionesTest : public QObject {
    Q_OBJECT

    QTemporaryDir preferencias;

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void todoSeArrastra()
    {
        const Ajustes::Datos antes = Ajustes::compartidos().d();
        Corridas::Salida s;
        const QStringList& lineas = s.lineas;
        Corrida& corrida = s.corrida;
        relaciones(corrida);
        QVERIFY2(corrida.fallas().isEmpty(), qPrintable(corrida.fallas().join(QLatin1Char('\n'))));
        // Every phase runs on the sample: two renames, six quotation checks, the deleted
        // material, the sweep set, four on findings, the deleted sweep set and noise, three
        // on the data, three on the background plan, four channels, the room change, the
        // four of the birth and two of the recent list, two of the material in use.
        QCOMPARE(corrida.cuenta(), 35);
        QCOMPARE(lineas.constFirst(), QStringLiteral("Relaciones · lo que un dato arrastra a otro"));
        QVERIFY(Ajustes::compartidos().d() == antes);
    }
};

QTEST_MAIN(RecorridoRelacionesTest)
#include "tst_recorridos_relaciones.moc"
