#include "Nucleo/Analisis/Analisis.h"
#include "Senales.h"

#include <QTest>

#include <cmath>
#include <limits>

using Curva = std::vector<double>;
Q_DECLARE_METATYPE(Curva)

class AnalisisTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void espectroDeUnImpulso()
    {
        std::vector<float> impulso(1000, 0.0f);
        impulso[0] = 1;
        const auto e = Analisis::espectro(impulso, 48000, false, 1);
        QCOMPARE(e.db.size(), std::size_t(512));
        QCOMPARE(e.df, 48000.0 / 1024);
        QVERIFY(std::fabs(e.db[0] - 10 * std::log10(8.0)) < 1e-4);
        for (std::size_t k = 1; k < e.db.size(); ++k)
            QVERIFY(std::fabs(e.db[k] - 10 * std::log10(4.0)) < 1e-4);
        QCOMPARE(Analisis::espectro(impulso, 48000, false, 8).db.size(), std::size_t(4096));
    }

    void espectroSinResultado()
    {
        for (const auto& x : {std::vector<float>{}, std::vector<float>{1, std::numeric_limits<float>::quiet_NaN()}}) {
            const auto e = Analisis::espectro(x, 48000, true, 1);
            QCOMPARE(e.df, 1.0);
            QVERIFY(e.db.empty());
        }
        // Silence sits at the −200 dB floor, never at −∞.
        const auto silencio = Analisis::espectro(std::vector<float>(64, 0.0f), 48000, true, 1);
        for (double v : silencio.db)
            QCOMPARE(v, -200.0);
    }

    void frecuencias()
    {
        const auto f = Analisis::frecuencias(3, 20, 20000);
        QCOMPARE(f.size(), std::size_t(3));
        QCOMPARE(f[0], 20.0);
        QVERIFY(std::fabs(f[1] - 632.456) < 1e-3);
        QVERIFY(std::fabs(f[2] - 20000) < 1e-9);
        QVERIFY(Analisis::frecuencias(0, 20, 20000).empty());
        QVERIFY(Analisis::frecuencias(5, 0, 20000).empty());
    }

    void respuestaPlanaEsCero()
    {
        std::vector<float> impulso(4096, 0.0f);
        impulso[0] = 0.5f;
        const auto puntos = Analisis::frecuencias(50, 30, 15000);
        const auto r = Analisis::respuesta(impulso, 48000, 3, puntos);
        QCOMPARE(r.size(), puntos.size());
        for (double v : r)
            QVERIFY(std::fabs(v) < 1e-6);
        // Without a point between 250 Hz and 4 kHz there is no normalisation.
        const auto graves = Analisis::respuesta(impulso, 48000, 3, {50, 100});
        QVERIFY(std::fabs(graves[0] - 10 * std::log10(4 * 0.25)) < 1e-4);
        QVERIFY(Analisis::respuesta({}, 48000, 3, puntos).empty());
    }

    void cascada()
    {
        std::vector<float> ir = Senales::decaimiento(0.5, 0.5, 48000, 3);
        const auto c = Analisis::cascada(ir, 48000, 20, 20000, 10, 200, 50, 0);
        QCOMPARE(c.frecuencias.size(), std::size_t(120));
        QCOMPARE(c.tiemposMS.size(), std::size_t(21));
        QCOMPARE(c.tiemposMS[20], 200.0);
        QCOMPARE(c.rebanadas.size(), std::size_t(21));
        QCOMPARE(*std::max_element(c.rebanadas[0].begin(), c.rebanadas[0].end()), 0.0);
        // A decaying response: later slices lie lower.
        double primera = 0, ultima = 0;
        for (std::size_t i = 0; i < 120; ++i) {
            primera += c.rebanadas[0][i];
            ultima += c.rebanadas[20][i];
        }
        QVERIFY(ultima < primera - 120 * 10);

        const auto vacia = Analisis::cascada(ir, 48000, 20, 20000, 10, 200, 50, 1000);
        QCOMPARE(vacia.frecuencias.size(), std::size_t(120));
        QVERIFY(vacia.rebanadas.empty() && vacia.tiemposMS.empty());
        QVERIFY(Analisis::cascada(ir, 48000, 20, 20000, 0, 200, 50, 0).rebanadas.empty());
    }

    void energiaTiempo()
    {
        const auto ceros = Analisis::energiaTiempo(std::vector<float>(4800, 0.0f), 48000, 50);
        QCOMPARE(ceros.size(), std::size_t(601));  // (4 + 2400) samples in windows of 4
        for (double v : ceros)
            QCOMPARE(v, 0.0);
        std::vector<float> ir(9600, 0.0f);
        ir[100] = 1;
        ir[2500] = 0.1f;
        const auto etc = Analisis::energiaTiempo(ir, 48000, 100);
        QCOMPARE(*std::max_element(etc.begin(), etc.begin() + 30), 0.0);
        // The reflection 50 ms later stands about 20 dB lower.
        QVERIFY(std::fabs(etc[2500 / 4] + 20) < 2);
        QVERIFY(Analisis::energiaTiempo({std::numeric_limits<float>::infinity()}, 48000, 10).empty());
    }

    void picos_data()
    {
        QTest::addColumn<Curva>("curva");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<Curva>("esperados");
        const Curva plana(40, 0.0);
        Curva bulto = plana;
        bulto[20] = 6;
        Curva meseta = plana;
        meseta[20] = meseta[21] = 5;
        QTest::newRow("cuatro puntos") << Curva{0, 1, 0, 0} << 0.0 << Curva{};
        QTest::newRow("bulto de 6 dB, minimo 6") << bulto << 6.0 << Curva{6};
        QTest::newRow("bulto de 6 dB, minimo 6.1") << bulto << 6.1 << Curva{};
        QTest::newRow("meseta de dos") << meseta << 3.0 << Curva{5, 5};
        QTest::newRow("plana") << plana << 0.0 << Curva{};
    }
    void picos()
    {
        QFETCH(Curva, curva);
        QFETCH(double, minimo);
        QFETCH(Curva, esperados);
        const auto en = Analisis::frecuencias(int(curva.size()), 20, 200);
        const auto p = Analisis::picos(curva, en, 200, minimo);
        QCOMPARE(p.size(), esperados.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            QCOMPARE(p[i].db, esperados[i]);
    }
};

QTEST_GUILESS_MAIN(AnalisisTest)
#include "tst_analisis.moc"
