/*
 * Checks how background noise, reverberation time and missing bands change the per-band results of
 * dnt() and lnt(). The data-driven tests fill a single band, so the expected value can be worked
 * out by hand. They take the two corrections apart: one holds the reverberation time at 0.5 s,
 * where its term is zero, and the other holds the background 5 dB down, where its correction is a
 * fixed 1.3 dB. The remaining tests use full, shortened or extreme lists.
 */
#include "Curvas.h"

#include "Dominio/Aislamiento/Aislamiento.h"

#include <QTest>

#include <cmath>

using namespace Aislamiento;

namespace {

constexpr int kBanda = 10;  // 500 Hz

// An absent `v` gives 21 absent bands, which stands for a background or a reverberation time that
// was not measured.
ListaDeTercios enLaBanda(std::optional<double> v)
{
    ListaDeTercios l(21);
    l[kBanda] = v;
    return l;
}

} // namespace

class DiferenciasDeNivelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Receiving level 50 dB against the background; source 80 dB, T = 0.5 s.
    void correccionPorFondo_data()
    {
        QTest::addColumn<std::optional<double>>("fondo");
        QTest::addColumn<double>("receptorCorregido");
        QTest::addColumn<bool>("alLimite");
        QTest::newRow("sin fondo") << std::optional<double>() << 50.0 << false;
        QTest::newRow("12 dB sobre el fondo") << std::optional<double>(38) << 50.0 << false;
        QTest::newRow("10 dB exactos") << std::optional<double>(40) << 50.0 << false;
        // The level is 8 dB above the background, so energies subtract: 10^5 − 10^4.2 is about
        // 84151, or 49.25 dB.
        QTest::newRow("8 dB: se resta la energía") << std::optional<double>(42)
                                                   << 10 * std::log10(1e5 - std::pow(10.0, 4.2)) << false;
        // From a margin of 6 dB down, the correction stays at 1.3 dB (50 − 1.3 = 48.7) and the
        // band is flagged, even with the background above the level.
        QTest::newRow("6 dB exactos: al límite") << std::optional<double>(44) << 48.7 << true;
        QTest::newRow("bajo el fondo") << std::optional<double>(55) << 48.7 << true;
    }
    void correccionPorFondo()
    {
        QFETCH(std::optional<double>, fondo);
        QFETCH(double, receptorCorregido);
        QFETCH(bool, alLimite);
        const auto t = constante(0.5);
        const auto aereo = dnt(enLaBanda(80), enLaBanda(50), enLaBanda(fondo), t);
        QVERIFY(aereo.dnt[kBanda]);
        // A lower receiving level raises the airborne difference but lowers the impact level:
        // corrected to 48.7 dB, they come to 31.3 and 48.7.
        QVERIFY(std::fabs(*aereo.dnt[kBanda] - (80 - receptorCorregido)) < 1e-9);
        QCOMPARE(aereo.alLimite[kBanda], alLimite);

        const auto impacto = lnt(enLaBanda(50), enLaBanda(fondo), t);
        QVERIFY(std::fabs(*impacto.lnt[kBanda] - receptorCorregido) < 1e-9);
        QCOMPARE(impacto.alLimite[kBanda], alLimite);

        // Here `t` has a value in every band, so a reverberation time without levels must give
        // neither a result nor a flag.
        for (int i = 0; i < 21; ++i) {
            if (i == kBanda)
                continue;
            QVERIFY(!aereo.dnt[i] && !aereo.alLimite[i]);
            QVERIFY(!impacto.lnt[i] && !impacto.alLimite[i]);
        }
    }

    void normalizacionPorReverberacion_data()
    {
        QTest::addColumn<std::optional<double>>("t");
        QTest::addColumn<std::optional<double>>("dnt");
        QTest::addColumn<std::optional<double>>("lnt");
        QTest::newRow("0.5 s: sin término") << std::optional<double>(0.5) << std::optional<double>(30)
                                            << std::optional<double>(50);
        // The term is 10·log10(T / 0.5), about 3.01 dB at 1 s, added to the difference and
        // subtracted from the impact level.
        QTest::newRow("1 s") << std::optional<double>(1) << std::optional<double>(30 + 10 * std::log10(2.0))
                             << std::optional<double>(50 - 10 * std::log10(2.0));
        // A zero or negative time has no finite logarithm, so the band must come out absent.
        QTest::newRow("0 s: sin banda") << std::optional<double>(0) << std::optional<double>() << std::optional<double>();
        QTest::newRow("negativa") << std::optional<double>(-1) << std::optional<double>() << std::optional<double>();
        QTest::newRow("sin medir") << std::optional<double>() << std::optional<double>() << std::optional<double>();
    }
    void normalizacionPorReverberacion()
    {
        QFETCH(std::optional<double>, t);
        QFETCH(std::optional<double>, dnt);
        QFETCH(std::optional<double>, lnt);
        // The fetched locals `dnt` and `lnt` hide the functions of the same name, hence the
        // qualified calls.
        const auto a = Aislamiento::dnt(enLaBanda(80), enLaBanda(50), enLaBanda(45), enLaBanda(t));
        const auto i = Aislamiento::lnt(enLaBanda(50), enLaBanda(45), enLaBanda(t));
        QCOMPARE(a.dnt[kBanda].has_value(), dnt.has_value());
        QCOMPARE(i.lnt[kBanda].has_value(), lnt.has_value());
        if (dnt) {
            // 5 dB above the background: at the limit, corrected by −1.3 dB.
            QVERIFY(std::fabs(*a.dnt[kBanda] - (*dnt + 1.3)) < 1e-9);
            QVERIFY(std::fabs(*i.lnt[kBanda] - (*lnt - 1.3)) < 1e-9);
            QVERIFY(a.alLimite[kBanda] && i.alLimite[kBanda]);
        } else {
            // The 5 dB margin alone would set the flag, but a band without a result must not carry
            // one.
            QVERIFY(!a.alLimite[kBanda] && !i.alLimite[kBanda]);
        }
    }

    void diferenciaSoloDondeHayAmbos()
    {
        ListaDeTercios l1 = constante(80), l2 = constante(45);
        l1[2].reset();
        l2[7].reset();
        const auto d = diferencia(l1, l2);
        QCOMPARE(d.size(), std::size_t(21));
        for (int i = 0; i < 21; ++i)
            QCOMPARE(d[i], (i == 2 || i == 7) ? std::optional<double>() : std::optional<double>(35));
    }

    // Stored lists may stop early: missing bands are absent and results keep 21 entries.
    void listasCortas()
    {
        // The 12 receiving bands set the limit. The background ending after 3 bands removes
        // nothing, since an absent background only means no correction.
        const auto a = dnt(constante(80, 21), constante(50, 12), constante(30, 3), constante(1.0, 15));
        QCOMPARE(a.dnt.size(), std::size_t(21));
        for (int i = 0; i < 21; ++i)
            QCOMPARE(a.dnt[i].has_value(), i < 12);
        const auto b = lnt(constante(60, 5), {}, constante(0.5, 21));
        QCOMPARE(b.lnt.size(), std::size_t(21));
        for (int i = 0; i < 21; ++i)
            QCOMPARE(b.lnt[i].has_value(), i < 5);
    }

    // Levels no real measurement reaches make the band absent, never ±∞ or NaN.
    void nivelesExtremosNoDanValoresNoFinitos()
    {
        // 1e308 − (−1e308) overflows a double to infinity.
        const auto a = dnt(constante(1e308), constante(-1e308), {}, constante(0.5));
        // 10^400 overflows too, yet the result is finite when worked from the 8 dB margin:
        // 10·log10(1 − 10^−0.8) is about −0.75 dB.
        const auto b = lnt(constante(4000), constante(3992), constante(0.5));
        for (int i = 0; i < 21; ++i) {
            QVERIFY(!a.dnt[i]);
            QVERIFY(std::fabs(*b.lnt[i] - (4000 + 10 * std::log10(1 - std::pow(10.0, -0.8)))) < 1e-9);
        }
        QVERIFY(!rw(a.dnt) || std::isfinite(rw(a.dnt)->sumaDesfavorable));
    }
};

QTEST_APPLESS_MAIN(DiferenciasDeNivelTest)
#include "tst_diferencias_de_nivel.moc"
