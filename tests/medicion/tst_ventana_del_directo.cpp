// How far into a take's recording the direct sound is looked for.

#include "Negocio/Medicion/CorrerToma.h"

#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(std::optional<double>)

class VentanaDelDirectoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pre-roll, the longer of the two known delays, and a margin; a delay that is not
    // a finite number or is negative counts as none, one beyond any loop as the largest.
    void cubreLaLatenciaMasUnMargen_data()
    {
        QTest::addColumn<std::optional<double>>("deLaToma");
        QTest::addColumn<double>("medida");
        QTest::addColumn<double>("ventana");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("sin latencias: el primer segundo") << std::optional<double>() << 0.0 << 1.0;
        QTest::newRow("la que informa el servidor") << std::optional<double>(0.5) << 0.0 << 1.5;
        QTest::newRow("la medida en los ajustes") << std::optional<double>(0.02) << 1.05 << 2.05;
        QTest::newRow("la mayor de las dos") << std::optional<double>(0.7) << 0.3 << 1.7;
        QTest::newRow("negativa") << std::optional<double>(-3.0) << -1.0 << 1.0;
        QTest::newRow("no es número") << std::optional<double>(nan) << nan << 1.0;
        QTest::newRow("infinita") << std::optional<double>(inf) << 0.0 << 1.0;
        QTest::newRow("absurda") << std::optional<double>(0.0) << 60.0 << 11.0;
    }
    void cubreLaLatenciaMasUnMargen()
    {
        QFETCH(std::optional<double>, deLaToma);
        QFETCH(double, medida);
        QFETCH(double, ventana);
        QCOMPARE(Medicion::ventanaDelDirecto(deLaToma, medida), ventana);
    }
};

QTEST_GUILESS_MAIN(VentanaDelDirectoTest)
#include "tst_ventana_del_directo.moc"
