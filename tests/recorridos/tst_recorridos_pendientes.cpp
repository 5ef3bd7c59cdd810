// The pending-details walkthrough on the real models: every check passes, it records the
// same number of checks whatever it finds, and it leaves the settings as it found them.

#include "Dominio/Comun/Formato.h"
#include "Corridas.h"
#include <QTemporaryDir>
#include "Herramientas/Recorridos/Lista.h"
#include "Herramientas/Recorridos/PendientesFases.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Nucleo/Audio/Tomador.h"

#include <QtTest>

using namespace Recorridos;

namespace {

using Corridas::Salida;

} // namespace

class RecorridoPendientesTest : public QObject {
    Q_OBJECT

    // Settings of this run only: test programs run side by side.
    QTemporaryDir preferencias;

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void todoPasa()
    {
        const Ajustes::Datos antes = Ajustes::compartidos().d();
        Salida s;
        pendientes(s.corrida);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.cuenta(), 38);
        QCOMPARE(s.lineas.value(0),
                 QStringLiteral("Pendientes · unidad de precio, moneda, requisitos, logo, capas, desfase, unidades"));
        QVERIFY(Ajustes::compartidos().d() == antes);
        QVERIFY(!Formato::enPies());
    }

    // A phase that cannot run still records its checks, failed, saying what was missing.
    void loQueFaltaFalla()
    {
        Salida s;
        Pendientes::faltan(s.corrida, {"uno", "dos"}, QStringLiteral("sin muro «este»"));
        QCOMPARE(s.corrida.cuenta(), 2);
        QCOMPARE(s.corrida.fallas(),
                 (QStringList{QStringLiteral("uno — sin muro «este»"), QStringLiteral("dos — sin muro «este»")}));
    }
};

QTEST_MAIN(RecorridoPendientesTest)
#include "tst_recorridos_pendientes.moc"
