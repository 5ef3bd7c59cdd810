/*
 * Checks the single-number ratings rw, stc, lntw and iic on third-octave curves whose result can
 * be worked out by hand, mostly the reference contours moved by a known amount. A small lookup
 * ties each rating name to its function, its contour and its first band, so that one test body
 * serves all four. Further tests cover the 8 dB rule, missing bands, short lists and levels too
 * large to fit. The energy average and the JSON form of a rating are checked at the end.
 */
#include "Curvas.h"

#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Json/LecturaJson.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <functional>

using namespace Aislamiento;

namespace {

using Calificar = std::function<std::optional<NumeroUnico>(const ListaDeTercios&)>;

// What a test needs to know about one rating: referencia[0] belongs to band index desde of the
// 21-band list, and the 16 values run on from there.
struct Caso {
    Calificar calificar;
    std::array<double, 16> referencia;
    int desde;
};

// Data tables carry the rating as text and it is resolved here. Any name other than the first
// three gives iic.
Caso caso(const QString& nombre)
{
    if (nombre == QLatin1String("rw"))
        return {&rw, kRefAerea, k100Hz};
    if (nombre == QLatin1String("stc"))
        return {&stc, kRefStc, k125Hz};
    if (nombre == QLatin1String("lntw"))
        return {&lntw, kRefImpacto, k100Hz};
    return {&iic, kRefIic, k100Hz};
}

} // namespace

class NumerosUnicosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The reference curve itself: 16 deviations of 2 dB fill the 32 dB allowance exactly.
    void curvaDeReferencia_data()
    {
        QTest::addColumn<QString>("norma");
        QTest::addColumn<double>("mas");
        QTest::addColumn<double>("desplazamiento");
        QTest::addColumn<int>("valor");
        QTest::addColumn<std::optional<int>>("c");
        QTest::addColumn<std::optional<int>>("ctr");
        const std::optional<int> no;
        // The contour reads 52 at 500 Hz, and moving it up by 2 dB gives 54.
        QTest::newRow("rw") << "rw" << 0.0 << 2.0 << 54 << std::optional<int>(-2) << std::optional<int>(-6);
        QTest::newRow("rw +10") << "rw" << 10.0 << 12.0 << 64 << std::optional<int>(-2) << std::optional<int>(-6);
        QTest::newRow("stc sobre 50") << "stc" << 50.0 << 52.0 << 52 << no << no;
        // For impact a level above the contour is the unfavourable one, so the contour moves down:
        // 60 − 2 = 58. There is a c term but no ctr.
        QTest::newRow("lntw") << "lntw" << 0.0 << -2.0 << 58 << std::optional<int>(-1) << no;
        // IIC counts down from 110: the contour ends 48 dB up, and 110 − 48 = 62.
        QTest::newRow("iic sobre 50") << "iic" << 50.0 << 48.0 << 62 << no << no;
    }
    void curvaDeReferencia()
    {
        QFETCH(QString, norma);
        QFETCH(double, mas);
        QFETCH(double, desplazamiento);
        QFETCH(int, valor);
        QFETCH(std::optional<int>, c);
        QFETCH(std::optional<int>, ctr);
        const auto k = caso(norma);
        const auto n = k.calificar(curva(k.referencia, k.desde, mas));
        QVERIFY(n);
        QCOMPARE(n->valor, valor);
        QCOMPARE(n->sumaDesfavorable, 32.0);
        QCOMPARE(n->maxima, 2.0);
        QCOMPARE(n->c, c);
        QCOMPARE(n->ctr, ctr);
        QCOMPARE(n->referenciaDesplazada.size(), std::size_t(21));
        // The shifted contour is stored on the full 21-band scale, so the five bands outside the
        // rating must be empty and the others must line up with desde.
        for (int i = 0; i < 21; ++i) {
            const bool calificada = i >= k.desde && i < k.desde + 16;
            QCOMPARE(n->referenciaDesplazada[i].has_value(), calificada);
            if (calificada)
                QCOMPARE(*n->referenciaDesplazada[i], k.referencia[i - k.desde] + desplazamiento);
        }
    }

    // Shifting a curve by k dB moves the airborne ratings by k and the IIC by −k;
    // the adaptation terms do not move.
    void desplazarLaCurvaDesplazaLaCalificacion_data()
    {
        QTest::addColumn<QString>("norma");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("signo");
        for (const char* n : {"rw", "stc", "lntw", "iic"}) {
            // IIC is the one rating here that falls as the levels rise; lntw rises with them.
            const int signo = QByteArray(n) == "iic" ? -1 : 1;
            // The shifts are whole numbers because valor is an int and could not follow a fraction
            // of a decibel.
            for (int k : {-17, -1, 1, 6, 23})
                QTest::addRow("%s %+d", n, k) << QString::fromLatin1(n) << k << signo;
        }
    }
    void desplazarLaCurvaDesplazaLaCalificacion()
    {
        QFETCH(QString, norma);
        QFETCH(int, k);
        QFETCH(int, signo);
        const auto calificar = caso(norma).calificar;
        // An uneven, realistic curve: a coincidence dip and a rising top.
        const ListaDeTercios medida{30, 28, 31, 33, 35, 38.4, 41, 43.2, 45, 47.9, 49,
                                    50.5, 51, 48, 44.6, 46, 50, 53, 55.5, 57, 58};
        ListaDeTercios movida = medida;
        for (auto& v : movida)
            *v += k;
        const auto a = calificar(medida), b = calificar(movida);
        QVERIFY(a && b);
        QCOMPARE(b->valor, a->valor + signo * k);
        QCOMPARE(b->c, a->c);
        QCOMPARE(b->ctr, a->ctr);
        // Adding k to values such as 38.4 changes their rounding, so the sums are compared with a
        // tolerance.
        QVERIFY(std::fabs(b->sumaDesfavorable - a->sumaDesfavorable) < 1e-9);
        QVERIFY(a->sumaDesfavorable <= 32.000000001);
    }

    // The ASTM 8 dB rule stops the shift before the 32 dB rule would.
    void reglaDeOchoDecibeles()
    {
        auto aereo = curva(kRefStc, k125Hz, 10);
        *aereo[k125Hz + 7] -= 9;  // this band lies only 1 dB above the contour
        // Moved up 9 dB, the contour passes the lowered band by 8 and still lies 1 dB under the
        // others. One more step would make it 9, although the sum is far below 32.
        const auto s = stc(aereo);
        QVERIFY(s);
        QCOMPARE(s->valor, 9);
        QCOMPARE(s->maxima, 8.0);

        auto impacto = curva(kRefIic, k100Hz, 10);
        *impacto[k100Hz + 5] += 9;  // a peak 19 dB above the contour
        const auto i = iic(impacto);
        // The peak of 19 must come down to 8, so the contour moves up 11 dB and the rating is 110
        // − 11 = 99.
        QVERIFY(i);
        QCOMPARE(i->valor, 110 - 11);
        QCOMPARE(i->maxima, 8.0);
        // ISO 717-2 has no such rule: the same peak over its own reference moves it further.
        auto iso = curva(kRefImpacto, k100Hz, 10);
        *iso[k100Hz + 5] += 9;
        // With the contour up 9 dB the peak exceeds it by 10 and the other 15 bands by 1, 25 in
        // all. At 8 dB the sum would be 11 + 30 = 41, over the limit.
        QCOMPARE(lntw(iso)->valor, 60 + 9);
    }

    // Every rating needs its 16 bands; a band outside them does not matter.
    void bandaFaltante_data()
    {
        // Three ratings use indices 3 to 18 (100 to 3150 Hz) and STC uses 4 to 19 (125 to 4000
        // Hz). The column hayRw therefore also holds for lntw and iic.
        QTest::addColumn<int>("banda");
        QTest::addColumn<bool>("hayRw");
        QTest::addColumn<bool>("hayStc");
        QTest::newRow("50 Hz") << 0 << true << true;
        QTest::newRow("100 Hz") << 3 << false << true;
        QTest::newRow("500 Hz") << 10 << false << false;
        QTest::newRow("3150 Hz") << 18 << false << false;
        QTest::newRow("4000 Hz") << 19 << true << false;
        QTest::newRow("5000 Hz") << 20 << true << true;
    }
    void bandaFaltante()
    {
        QFETCH(int, banda);
        QFETCH(bool, hayRw);
        QFETCH(bool, hayStc);
        auto l = constante(50);
        l[banda].reset();
        QCOMPARE(rw(l).has_value(), hayRw);
        QCOMPARE(lntw(l).has_value(), hayRw);
        QCOMPARE(iic(l).has_value(), hayRw);
        QCOMPARE(stc(l).has_value(), hayStc);
    }

    // Lists read from files may end early: the missing tail is absent, never read.
    void listaCorta_data()
    {
        QTest::addColumn<int>("largo");
        QTest::addColumn<bool>("hayRw");
        QTest::addColumn<bool>("hayStc");
        QTest::newRow("vacía") << 0 << false << false;
        QTest::newRow("hasta 2500 Hz") << 18 << false << false;
        // Length 19 ends at index 18, the last band of rw, and STC needs one more.
        QTest::newRow("hasta 3150 Hz") << 19 << true << false;
        QTest::newRow("hasta 4000 Hz") << 20 << true << true;
    }
    void listaCorta()
    {
        QFETCH(int, largo);
        QFETCH(bool, hayRw);
        QFETCH(bool, hayStc);
        const auto l = constante(50, largo);
        QCOMPARE(rw(l).has_value(), hayRw);
        QCOMPARE(lntw(l).has_value(), hayRw);
        QCOMPARE(iic(l).has_value(), hayRw);
        QCOMPARE(stc(l).has_value(), hayStc);
        // The difference always has 21 bands, and a band missing from either list stays empty
        // instead of counting as zero.
        const auto d = diferencia(l, constante(10));
        QCOMPARE(d.size(), std::size_t(21));
        for (int i = 0; i < 21; ++i)
            QCOMPARE(d[i].has_value(), i < largo);
    }

    // Levels from a damaged file far beyond any real sound: no rating, and no endless fit.
    void nivelesAbsurdosNoCalifican_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        // Near 1e17 neighbouring doubles are 16 apart, so a step of 1 dB would leave the value
        // unchanged.
        QTest::newRow("1e17") << 1e17;
    }
    void nivelesAbsurdosNoCalifican()
    {
        QFETCH(double, nivel);
        const auto l = constante(nivel);
        QVERIFY(!rw(l));
        QVERIFY(!stc(l));
        QVERIFY(!lntw(l));
        QVERIFY(!iic(l));
    }

    void promedioEnergetico_data()
    {
        QTest::addColumn<std::vector<double>>("niveles");
        QTest::addColumn<double>("promedio");
        QTest::newRow("uno") << std::vector<double>{63.2} << 63.2;
        QTest::newRow("iguales") << std::vector<double>{60, 60, 60} << 60.0;
        // Energies are averaged, not decibels: the result is about 67.4 dB, not 65.
        QTest::newRow("70 y 60") << std::vector<double>{70, 60} << 10 * std::log10((1e7 + 1e6) / 2);
        // Powers of 10^400 would overflow; the average of equal levels is still the level.
        QTest::newRow("enormes") << std::vector<double>{4000, 4000} << 4000.0;
    }
    void promedioEnergetico()
    {
        QFETCH(std::vector<double>, niveles);
        QFETCH(double, promedio);
        // The namespace is spelled out because the test method of the same name hides the function
        // inside this class.
        QVERIFY(std::fabs(Aislamiento::promedioEnergetico(niveles) - promedio) < 1e-9);
        QVERIFY(std::fabs(*promedioEnergeticoOpcional(niveles) - promedio) < 1e-9);
    }

    void promedioDeNadaEsMenosInfinitoYNoSeGuarda()
    {
        // No levels means no energy, and the logarithm of zero is minus infinity. The optional
        // variant turns that into an empty value.
        QCOMPARE(Aislamiento::promedioEnergetico({}), -std::numeric_limits<double>::infinity());
        QVERIFY(!promedioEnergeticoOpcional({}));
    }

    void numeroUnicoJson()
    {
        // The first rating carries c and ctr and the second has neither, so both forms of the
        // optional fields are written and read.
        for (const auto& n : {rw(curva(kRefAerea, k100Hz)), stc(curva(kRefStc, k125Hz, 40))}) {
            QVERIFY(n);
            const auto o = NumeroUnico::aJson(*n);
            QCOMPARE(o.contains(QStringLiteral("c")), n->c.has_value());
            QCOMPARE(o.contains(QStringLiteral("ctr")), n->ctr.has_value());
            const auto texto = QJsonDocument(o).toJson();
            QCOMPARE(NumeroUnico::deJson(QJsonDocument::fromJson(texto).object()), *n);
        }
        // One object is changed step by step, each insert replacing the last valor: a fraction, a
        // number beyond int, then no value at all.
        auto o = NumeroUnico::aJson(*rw(curva(kRefAerea, k100Hz)));
        o.insert(QStringLiteral("valor"), 54.5);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, NumeroUnico::deJson(o));
        o.insert(QStringLiteral("valor"), 1e12);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, NumeroUnico::deJson(o));
        o.remove(QStringLiteral("valor"));
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, NumeroUnico::deJson(o));
    }
};

QTEST_APPLESS_MAIN(NumerosUnicosTest)
#include "tst_numeros_unicos.moc"
