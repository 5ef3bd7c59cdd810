// The room-conditioning walkthrough on every factory template: it records every check of
// its phases, the panels walkthrough's and the save-and-compare checks, and all pass on
// the real models; the quotation folios of two runs are told apart.

#include "Corridas.h"
#include <QTemporaryDir>
#include "Herramientas/Recorridos/Lista.h"
#include "Nucleo/Audio/Tomador.h"

#include <QtTest>

Q_DECLARE_METATYPE(Plantilla)

using namespace Recorridos;

namespace {

using Corridas::Salida;

// Four checks of the birth, 54 of the job, 27 of the panels and two of the save.
constexpr int porPlantilla = 4 + 54 + 27 + 2;

} // namespace

class RecorridoAcondicionamientoTest : public QObject {
    Q_OBJECT

    // Settings of this run only: test programs run side by side.
    QTemporaryDir preferencias;

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void cadaPlantilla_data()
    {
        QTest::addColumn<Plantilla>("plantilla");
        for (const Plantilla& p : Plantilla::deFabrica())
            QTest::newRow(qPrintable(p.id)) << p;
    }
    void cadaPlantilla()
    {
        QFETCH(Plantilla, plantilla);
        Salida s;
        acondicionamiento(s.corrida, plantilla);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.cuenta(), porPlantilla);
        QCOMPARE(s.lineas.value(0), QStringLiteral("\nAcondicionamiento · ") + plantilla.nombre);
        QCOMPARE(s.corrida.folios().size(), 1);
    }

    // CTest runs this program once per part: every factory template and every other test
    // function is one of them.
    void cadaParteTieneSuEntrada()
    {
#ifdef QUILVANO_PARTES
        const QStringList partes = QStringLiteral(QUILVANO_PARTES).split(QLatin1Char(','));
        for (const Plantilla& p : Plantilla::deFabrica())
            QVERIFY2(partes.contains(QStringLiteral("cadaPlantilla:") + p.id), qPrintable(p.id));
        QVERIFY(partes.contains(QStringLiteral("dosCorridasDosFolios")));
        QVERIFY(partes.contains(QStringLiteral("cadaParteTieneSuEntrada")));
        QCOMPARE(partes.size(), int(Plantilla::deFabrica().size()) + 2);
#else
        QSKIP("Sin lista de partes: el programa corre entero");
#endif
    }

    // Each run's quotation gets its own folio, so the second run's folio check passes too.
    void dosCorridasDosFolios()
    {
        Salida s;
        const Plantilla& control = Plantilla::deFabrica().front();
        acondicionamiento(s.corrida, control);
        acondicionamiento(s.corrida, control);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.folios().size(), 2);
        QVERIFY(s.corrida.folios().at(0) != s.corrida.folios().at(1));
    }
};

QTEST_MAIN(RecorridoAcondicionamientoTest)
#include "tst_recorridos_acondicionamiento.moc"
