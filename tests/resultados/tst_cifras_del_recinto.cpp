// The figures several places show of one room: its measured Schroeder frequency, the bands
// that count against the target, and each band of the check after installation.

#include "Salas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/Schroeder.h"

#include <QTest>

#include <cmath>

using namespace Tratamiento;

namespace {

Barrido conTomas(const QDateTime& fecha, std::vector<Toma> tomas, bool vigente = true)
{
    Barrido b;
    b.fecha = fecha;
    b.vigente = vigente;
    b.tomas = std::move(tomas);
    return b;
}

Toma deT20(const Bandas8& t20, const Bandas8& t30 = {})
{
    std::vector<bool> valida;
    for (const auto& v : t20)
        valida.push_back(v.has_value());
    Toma t = toma(1, Bocina::Letra::a, t20, valida);
    t.t30 = t30;
    return t;
}

const QDateTime antes = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
const QDateTime despues = antes.addDays(10);

// 6 × 5 × 2.5 m: 75 m³.
Proyecto sala()
{
    Proyecto p;
    p.recinto() = rectangulo(6, 5, 2.5, QStringLiteral("tablaroca-13"));
    return p;
}

} // namespace

Q_DECLARE_METATYPE(NivelISO)

class PruebaCifrasDelRecinto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The set in analysis when it has both mid bands; else the latest set that has them
    // (the figure the room was measured with); else the drawn room.
    void schroeder_data()
    {
        QTest::addColumn<Bandas8>("enAnalisis");
        QTest::addColumn<bool>("hayOtro");
        QTest::addColumn<double>("tiempo");  // 0: from the drawn room
        const std::optional<double> no;
        QTest::newRow("el analizado") << Bandas8(8, 0.4) << true << 0.4;
        QTest::newRow("sin 1k: el anterior") << Bandas8{0.4, 0.4, 0.4, 0.4, no, 0.4, 0.4, 0.4} << true << 1.2;
        QTest::newRow("sin 500: el anterior") << Bandas8{0.4, 0.4, 0.4, no, 0.4, 0.4, 0.4, 0.4} << true << 1.2;
        QTest::newRow("sin medio y sin otro: el dibujo") << Bandas8(8) << false << 0.0;
    }
    void schroeder()
    {
        QFETCH(Bandas8, enAnalisis);
        QFETCH(bool, hayOtro);
        QFETCH(double, tiempo);
        Proyecto p = sala();
        if (hayOtro)
            p.barridos.push_back(conTomas(antes, {deT20(Bandas8(8, 1.2))}, false));
        p.barridos.push_back(conTomas(despues, {deT20(enAnalisis)}));
        const double v = Acustica::volumen(p.recinto());
        const double esperado = tiempo > 0 ? 2000 * std::sqrt(tiempo / v) : schroederEstimado(p.recinto());
        QVERIFY(esperado > 0);
        QVERIFY(std::abs(schroederMedido(p, p.barridos.back()) - esperado) < 1e-9);
        QCOMPARE(schroederEnHercios(esperado), qint64(std::trunc(esperado)));
    }

    void enHercios_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<qint64>("entero");
        QTest::newRow("trunca") << 135.9 << qint64(135);
        QTest::newRow("nan") << std::nan("") << qint64(0);
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("negativo") << -3.0 << qint64(0);
    }
    void enHercios()
    {
        QFETCH(double, hz);
        QFETCH(qint64, entero);
        QCOMPARE(schroederEnHercios(hz), entero);
    }

    // The bands that count: the level's range, from the Schroeder frequency up; within is
    // t ± tolerance with the ends included; a missing value is never within.
    void cuenta_data()
    {
        QTest::addColumn<NivelISO>("nivel");
        QTest::addColumn<double>("schroeder");
        QTest::addColumn<Bandas8>("valores");
        QTest::addColumn<qint64>("cuentan");
        QTest::addColumn<qint64>("dentro");
        const std::optional<double> no;
        const Bandas8 todas{0.5, 0.5, 0.5, 0.6, 0.5, 0.3, 0.5, 0.5};
        QTest::newRow("ingeniería sin Schroeder") << NivelISO::ingenieria << 0.0 << todas << qint64(6) << qint64(5);
        QTest::newRow("ingeniería desde 263 Hz") << NivelISO::ingenieria << 263.0 << todas << qint64(4) << qint64(3);
        QTest::newRow("control desde 135 Hz") << NivelISO::control << 135.0 << todas << qint64(4) << qint64(3);
        QTest::newRow("huecos") << NivelISO::precision << 0.0 << Bandas8{no, no, 0.5, no, 0.5, no, no, no} << qint64(6)
                                << qint64(2);
    }
    void cuenta()
    {
        QFETCH(NivelISO, nivel);
        QFETCH(double, schroeder);
        QFETCH(Bandas8, valores);
        QFETCH(qint64, cuentan);
        QFETCH(qint64, dentro);
        const Objetivo objetivo{0.5, 0.1, 25, {}};  // 0.6 is the upper end: within
        const CuentaDeBandas c = contarBandas(valores, objetivo, nivel, schroeder);
        QCOMPARE(c.cuentan, cuentan);
        QCOMPARE(c.dentro, dentro);
        qint64 contadas = 0;
        for (int i = 0; i < 8; ++i)
            contadas += cuentaLaBanda(i, nivel, schroeder);
        QCOMPARE(contadas, cuentan);
    }

    // Each counted band of the check: measured, only a T30 (no take with a valid T20), or
    // nothing; the summary's mean only with both mid bands.
    void bandasDeLaVerificacion()
    {
        const std::optional<double> no;
        Proyecto p = sala();
        p.fechaDeInstalacion = antes.addDays(5);
        p.barridos.push_back(conTomas(antes, {deT20(Bandas8(8, 1.2))}));
        const Bandas8 t20{0.3, 0.3, 0.3, no, no, 0.3, 0.3, no};
        const Bandas8 t30{0.31, 0.31, 0.31, 0.32, no, 0.31, 0.31, no};
        p.barridos.push_back(conTomas(despues, {deT20(t20, t30), deT20(t20, Bandas8{no, no, no, 0.34})}));
        const std::optional<Verificacion> v = verificacionActual(p, {}, 0.1);
        QVERIFY(v);
        QVERIFY(!mediaCentralMedida(*v));     // 500 Hz and 1 kHz rejected after
        QVERIFY(!mediaCentralPrometida(*v));  // nothing quoted: no promise
        const std::optional<Verificacion> conPiezas =
            verificacionActual(p, prometido(barridoAntes(p), p.recinto(), {}), 0.1);
        QVERIFY(conPiezas && mediaCentralPrometida(*conPiezas));

        QCOMPARE(bandasQueCuentan(0).size(), size_t(8));
        QCOMPARE(bandasQueCuentan(263), (std::vector<int>{3, 4, 5, 6, 7}));
        const std::vector<BandaVerificada> bandas = bandasVerificadas(*v, p.barridos.back(), bandasQueCuentan(263));
        QCOMPARE(bandas.size(), size_t(5));
        QCOMPARE(bandas[0].banda, 3);
        QVERIFY(!bandas[0].medido);
        QVERIFY(bandas[0].soloT30 && std::abs(*bandas[0].soloT30 - 0.33) < 1e-12);
        QVERIFY(!bandas[1].medido && !bandas[1].soloT30);
        QCOMPARE(bandas[2].medido, std::optional<double>(0.3));
        QVERIFY(!bandas[2].soloT30);
        QVERIFY(!bandas[2].prometido);
        QVERIFY(algunaMedida(bandas));
        QVERIFY(algunaMedida({bandas[0], bandas[1]}));  // a band read by its T30 was measured
        QVERIFY(!algunaMedida({bandas[1], bandas[4]}));

        // No after set, or one without takes: no verification.
        p.barridos.back().tomas.clear();
        QVERIFY(!verificacionActual(p, {}, 0.1));
        p.barridos.pop_back();
        QVERIFY(!verificacionActual(p, {}, 0.1));
    }
};

QTEST_GUILESS_MAIN(PruebaCifrasDelRecinto)
#include "tst_cifras_del_recinto.moc"
