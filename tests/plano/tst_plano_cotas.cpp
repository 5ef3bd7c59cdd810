// Where a user's dimension line runs beside a wall whose outside also holds the room's
// overall dimension line: never so close that the two labels lie on each other.

#include "Pantallas/Plano/Capas.h"

#include <QTest>

#include <cmath>
#include <limits>

class PruebaCotas : public QObject {
    Q_OBJECT

private slots:
    void lasDosCotasNoSeEnciman_data()
    {
        QTest::addColumn<double>("alTotal");
        QTest::addColumn<double>("esperada");
        const double ninguna = std::numeric_limits<double>::infinity();
        QTest::newRow("no overall line on that side") << ninguna << 22.0;
        QTest::newRow("wall on the room's extreme") << 26.0 << 48.0;
        QTest::newRow("wall 10 pt inside the extreme") << 36.0 << 58.0;
        QTest::newRow("wall 20 pt inside the extreme") << 46.0 << 22.0;
        QTest::newRow("wall far inside") << 126.0 << 22.0;
    }

    void lasDosCotasNoSeEnciman()
    {
        QFETCH(double, alTotal);
        QFETCH(double, esperada);
        const double holgura = Capas::holguraDeCota(alTotal);
        QCOMPARE(holgura, esperada);
        // 16-pt labels on both lines: their centres at least 20 pt apart.
        QVERIFY(std::isinf(alTotal) || std::abs(holgura - alTotal) >= 20);
        QVERIFY(holgura >= 22);
    }
};

QTEST_MAIN(PruebaCotas)
#include "tst_plano_cotas.moc"
