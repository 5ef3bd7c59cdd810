// Targets per room use and the volume adjustment of the time.

#include "Dominio/Catalogo/Objetivos.h"

#include <QTest>

#include <limits>

// Checks, row by row, the reverberation target that Objetivos::para gives for a room use. Each row
// carries the call's inputs and the four values expected back, and the slot of the same name turns
// the row into a map of own targets and an optional volume before calling. A last test asks the
// built-in table for a use it does not hold. The tests share no state, so a row can be added or
// moved freely.
class PruebaObjetivos : public QObject {
    Q_OBJECT

private slots:
    void objetivo_data()
    {
        QTest::addColumn<QString>("uso");
        QTest::addColumn<bool>("propioDeCulto");
        QTest::addColumn<bool>("ajustar");
        // -2.0 reaches the call as std::nullopt, while 0, NaN and infinity are passed on as real
        // volumes, because none of them is below -1.
        QTest::addColumn<double>("volumen");  // < -1: absent
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("tolerancia");
        QTest::addColumn<int>("nc");
        QTest::addColumn<QString>("referencia");
        const auto din = QStringLiteral("DIN 18041");
        const auto practica = QStringLiteral("práctica");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("aula sin ajuste") << "aula" << false << false << 240.0 << 0.6 << 0.1 << 30 << din;
        // The expected times follow 0.1 per doubling of the volume, counted from 60: 30 gives 0.5,
        // 60 gives 0.6, 120 gives 0.7 and 240 gives 0.8.
        QTest::newRow("aula 60") << "aula" << false << true << 60.0 << 0.6 << 0.1 << 30 << din;
        QTest::newRow("aula 120") << "aula" << false << true << 120.0 << 0.7 << 0.1 << 30 << din;
        QTest::newRow("aula 240") << "aula" << false << true << 240.0 << 0.8 << 0.1 << 30 << din;
        QTest::newRow("aula 30") << "aula" << false << true << 30.0 << 0.5 << 0.1 << 30 << din;
        QTest::newRow("control 15") << "salaDeControl" << false << true << 15.0 << 0.2 << 0.08 << 25 << practica;
        // The result stops at 0.2: a volume of 10 expects the same time as 15, although it is
        // smaller.
        QTest::newRow("control 10, piso") << "salaDeControl" << false << true << 10.0 << 0.2 << 0.08 << 25 << practica;
        // From here to the infinite volume the adjustment is on but has no usable number, so the
        // unadjusted 0.6 must come back.
        QTest::newRow("volumen 0") << "aula" << false << true << 0.0 << 0.6 << 0.1 << 30 << din;
        QTest::newRow("sin volumen") << "aula" << false << true << -2.0 << 0.6 << 0.1 << 30 << din;
        QTest::newRow("volumen NaN") << "aula" << false << true << nan << 0.6 << 0.1 << 30 << din;
        QTest::newRow("volumen infinito") << "aula" << false << true << inf << 0.6 << 0.1 << 30 << din;
        QTest::newRow("culto de fábrica") << "culto" << false << false << 240.0 << 1.4 << 0.2 << 30 << practica;
        QTest::newRow("culto propio") << "culto" << true << false << 240.0 << 1.2 << 0.15 << 25 << practica;
        // The adjustment also applies to an own target: 1.2 plus two doublings from 60 to 240
        // gives 1.4, with the own tolerance and nc kept.
        QTest::newRow("culto propio 240") << "culto" << true << true << 240.0 << 1.4 << 0.15 << 25 << practica;
        // The map holds an own target for "culto" alone, so another use must still get its
        // built-in row.
        QTest::newRow("restaurante") << "restaurante" << true << false << 50.0 << 0.8 << 0.15 << 40 << practica;
        QTest::newRow("grabación") << "grabacion" << false << false << 50.0 << 0.4 << 0.08 << 20 << practica;
    }

    void objetivo()
    {
        QFETCH(QString, uso);
        QFETCH(bool, propioDeCulto);
        QFETCH(bool, ajustar);
        QFETCH(double, volumen);
        QFETCH(double, t);
        QFETCH(double, tolerancia);
        QFETCH(int, nc);
        QFETCH(QString, referencia);
        std::map<QString, Objetivo> propios;
        if (propioDeCulto)
            propios[QStringLiteral("culto")] = {1.2, 0.15, 25, QStringLiteral("práctica")};
        const std::optional<double> v = volumen < -1 ? std::nullopt : std::optional(volumen);
        const auto o = Objetivos::para(uso, propios, ajustar, v);
        // An adjusted time comes out of a calculation, so it is compared within 1e-9.
        QVERIFY(qAbs(o.t - t) < 1e-9);
        QCOMPARE(o.tolerancia, tolerancia);
        QCOMPARE(o.nc, qint64(nc));
        QCOMPARE(o.referencia, referencia);
    }

    void usoDesconocidoNoTieneFila() { QVERIFY(!Objetivos::incorporado(QStringLiteral("bodega"))); }
};

QTEST_GUILESS_MAIN(PruebaObjetivos)
#include "tst_objetivos.moc"
