// The insulation-jobs walkthrough against the real models: every job runs to its end with
// no failed check and records the checks its steps call for.

#include "Corridas.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Lista.h"
#include "Herramientas/Recorridos/Recorridos.h"
#include "Nucleo/Audio/Tomador.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Recorridos;

Q_DECLARE_METATYPE(Trabajo)

class RecorridoProTest : public QObject {
    Q_OBJECT

    QTemporaryDir preferencias;

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void cadaTrabajo_data()
    {
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<QString>("resultado");
        // Four checks of the birth, three of the newborn, the results, the walk, the report,
        // the delivery and two of the save read back.
        QTest::newRow("aéreo") << Trabajo::aislamientoAereo << 14 << QStringLiteral("  ✓ Pro · Aislamiento aéreo: DnT,w y NNIC — DnT,w ");
        QTest::newRow("impacto") << Trabajo::impacto << 13 << QStringLiteral("  ✓ Pro · Ruido de impacto: L'nT,w e IIC — L'nT,w ");
        QTest::newRow("oficina") << Trabajo::oficinaAbierta << 13 << QStringLiteral("  ✓ Pro · Oficina abierta: rD, rP y D2,S — rD ");
        QTest::newRow("predicción") << Trabajo::prediccion << 14 << QStringLiteral("  ✓ Pro · Predicción de muro: R_w previsto — R_w ");
    }
    void cadaTrabajo()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(int, cuenta);
        QFETCH(QString, resultado);
        Corridas::Salida s;
        const QStringList& lineas = s.lineas;
        Corrida& corrida = s.corrida;
        const int estado = correr(corrida, {[trabajo](Corrida& c) { pro(c, trabajo); }});
        QVERIFY2(corrida.fallas().isEmpty(), qPrintable(corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(estado, 0);
        QCOMPARE(corrida.cuenta(), cuenta);
        QCOMPARE(lineas.at(0), QString());
        QCOMPARE(lineas.at(1), QStringLiteral("Pro · ") + tituloDelTrabajo(trabajo));
        const bool tieneResultado = std::any_of(lineas.begin(), lineas.end(),
                                                [&resultado](const QString& l) { return l.startsWith(resultado); });
        QVERIFY2(tieneResultado, qPrintable(lineas.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(RecorridoProTest)
#include "tst_recorridos_pro.moc"
