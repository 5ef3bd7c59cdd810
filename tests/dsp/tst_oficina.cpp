/*
 * Checks the figures for speech in open-plan offices, from levels per band up to the result of a
 * line of measuring points. Levels are A-weighted into one figure, speech levels are derived from
 * an impulse response and a distance, and a set of points is reduced to distances and decay rates.
 * The points come from linea, whose STI is straight in metres and whose level is straight in
 * doublings of distance, so the expected results can be solved by hand. An absent optional or an
 * empty list stands for no result throughout. The last test takes a point to JSON and back.
 */
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Oficina/OficinaAbierta.h"
#include "Nucleo/Analisis/OficinaAbierta.h"
#include "Senales.h"

#include <QTest>

#include <cmath>
#include <limits>

using Puntos = std::vector<OficinaAbierta::Punto>;
using Opcional = std::optional<double>;
// Registers the type with Qt's meta-type system, through which the data columns and QFETCH store
// and return it.
Q_DECLARE_METATYPE(Puntos)
Q_DECLARE_METATYPE(Opcional)

namespace {

// A level of minus infinity is zero energy: it adds nothing to a sum of levels.
const double menosInfinito = -std::numeric_limits<double>::infinity();

// Points whose STI falls 0.05 per metre from 0.9 and whose level falls 6 dB per doubling from 60 dB at 1 m.
Puntos linea(std::initializer_list<double> distancias)
{
    // At 4 m a point gets STI 0.9 - 0.2 = 0.7 and level 60 - 12 = 48 dB. Distances must be above
    // zero for the logarithm.
    Puntos p;
    for (double d : distancias)
        p.push_back({d, 0.9 - 0.05 * d, 60 - 6 * std::log2(d), std::nullopt});
    return p;
}

// The silence puts the direct sound at sample `en`, which must be below n, so it has to be located
// and not assumed at sample zero.
std::vector<float> impulsoTrasUnSilencio(std::size_t n, std::size_t en = 100)
{
    std::vector<float> x(n, 0.0f);
    x[en] = 1;
    return x;
}

} // namespace

class OficinaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seven levels start at 125 Hz. With two levels of 4000 dB the corrections are -16.1 and -8.6
    // dB, so the second leads by 7.5 dB; 10^400 is past the range of a double, so the sum must be
    // taken relative to the largest level.
    void ponderarA()
    {
        const std::vector<double> habla(OficinaAbierta::hablaA1m.begin(), OficinaAbierta::hablaA1m.end());
        QVERIFY(std::fabs(*OficinaAbierta::ponderarA(habla) - 57.4) < 0.05);
        QVERIFY(!OficinaAbierta::ponderarA(std::vector<double>{}));
        QVERIFY(!OficinaAbierta::ponderarA(std::vector<double>(7, menosInfinito)));
        QVERIFY(!OficinaAbierta::ponderarA(std::vector<Opcional>(7)));
        // Eight levels start at 63 Hz.
        std::vector<double> ocho(8, menosInfinito);
        ocho[0] = 80;
        QVERIFY(std::fabs(*OficinaAbierta::ponderarA(ocho) - (80 - 26.2)) < 1e-9);
        // An absent or infinite level drops out; the rest still count.
        std::vector<Opcional> faltan(7);
        // Index 3 of seven is 1 kHz, where the A correction is 0 dB, so the level comes back
        // unchanged.
        faltan[3] = 50;
        QVERIFY(std::fabs(*OficinaAbierta::ponderarA(faltan) - 50) < 1e-9);
        // Very high levels do not overflow.
        QVERIFY(std::fabs(*OficinaAbierta::ponderarA(std::vector<double>{4000, 4000}) - (4000 - 8.6 + 10 * std::log10(1 + std::pow(10, -0.75)))) < 1e-6);
    }

    void nivelDeHabla()
    {
        const auto a1m = OficinaAbierta::nivelDeHabla(impulsoTrasUnSilencio(48000), 48000, 1);
        const auto a4m = OficinaAbierta::nivelDeHabla(impulsoTrasUnSilencio(48000), 48000, 4);
        QCOMPARE(a1m.size(), std::size_t(7));
        for (std::size_t b = 0; b < 7; ++b) {
            QVERIFY(a1m[b] && a4m[b]);
            // The same response at 4 m instead of 1 m loses 20 log10(4) = 12.04 dB in each band,
            // by the distance alone.
            QVERIFY(std::fabs(*a1m[b] - *a4m[b] - 20 * std::log10(4.0)) < 1e-9);
            // Nearly all the energy of an impulse falls in the direct window.
            QVERIFY2(*a1m[b] >= OficinaAbierta::hablaA1m[b] && *a1m[b] < OficinaAbierta::hablaA1m[b] + 1.5,
                     qPrintable(QString::number(*a1m[b] - OficinaAbierta::hablaA1m[b])));
        }
        // Reverberant energy after the direct sound raises the level.
        auto reverberante = impulsoTrasUnSilencio(48000);
        const auto cola = Senales::decaimiento(0.5, 0.9, 48000, 3);
        // The tail starts 100 samples after the impulse. 200 + k has to stay below the 48000
        // samples of the response, so the tail may hold at most 47800.
        for (std::size_t k = 0; k < cola.size(); ++k)
            reverberante[200 + k] += 0.3f * cola[k];
        const auto r = OficinaAbierta::nivelDeHabla(reverberante, 48000, 1);
        for (std::size_t b = 0; b < 7; ++b)
            QVERIFY(*r[b] > *a1m[b] + 3);
    }

    void nivelDeHablaSinResultado_data()
    {
        QTest::addColumn<std::vector<float>>("ir");
        QTest::addColumn<double>("distancia");
        QTest::newRow("distancia 0") << impulsoTrasUnSilencio(4800) << 0.0;
        QTest::newRow("distancia negativa") << impulsoTrasUnSilencio(4800) << -2.0;
        QTest::newRow("distancia NaN") << impulsoTrasUnSilencio(4800) << std::nan("");
        QTest::newRow("vacia") << std::vector<float>{} << 2.0;
        QTest::newRow("silencio") << std::vector<float>(4800, 0.0f) << 2.0;
        QTest::newRow("NaN") << std::vector<float>(4800, std::numeric_limits<float>::quiet_NaN()) << 2.0;
    }
    void nivelDeHablaSinResultado()
    {
        QFETCH(std::vector<float>, ir);
        QFETCH(double, distancia);
        // Failure is an empty list, not seven absent levels.
        QVERIFY(OficinaAbierta::nivelDeHabla(ir, 48000, distancia).empty());
    }

    void resultado_data()
    {
        QTest::addColumn<Puntos>("puntos");
        QTest::addColumn<Opcional>("rD");
        QTest::addColumn<Opcional>("rP");
        QTest::addColumn<Opcional>("d2S");
        QTest::addColumn<Opcional>("lpAS4m");
        const Opcional no;
        QTest::newRow("linea") << linea({2, 4, 8, 16}) << Opcional(8.0) << Opcional(14.0) << Opcional(6.0) << Opcional(48.0);
        QTest::newRow("fuera del tramo no cuenta") << linea({1.99, 2, 4, 8, 16, 16.01, 30}) << Opcional(8.0)
                                                   << Opcional(14.0) << Opcional(6.0) << Opcional(48.0);
        // Only the point at 3 m counts here; one point fixes no line, so all four figures are
        // absent.
        QTest::newRow("un punto en el tramo") << linea({1, 3, 20}) << no << no << no << no;
        // Two points at one distance leave a fit with no spread to divide by.
        QTest::newRow("misma distancia") << linea({4, 4}) << no << no << no << no;
        Puntos sube = linea({2, 4});
        // STI now rises from 0.8 at 2 m to 0.9 at 4 m, so no distance follows from it. The levels
        // are untouched and still give their two figures.
        sube[1].sti = 0.9;
        QTest::newRow("STI que sube") << sube << no << no << Opcional(6.0) << Opcional(48.0);
        // The line through these points is 0.2 - 0.025 d: it meets 0.20 at 0 m and 0.50 at -12 m,
        // neither a usable distance. The level figures do not depend on that.
        Puntos bajo{{2, 0.15, 50, {}}, {4, 0.1, 44, {}}};
        QTest::newRow("STI ya bajo 0.20") << bajo << no << no << Opcional(6.0) << Opcional(44.0);
    }
    void resultado()
    {
        QFETCH(Puntos, puntos);
        QFETCH(Opcional, rD);
        QFETCH(Opcional, rP);
        QFETCH(Opcional, d2S);
        QFETCH(Opcional, lpAS4m);
        const auto r = OficinaAbierta::resultado(puntos);
        // Equal means both absent, or both present and within 1e-9.
        const auto igual = [](Opcional a, Opcional b) { return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9); };
        QVERIFY(igual(r.rD, rD));
        QVERIFY(igual(r.rP, rP));
        QVERIFY(igual(r.d2S, d2S));
        QVERIFY(igual(r.lpAS4m, lpAS4m));
        QVERIFY(!r.fondoA);
    }

    void fondo()
    {
        Puntos p = linea({1, 3});
        p[0].fondoA = 40;
        p[1].fondoA = 50;
        const auto r = OficinaAbierta::resultado(p);
        QVERIFY(!r.rD && !r.d2S);
        // The background is averaged as energy: 40 and 50 dB give 10 log10(55000) = 47.4 dB, not
        // 45. The point at 1 m counts too, though the distance figures leave it out.
        QVERIFY(std::fabs(*r.fondoA - 10 * std::log10((1e4 + 1e5) / 2)) < 1e-9);
    }

    void puntoJson()
    {
        const OficinaAbierta::Punto p{4, 0.55, 48.5, 42.0};
        QCOMPARE(OficinaAbierta::Punto::deJson(p.aJson()), p);
        OficinaAbierta::Punto sin = p;
        // An absent background is written as a missing key, yet a null is read back as absent as
        // well; a missing STI is an error.
        sin.fondoA.reset();
        QVERIFY(!sin.aJson().contains("fondoA"));
        QJsonObject nulo = sin.aJson();
        nulo.insert("fondoA", QJsonValue::Null);
        QCOMPARE(OficinaAbierta::Punto::deJson(nulo), sin);
        QJsonObject falta = p.aJson();
        falta.remove("sti");
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, OficinaAbierta::Punto::deJson(falta));
    }
};

QTEST_GUILESS_MAIN(OficinaTest)
#include "tst_oficina.moc"
