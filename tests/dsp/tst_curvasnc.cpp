/*
 * Checks the rating of octave-band levels against the NC curves and the levels of the curve for a
 * given NC number. Expected inputs are mostly built from the tabulated curves themselves, nudged
 * in one band to land just above or below a limit.
 */
#include "Nucleo/Analisis/CurvasNC.h"

#include <QTest>

#include <cmath>

using Niveles = std::vector<double>;
Q_DECLARE_METATYPE(Niveles)

namespace {

Niveles fila(int nc)
{
    // A number that is not tabulated gives an empty list, which `mas` must not be handed because
    // it indexes without checking.
    for (const auto& c : CurvasNC::curvas())
        if (c.nc == nc)
            return {c.db.begin(), c.db.end()};
    return {};
}

Niveles mas(Niveles n, std::size_t banda, double db)
{
    n[banda] += db;
    return n;
}

} // namespace

class CurvasNCTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nc_data()
    {
        QTest::addColumn<Niveles>("niveles");
        QTest::addColumn<int>("esperado");
        QTest::newRow("vacia") << Niveles{} << 15;
        QTest::newRow("muy bajo") << Niveles(8, 0.0) << 15;
        QTest::newRow("NC-35 justo") << fila(35) << 35;
        // A tenth of a decibel over the curve in a single band is enough to move up to the next
        // whole number.
        QTest::newRow("NC-35 + 0.1 en 1k") << mas(fila(35), 4, 0.1) << 36;
        QTest::newRow("NC-65 + 0.5 en 63") << mas(fila(65), 0, 0.5) << 70;
        // The other seven bands still touch NC-65, so lowering one does not lower the rating.
        QTest::newRow("entre NC-64 y NC-65") << mas(fila(65), 7, -0.5) << 65;
        QTest::newRow("NC-65 justo") << fila(65) << 65;
        QTest::newRow("solo tres bandas") << Niveles{60, 52, 45} << 35;
        QTest::newRow("muy alto") << Niveles(8, 120.0) << 70;
        QTest::newRow("NaN no cuenta") << Niveles{std::nan(""), 52, 45, 40, 36, 34, 33, 32} << 35;
    }
    void nc()
    {
        QFETCH(Niveles, niveles);
        QFETCH(int, esperado);
        QCOMPARE(CurvasNC::nc(niveles), esperado);
    }

    void curva_data()
    {
        QTest::addColumn<int>("nc");
        QTest::addColumn<Niveles>("esperado");
        // Between tabulated curves the levels are interpolated: 63 Hz gains 0.8 dB per NC point,
        // so from the 43 dB of NC-10, 43 + 7·0.8 = 48.6.
        QTest::newRow("17") << 17 << Niveles{48.6, 37.6, 30.6, 23.6, 19.0, 16.0, 14.0, 13.0};
        QTest::newRow("70") << 70 << Niveles{83, 79, 75, 73, 71, 69, 68, 67};
        QTest::newRow("10") << 10 << Niveles{43, 32, 25, 18, 12, 9, 7, 6};
        QTest::newRow("35") << 35 << fila(35);
        QTest::newRow("60") << 60 << fila(60);
    }
    void curva()
    {
        QFETCH(int, nc);
        QFETCH(Niveles, esperado);
        const Niveles c = CurvasNC::curva(nc);
        QCOMPARE(c.size(), std::size_t(8));
        for (std::size_t b = 0; b < 8; ++b)
            QVERIFY2(std::fabs(c[b] - esperado[b]) < 1e-9, qPrintable(QString::number(c[b])));
    }

    void curvaExtrema()
    {
        for (int nc : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
            for (double v : CurvasNC::curva(nc))
                QVERIFY(std::isfinite(v));
    }
};

QTEST_GUILESS_MAIN(CurvasNCTest)
#include "tst_curvasnc.moc"
