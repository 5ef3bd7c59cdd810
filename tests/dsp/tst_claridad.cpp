/*
 * Exercises the clarity figures worked out from an impulse response, the theoretical STI worked
 * out from reverberation times, and the lookups and JSON around them. Most signals are built so
 * that the right answer is known beforehand: a pure exponential has closed-form results, and
 * blocks of constant amplitude put the energy at chosen instants. Where no closed form is at hand,
 * two results are compared with each other instead. A slot ending in `_data` fills the table that
 * the slot of the same name reads row by row through QFETCH, so column names and types must agree
 * in both.
 */
#include "Dominio/Json/LecturaJson.h"
#include "Nucleo/Analisis/Claridad.h"
#include "Senales.h"

#include <QTest>

#include <cmath>
#include <limits>

using Tiempos = std::vector<std::optional<double>>;
// Test columns travel through Qt's metatype system, so a type of our own used in addColumn and
// QFETCH has to be declared here first.
Q_DECLARE_METATYPE(Tiempos)
Q_DECLARE_METATYPE(Claridad::Parametro)

namespace {

const double fs = 48000;
const double seisLn10 = 13.815510557964274;  // energy falls 60 dB in T: e^(−6·ln 10·t/T)

// A noise-free exponential decay: the energy of sample k is e^(−6·ln10·k/(fs·T)).
std::vector<float> exponencial(double t, double duracion)
{
    std::vector<float> x(std::size_t(duracion * fs));
    // The exponent is halved because the samples are amplitudes and the energy is their square. At
    // k = t·fs the sample is e^(−6.9) = 0.001, which is 60 dB down.
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = float(std::exp(-seisLn10 / 2 * double(k) / (fs * t)));
    return x;
}

// Amplitude `a` from `desde` to `hasta` seconds.
void llenar(std::vector<float>& x, double desde, double hasta, float a)
{
    // The end is exclusive and is also held to the size of x, so a stretch running past the signal
    // is cut short. From 0 to 0.02 s it writes samples 0 to 959.
    for (auto k = std::size_t(desde * fs); k < std::size_t(hasta * fs) && k < x.size(); ++k)
        x[k] = a;
}

} // namespace

class ClaridadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decaimientoConocido_data()
    {
        QTest::addColumn<double>("t");
        QTest::newRow("0.5 s") << 0.5;
        QTest::newRow("1.2 s") << 1.2;
    }
    void decaimientoConocido()
    {
        QFETCH(double, t);
        // Three times t takes the decay 180 dB down, so the missing tail does not disturb the
        // closed forms below.
        const auto p = Claridad::banda(exponencial(t, 3 * t), fs);
        // With a = 6·ln 10·0.05/t, the early energy is 1 − e^(−a) and the late energy e^(−a),
        // whose ratio is e^a − 1. For t = 0.5 s that is 3.98 − 1 = 2.98, or about 4.7 dB.
        const double c50 = 10 * std::log10(std::exp(seisLn10 * 0.05 / t) - 1);
        const double c80 = 10 * std::log10(std::exp(seisLn10 * 0.08 / t) - 1);
        QVERIFY2(std::fabs(*p.c50 - c50) < 0.01, qPrintable(QString::number(*p.c50)));
        QVERIFY(std::fabs(*p.c80 - c80) < 0.01);
        QVERIFY(std::fabs(*p.d50 - (1 - std::exp(-seisLn10 * 0.05 / t))) < 1e-3);
        // The centre of gravity of an exponential energy decay is its time constant, t/(6·ln 10):
        // about 36 ms for 0.5 s.
        QVERIFY(std::fabs(*p.ts - t / seisLn10) < 1e-3 * t);
        // C50 and D50 come from the same sums.
        QVERIFY(std::fabs(*p.c50 - 10 * std::log10(*p.d50 / (1 - *p.d50))) < 1e-9);
    }

    void c50yD50Concuerdan()
    {
        const auto x = Senales::decaimiento(0.7, 2, fs, 4, 1e-3);
        const auto p = Claridad::banda(x, fs);
        QVERIFY(p.c50 && p.d50);
        // The relation between C50 and D50 holds for a response of any shape, so the tolerance can
        // stay at rounding level even without a closed form for this signal.
        QVERIFY(std::fabs(*p.c50 - 10 * std::log10(*p.d50 / (1 - *p.d50))) < 1e-9);
    }

    void todoEnLosPrimeros50ms()
    {
        std::vector<float> x(48000, 0.0f);
        llenar(x, 0, 0.02, 1);
        const auto p = Claridad::banda(x, fs);
        // With no energy at all after 20 ms, the late part of both ratios is zero and they have no
        // finite value. D50 is a share of the total, so it still exists and is exactly 1.
        QVERIFY(!p.c50 && !p.c80);
        QCOMPARE(*p.d50, 1.0);
        QVERIFY(p.ts.has_value());
    }

    void truncamiento()
    {
        // 5 ms of sound, 10 ms at the floor, 5 ms of a later arrival, then the floor.
        std::vector<float> sin(48000, 0.01f);
        llenar(sin, 0, 0.005, 1);
        std::vector<float> con = sin;
        llenar(con, 0.015, 0.02, 0.3f);
        // The floor windows right after the onset are not tested, so the later arrival counts.
        const auto a = Claridad::banda(sin, fs), b = Claridad::banda(con, fs);
        // Leaving the floor aside, the first block centres at 2.5 ms with energy 240, and the
        // arrival adds 21.6 at 17.5 ms, which moves the centre to about 3.7 ms.
        QVERIFY(*b.ts > *a.ts + 1e-3);
        // Once past the third window, a window at the floor ends the response: a later arrival
        // after it adds nothing.
        std::vector<float> tarde = sin;
        llenar(tarde, 0.1, 0.105, 0.3f);
        QCOMPARE(Claridad::banda(tarde, fs), a);
    }

    void sinValores_data()
    {
        // Each row is unusable for its own reason: no samples, too few of them, no energy, values
        // that are not numbers, or no time scale.
        QTest::addColumn<std::vector<float>>("x");
        QTest::addColumn<double>("tasa");
        QTest::newRow("vacia") << std::vector<float>{} << fs;
        QTest::newRow("diez muestras") << std::vector<float>(10, 1.0f) << fs;
        QTest::newRow("ceros") << std::vector<float>(4800, 0.0f) << fs;
        QTest::newRow("NaN") << std::vector<float>(4800, std::numeric_limits<float>::quiet_NaN()) << fs;
        QTest::newRow("tasa cero") << exponencial(0.5, 1) << 0.0;
    }
    void sinValores()
    {
        QFETCH(std::vector<float>, x);
        QFETCH(double, tasa);
        QCOMPARE(Claridad::banda(x, tasa), Claridad::PorBanda{});
        const auto bandas = Claridad::desdeIR(x, tasa);
        // The number of bands does not depend on the input: unusable data still gives eight
        // entries, each without values.
        QCOMPARE(bandas.size(), std::size_t(8));
        for (const auto& b : bandas)
            QCOMPARE(b, Claridad::PorBanda{});
    }

    void desdeIR()
    {
        const auto bandas = Claridad::desdeIR(Senales::decaimiento(0.6, 2, fs, 8, 1e-4), fs);
        QCOMPARE(bandas.size(), std::size_t(8));
        for (const auto& b : bandas) {
            QVERIFY(b.c50 && b.c80 && b.d50 && b.ts);
            // The 80 ms limit counts as early the energy between 50 and 80 ms that C50 counts as
            // late, so C80 has to be the higher one.
            QVERIFY(*b.c80 > *b.c50);
        }
    }

    void stiTeorico_data()
    {
        QTest::addColumn<Tiempos>("t");
        QTest::addColumn<Tiempos>("equivalente");
        const std::optional<double> no;
        QTest::newRow("solo 1k") << Tiempos{no, no, no, no, 0.9} << Tiempos(8, 0.9);
        // A zero time counts as a gap, and a gap takes the nearest band that has a time. Index 4
        // lies as far from 0.8 as from 1.2 and takes the lower band's 0.8, while indexes 6 and 7
        // take 1.2.
        QTest::newRow("500 y 2k") << Tiempos{no, no, 0.0, 0.8, no, 1.2}
                                   << Tiempos{no, 0.8, 0.8, 0.8, 0.8, 1.2, 1.2, 1.2};
        QTest::newRow("lista corta") << Tiempos{no, 0.5} << Tiempos(8, 0.5);
    }
    void stiTeorico()
    {
        QFETCH(Tiempos, t);
        QFETCH(Tiempos, equivalente);
        const auto a = Claridad::stiTeorico(t), b = Claridad::stiTeorico(equivalente);
        QVERIFY(a && b);
        QCOMPARE(*a, *b);
        QVERIFY(*a > 0 && *a < 1);
    }

    void stiTeoricoLimites()
    {
        const std::optional<double> no;
        QVERIFY(!Claridad::stiTeorico({}));
        QVERIFY(!Claridad::stiTeorico(Tiempos(8, 0.0)));
        // A time in the first band alone is not enough, although the short list above, with one
        // only in the second band, does give a result.
        QVERIFY(!Claridad::stiTeorico({1.0, no, no}));
        QVERIFY(!Claridad::stiTeorico(Tiempos(8, std::nan(""))));
        QVERIFY(std::fabs(*Claridad::stiTeorico(Tiempos(8, 0.01)) - 1) < 1e-9);
        QVERIFY(*Claridad::stiTeorico(Tiempos(8, 0.4)) > *Claridad::stiTeorico(Tiempos(8, 1.5)));
        // Noise lowers it: 0 dB everywhere halves every modulation.
        QVERIFY(*Claridad::stiTeorico(Tiempos(8, 0.4), std::vector<double>(7, 0.0))
                < *Claridad::stiTeorico(Tiempos(8, 0.4)) - 0.2);
    }

    void rango_data()
    {
        QTest::addColumn<Claridad::Parametro>("p");
        QTest::addColumn<QString>("uso");
        QTest::addColumn<double>("desde");  // NaN: none
        QTest::addColumn<double>("hasta");
        const double no = std::nan("");
        QTest::newRow("c80 aula") << Claridad::Parametro::c80 << "aula" << no << no;
        QTest::newRow("c80 culto") << Claridad::Parametro::c80 << "culto" << -2.0 << 2.0;
        QTest::newRow("c80 musica") << Claridad::Parametro::c80 << "musica" << -2.0 << 2.0;
        QTest::newRow("c50 oficina") << Claridad::Parametro::c50 << "oficina" << 0.0 << 10.0;
        QTest::newRow("d50 conferencia") << Claridad::Parametro::d50 << "conferencia" << 0.5 << 1.0;
        QTest::newRow("d50 Aula") << Claridad::Parametro::d50 << "Aula" << no << no;
        QTest::newRow("ts voz") << Claridad::Parametro::ts << "voz" << no << no;
        QTest::newRow("c50 vacio") << Claridad::Parametro::c50 << "" << no << no;
    }
    void rango()
    {
        QFETCH(Claridad::Parametro, p);
        QFETCH(QString, uso);
        QFETCH(double, desde);
        QFETCH(double, hasta);
        const auto r = Claridad::rango(p, uso);
        // NaN in `desde` marks a row that expects no range; it is tested with isnan because NaN
        // does not compare equal even to itself.
        QCOMPARE(r.has_value(), !std::isnan(desde));
        if (r) {
            QCOMPARE(r->first, desde);
            QCOMPARE(r->second, hasta);
        }
    }

    void parametros()
    {
        QStringList textos;
        for (auto p : Claridad::parametros) {
            textos << Claridad::texto(p);
            QCOMPARE(Claridad::parametroDeTexto(Claridad::texto(p)), p);
        }
        // Fixes both the spelling and the order of the list; the reverse lookup below is
        // case-sensitive.
        QCOMPARE(textos, (QStringList{"c80", "c50", "d50", "ts"}));
        QVERIFY(!Claridad::parametroDeTexto("C80"));
    }

    void json()
    {
        const Claridad::PorBanda p{1.5, std::nullopt, 0.6, 0.05};
        const QJsonObject o = p.aJson();
        // A value that is absent leaves its key out instead of writing null, though reading
        // accepts either form as absent.
        QCOMPARE(o.keys(), (QStringList{"c50", "d50", "ts"}));
        QCOMPARE(Claridad::PorBanda::deJson(o), p);
        QJsonObject nulo = o;
        nulo.insert("c80", QJsonValue::Null);
        QCOMPARE(Claridad::PorBanda::deJson(nulo), p);
        QCOMPARE(Claridad::PorBanda::deJson({}), Claridad::PorBanda{});
        QJsonObject texto = o;
        // A number written as text is an error, not an absent value.
        texto.insert("ts", "0.05");
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Claridad::PorBanda::deJson(texto));
    }
};

QTEST_GUILESS_MAIN(ClaridadTest)
#include "tst_claridad.moc"
