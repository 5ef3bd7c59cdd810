/*
 * Exercises the rules of the take screens: which one may follow which, which count as being busy,
 * and where a take that ends badly leaves the user. A screen is a plain value built by a factory
 * such as ruido or sonando, and an empty Pantalla means that no screen is up. The functions under
 * test take such values and return their answer, so no window or audio device is needed. The
 * table-driven slots get their rows from the slot of the same name ending in _data, which Qt Test
 * runs first.
 */
#include "Negocio/Medicion/PantallaDeToma.h"

#include <QTest>

using namespace Medicion;
using P = PantallaDeToma;
using L = Bocina::Letra;

class PruebaPantallaDeToma : public QObject {
    Q_OBJECT
private slots:
    void transiciones_data()
    {
        QTest::addColumn<Pantalla>("de");
        QTest::addColumn<Pantalla>("a");
        QTest::addColumn<bool>("permitida");
        // Default construction leaves the optional empty, which the rows use as "no screen" on
        // either side of a transition.
        const Pantalla ninguna;
        QTest::newRow("none → pre-flight") << ninguna << Pantalla(P::antesDeMedir()) << true;
        // The arguments of sonando are the position, the loudspeaker, the progress from 0 to 1 and
        // the attempt, counted from 1.
        QTest::newRow("sounding → pre-flight") << Pantalla(P::sonando(1, L::a, 0.5, 1)) << Pantalla(P::antesDeMedir()) << true;
        QTest::newRow("none → noise at 0") << ninguna << Pantalla(P::ruido(0)) << true;
        // Noise has to be entered at progress 0. A jump from no screen to 0.5 is refused, while
        // 0.2 to 0.6 passes because noise was already showing.
        QTest::newRow("none → noise half way") << ninguna << Pantalla(P::ruido(0.5)) << false;
        QTest::newRow("noise progress") << Pantalla(P::ruido(0.2)) << Pantalla(P::ruido(0.6)) << true;
        QTest::newRow("noise → not enough margin") << Pantalla(P::ruido(1)) << Pantalla(P::ruidoNoDa()) << true;
        // The margin is judged from the noise measurement, so this screen is reached from ruido
        // and refused from campo.
        QTest::newRow("field → not enough margin") << Pantalla(P::campo(1)) << Pantalla(P::ruidoNoDa()) << false;
        QTest::newRow("noise → failure") << Pantalla(P::ruido(0.3)) << Pantalla(P::falla(QStringLiteral("x"))) << true;
        QTest::newRow("field → failure") << Pantalla(P::campo(2)) << Pantalla(P::falla(QStringLiteral("x"))) << true;
        QTest::newRow("finished → failure") << Pantalla(P::terminada(2)) << Pantalla(P::falla(QStringLiteral("x"))) << false;
        QTest::newRow("any → field") << Pantalla(P::terminada(2)) << Pantalla(P::campo(3)) << true;
        QTest::newRow("field → first play") << Pantalla(P::campo(2)) << Pantalla(P::sonando(2, L::a, 0, 1)) << true;
        // The field screen fixes the position: from position 2, a play at position 3 is refused.
        QTest::newRow("field → play elsewhere") << Pantalla(P::campo(2)) << Pantalla(P::sonando(3, L::a, 0, 1)) << false;
        // A play that starts from the field has to be attempt 1; attempt 2 needs a sounding screen
        // with attempt 1 before it.
        QTest::newRow("field → second attempt") << Pantalla(P::campo(2)) << Pantalla(P::sonando(2, L::a, 0, 2)) << false;
        QTest::newRow("tick") << Pantalla(P::sonando(2, L::a, 0.1, 1)) << Pantalla(P::sonando(2, L::a, 0.4, 1)) << true;
        QTest::newRow("retry") << Pantalla(P::sonando(2, L::a, 0.9, 1)) << Pantalla(P::sonando(2, L::a, 0, 2)) << true;
        // Attempts go up one at a time, so 1 to 2 is a retry but 1 to 3 is refused.
        QTest::newRow("retry skipping one") << Pantalla(P::sonando(2, L::a, 0.9, 1)) << Pantalla(P::sonando(2, L::a, 0, 3)) << false;
        // Changing the loudspeaker starts the count again: A ended on attempt 2, yet B begins at
        // progress 0 and attempt 1.
        QTest::newRow("next loudspeaker") << Pantalla(P::sonando(2, L::a, 1, 2)) << Pantalla(P::sonando(2, L::b, 0, 1)) << true;
        QTest::newRow("sounding → finished") << Pantalla(P::sonando(2, L::b, 1, 1)) << Pantalla(P::terminada(2)) << true;
        QTest::newRow("field → finished") << Pantalla(P::campo(2)) << Pantalla(P::terminada(2)) << false;
        QTest::newRow("sounding → field (cancelled)") << Pantalla(P::sonando(2, L::b, 0.3, 1)) << Pantalla(P::campo(2)) << true;
        QTest::newRow("any → none") << Pantalla(P::ruidoNoDa()) << ninguna << true;
        // Setting an identical value is permitted, so a repeated update does not count as a bad
        // transition.
        QTest::newRow("same value again") << Pantalla(P::sonando(2, L::b, 0.3, 1)) << Pantalla(P::sonando(2, L::b, 0.3, 1)) << true;
    }
    void transiciones()
    {
        QFETCH(Pantalla, de);
        QFETCH(Pantalla, a);
        QFETCH(bool, permitida);
        QCOMPARE(transicionPermitida(de, a), permitida);
    }

