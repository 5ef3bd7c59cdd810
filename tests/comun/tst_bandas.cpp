/*
 * Pins which third-octave band a frequency belongs to, with a tolerance of about 3 % around the
 * band's centre, and the short labels of octave and third-octave bands.
 */
#include "Dominio/Comun/Bandas.h"

#include <QTest>

class BandasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void indiceDeTercio_data()
    {
        QTest::addColumn<double>("frecuencia");
        QTest::addColumn<int>("esperado"); // -1: no band
        QTest::newRow("1000") << 1000.0 << 13;
        QTest::newRow("2.9 % arriba") << 1029.0 << 13;
        // 1031 / 1000 is 1.031, past the tolerance and still far from 1250, so it gets no band
        // instead of the nearest one.
        QTest::newRow("3.1 % arriba") << 1031.0 << -1;
        QTest::newRow("2.8 % bajo 50") << 48.6 << 0;
        QTest::newRow("5140") << 5140.0 << 20;
        QTest::newRow("40") << 40.0 << -1;
        QTest::newRow("63") << 63.0 << 1;
        QTest::newRow("nan") << std::nan("") << -1;
    }
    void indiceDeTercio()
    {
        QFETCH(double, frecuencia);
        QFETCH(int, esperado);
        QCOMPARE(Tercios::indice(frecuencia).value_or(-1), esperado);
    }

    void rotulos()
    {
        QCOMPARE(Bandas::rotulo(4), QStringLiteral("1k"));
        QCOMPARE(Tercios::rotulo(14), QStringLiteral("1.25k"));
        // Index 8 has no label: the answer is an empty text.
        QVERIFY(Bandas::rotulo(8).isEmpty());
    }
};

QTEST_GUILESS_MAIN(BandasTest)
#include "tst_bandas.moc"
