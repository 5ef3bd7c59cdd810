// The catalogue and empty-states walkthroughs on the real models: every check passes,
// each records as many checks as it promises (also where a missing value could have
// skipped one), and the catalogue's settings in memory afterwards are those before it.

#include "Corridas.h"
#include <QTemporaryDir>
#include "Herramientas/Recorridos/Lista.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Audio/Tomador.h"

#include <QtTest>

using namespace Recorridos;

namespace {

using Corridas::Salida;

} // namespace

class RecorridosCatalogoYVaciosTest : public QObject {
    Q_OBJECT

    // Settings of this run only: test programs run side by side.
    QTemporaryDir preferencias;

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void catalogoTodoBienYLosAjustesVuelven()
    {
        const Ajustes::Datos antes = Ajustes::compartidos().d();
        Salida s;
        catalogo(s.corrida);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(u'\n')));
        QCOMPARE(s.corrida.cuenta(), 25);
        QCOMPARE(s.lineas.first(), QStringLiteral("Catálogo · materiales y proveedores"));
        QVERIFY(Ajustes::compartidos().d() == antes);
    }

    void vaciosTodoBien()
    {
        Salida s;
        vacios(s.corrida);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(u'\n')));
        QCOMPARE(s.corrida.cuenta(), 17);
        QCOMPARE(s.lineas.first(), QStringLiteral("Vacíos · cada uno con su botón"));
    }
};

QTEST_MAIN(RecorridosCatalogoYVaciosTest)
#include "tst_recorridos_catalogo_vacios.moc"