    void igualdadPorCasoYValores()
    {
        QCOMPARE(P::sonando(1, L::a, 0.25, 1), P::sonando(1, L::a, 0.25, 1));
        // Progress is compared exactly, with no tolerance: 0.2500001 already makes a different
        // screen.
        QVERIFY(P::sonando(1, L::a, 0.25, 1) != P::sonando(1, L::a, 0.2500001, 1));
        // Both carry position 1, so the case itself has to take part in the comparison.
        QVERIFY(P::campo(1) != P::terminada(1));
        QVERIFY(P::falla(QStringLiteral("a")) != P::falla(QStringLiteral("b")));
    }

    void ventanaDeToma_data()
    {
        QTest::addColumn<Pantalla>("pantalla");
        QTest::addColumn<bool>("visible");
        QTest::newRow("none") << Pantalla() << false;
        QTest::newRow("noise") << Pantalla(P::ruido(0.1)) << false;
        QTest::newRow("not enough margin") << Pantalla(P::ruidoNoDa()) << false;
        QTest::newRow("pre-flight") << Pantalla(P::antesDeMedir()) << true;
        QTest::newRow("field") << Pantalla(P::campo(1)) << true;
        QTest::newRow("sounding") << Pantalla(P::sonando(1, L::a, 0, 1)) << true;
        QTest::newRow("finished") << Pantalla(P::terminada(1)) << true;
        QTest::newRow("failure") << Pantalla(P::falla(QStringLiteral("x"))) << true;
    }
    void ventanaDeToma()
    {
        QFETCH(Pantalla, pantalla);
        QFETCH(bool, visible);
        QCOMPARE(muestraVentanaDeToma(pantalla), visible);
    }

    void ocupado()
    {
        QVERIFY(!midiendoAlgo(false, std::nullopt, false));
        QVERIFY(midiendoAlgo(false, std::nullopt, true));  // insulation step, no screen
        QVERIFY(midiendoAlgo(true, P::campo(1), false));
        // The noise screen means busy on its own, with both flags false. The field screen does
        // not, as the last check shows, because there the program is waiting for the user.
        QVERIFY(midiendoAlgo(false, P::ruido(0.4), false));
        QVERIFY(!midiendoAlgo(false, P::campo(1), false));
    }

    void pararRuidoSoloDuranteElRuido()
    {
        // The inner parentheses are needed: the preprocessor would otherwise split the braced
        // value at its comma and give the macro too many arguments.
        QCOMPARE(pararRuido(P::ruido(0.5)), (ParadaDeRuido{true, std::nullopt}));
        const Pantalla sonando = P::sonando(1, L::a, 0.5, 1);
        // Stopping the noise during another screen reports false and hands that same screen back,
        // so a sounding take is not disturbed.
        QCOMPARE(pararRuido(sonando), (ParadaDeRuido{false, sonando}));
        QCOMPARE(pararRuido(std::nullopt), (ParadaDeRuido{false, std::nullopt}));
    }

    void finalesDeLaToma()
    {
        // A cancelled take and one spoiled by rising noise both return to the field at the same
        // position, ready to repeat it. A disconnected input closes the screen instead.
        QCOMPARE(pantallaAlTerminarMal(3, FinDeToma::cancelada), Pantalla(P::campo(3)));
        QCOMPARE(pantallaAlTerminarMal(3, FinDeToma::ruidoSubio), Pantalla(P::campo(3)));
        QCOMPARE(pantallaAlTerminarMal(3, FinDeToma::entradaDesconectada), Pantalla());
        P falla = P::falla(QStringLiteral("sin audio"));
        // The factory takes just the text, so the position that the failure is expected to carry
        // is set by hand.
        falla.posicion = 3;
        QCOMPARE(pantallaAlTerminarMal(3, FinDeToma::error, QStringLiteral("sin audio")), Pantalla(falla));
    }
};

QTEST_GUILESS_MAIN(PruebaPantallaDeToma)
#include "tst_pantalla_de_toma.moc"
