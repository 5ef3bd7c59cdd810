/*
 * Pins down the numbers behind the level meter, the margin bar, the progress bar and the pulse.
 * The tables feed static functions that turn a value into a fraction, a tone, a segment count or a
 * fill in pixels, with rows at the exact limits and for input off the scale or not a number. Real
 * widgets come in where size, warning state, drawing or elapsed time matters.
 */
#include "Nucleo/Audio/Medidor.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"

#include <QTest>

// Test tables keep their cells by metatype, so the enum is declared as one for addColumn and
// QFETCH to carry it.
Q_DECLARE_METATYPE(MedidorDeNivel::Tono)

class MedidoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fraccion_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<double>("fraccion");
        QTest::newRow("silencio") << -60.0 << 0.0;
        QTest::newRow("bajo el fondo") << -90.0 << 0.0;
        // The scale is linear over 60 dB: (−30 + 60) / 60 = 0.5. Past either end the fraction
        // stays at 0 or 1.
        QTest::newRow("mitad") << -30.0 << 0.5;
        QTest::newRow("tope") << 0.0 << 1.0;
        QTest::newRow("saturado") << 3.0 << 1.0;
        // NaN compares false with everything, so a plain clamp would let it through; it has to
        // read as an empty meter.
        QTest::newRow("no es número") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void fraccion()
    {
        QFETCH(double, nivel);
        QFETCH(double, fraccion);
        QCOMPARE(MedidorDeNivel::fraccion(nivel), fraccion);
    }

    void tono_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<MedidorDeNivel::Tono>("tono");
        // Both limits are strict: −6.0 is still amber, and with the band's top at −12, −12.0 is
        // still green.
        QTest::newRow("−6 exacto no es rojo") << -6.0 << MedidorDeNivel::Tono::ambar;
        QTest::newRow("sobre −6") << -5.9 << MedidorDeNivel::Tono::rojo;
        QTest::newRow("tope de franja exacto") << -12.0 << MedidorDeNivel::Tono::verde;
        QTest::newRow("sobre la franja") << -11.0 << MedidorDeNivel::Tono::ambar;
        QTest::newRow("dentro") << -20.0 << MedidorDeNivel::Tono::verde;
    }
    void tono()
    {
        QFETCH(double, nivel);
        QFETCH(MedidorDeNivel::Tono, tono);
        QCOMPARE(MedidorDeNivel::tono(nivel, -12), tono);
    }

    void segmentos_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<int>("encendidos");
        // 48 segments over 60 dB make steps of 1.25 dB, and segment 0 stands for −60, so the
        // bottom of the scale already lights one.
        QTest::newRow("silencio enciende el primero") << -60.0 << 1;
        QTest::newRow("más bajo, ninguno") << -61.0 << 0;
        QTest::newRow("saturado, todos") << 3.0 << 48;
        QTest::newRow("−12") << -12.0 << 39;  // segment 38 stands for −12.5, 39 for −11.25
        QTest::newRow("no es número") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void segmentos()
    {
        QFETCH(double, nivel);
        QFETCH(int, encendidos);
        QCOMPARE(MedidorDeNivel::segmentosEncendidos(nivel, 48), encendidos);
    }

    void reposoDelMotorEsUnMedidorVacio()
    {
        QCOMPARE(MedidorDeNivel::fraccion(Medidor::kReposo), 0.0);
        // The rest level cannot be −60 itself: the fraction would be 0, but one segment would
        // light.
        QCOMPARE(MedidorDeNivel::segmentosEncendidos(Medidor::kReposo, 48), 0);
    }

    void escala()
    {
        QCOMPARE(MedidorDeNivel::rotuloDeEscala(0), QStringLiteral("0"));
        // The label carries the true minus sign, U+2212, not the ASCII hyphen.
        QCOMPARE(MedidorDeNivel::rotuloDeEscala(-48), QStringLiteral("\u221248"));
        MedidorDeNivel sin;
        sin.setAlto(12);
        MedidorDeNivel con;
        con.setAlto(12);
        con.setSegmentos(48);
        con.setConEscala(true);
        QVERIFY(con.sizeHint().height() >= sin.sizeHint().height() + 20);
    }

    void margen_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("tope");
        QTest::addColumn<bool>("dibuja");
        QTest::addColumn<double>("relleno");
        QTest::addColumn<double>("marca");
        // On a bar 120 wide.
        QTest::newRow("normal") << 14.0 << 10.0 << 60.0 << true << 28.0 << 20.0;
        // The fill is value / top × width, held between 0 and 120; the mark is minimum / top ×
        // width, here 10 / 60 × 120 = 20.
        QTest::newRow("negativo vacío") << -5.0 << 10.0 << 60.0 << true << 0.0 << 20.0;
        QTest::newRow("por encima del tope") << 90.0 << 10.0 << 60.0 << true << 120.0 << 20.0;
        // The mark is not held inside the bar as the fill is: 90 / 60 × 120 = 180.
        QTest::newRow("mínimo más allá del tope") << 30.0 << 90.0 << 60.0 << true << 60.0 << 180.0;
        // Without a positive top there is nothing to divide by: no stroke comes back, and the last
        // two columns go unread.
        QTest::newRow("tope cero") << 14.0 << 10.0 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("tope negativo") << 14.0 << 10.0 << -60.0 << false << 0.0 << 0.0;
        QTest::newRow("tope no es número") << 14.0 << 10.0 << std::numeric_limits<double>::quiet_NaN() << false
                                           << 0.0 << 0.0;
    }
    void margen()
    {
        QFETCH(double, valor);
        QFETCH(double, minimo);
        QFETCH(double, tope);
        QFETCH(bool, dibuja);
        QFETCH(double, relleno);
        QFETCH(double, marca);
        const auto trazo = BarraDeMargen::trazo(120, valor, minimo, tope);
        QCOMPARE(trazo.has_value(), dibuja);
        if (trazo) {
            QCOMPARE(trazo->relleno, relleno);
            QCOMPARE(trazo->marca, marca);
        }
        // Drawing it must not fail either way.
        BarraDeMargen barra(QStringLiteral("125"), valor, minimo, tope);
        barra.resize(200, 21);
        QVERIFY(!barra.grab().isNull());
    }

    void avisoYTextoDelMargen()
    {
        BarraDeMargen barra(QStringLiteral("1k"), 14, 10, 60);
        QVERIFY(!barra.enAviso());
        barra.setValida(false);
        QVERIFY(barra.enAviso());
        barra.setValida(true);
        // 9.5 is under the minimum of 10 and warns, though it reads as 10 dB: the warning looks at
        // the unrounded value.
        barra.setValor(9.5);
        QVERIFY(barra.enAviso());
        QCOMPARE(barra.textoDelValor(), QStringLiteral("10 dB"));
        barra.setValor(-3.2);
        QCOMPARE(barra.textoDelValor(), QStringLiteral("-3 dB"));
    }

    void avance_data()
    {
        QTest::addColumn<double>("avance");
        QTest::addColumn<double>("relleno");
        // On a bar 200 wide the fill is progress × 200, held between 4 and 200, so even no
        // progress leaves something to see.
        QTest::newRow("cero deja un asomo") << 0.0 << 4.0;
        QTest::newRow("negativo") << -1.0 << 4.0;
        QTest::newRow("mitad") << 0.5 << 100.0;
        QTest::newRow("completo") << 1.0 << 200.0;
        QTest::newRow("de más") << 3.0 << 200.0;
        QTest::newRow("no es número") << std::numeric_limits<double>::quiet_NaN() << 4.0;
    }
    void avance()
    {
        QFETCH(double, avance);
        QFETCH(double, relleno);
        QCOMPARE(BarraDeAvance::relleno(200, avance), relleno);
    }

    void latidoLateMientrasSeVe()
    {
        QWidget vista;
        vista.resize(20, 20);
        Latido latido(&vista);
        QCOMPARE(latido.opacidad(), 0.35);
        QCOMPARE(latido.escala(), 0.8);
        vista.show();
        QTRY_VERIFY(latido.fase() > 0.5);
        QVERIFY(latido.opacidad() > 0.35 && latido.escala() > 0.8);
        vista.hide();
        // Read after hiding, so that any later change means the pulse still runs while nobody sees
        // it.
        const double quieta = latido.fase();
        QTest::qWait(50);
        QCOMPARE(latido.fase(), quieta);
    }
};

QTEST_MAIN(MedidoresTest)
#include "tst_medidores.moc"
