// What the analysis sections read out of a measurement: texts, choices and verdicts.

#include "Pantallas/Analisis/MapaSTI.h"
#include "Pantallas/Inspector/Lecturas.h"
#include "SistemaDeDiseno/Componentes/Anillo.h"

#include <QTest>

#include <cmath>

using Claridad::Parametro;
using RangoEsperado = std::optional<std::pair<double, double>>;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so a type used as a
// column in this test has to be declared to it. RangoEsperado is an alias because the macro would
// split std::pair<double, double> at its comma.
Q_DECLARE_METATYPE(Hallazgo)
Q_DECLARE_METATYPE(Parametro)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(RangoEsperado)
Q_DECLARE_METATYPE(UsoDelCuarto)
Q_DECLARE_METATYPE(std::vector<Toma>)

namespace {

// Sets just the three fields the wording tests need; f stays optional because some kinds of
// finding carry no frequency.
Hallazgo hallazgo(Hallazgo::Tipo tipo, std::optional<double> f, double magnitud)
{
    Hallazgo h;
    h.tipo = tipo;
    h.frecuencia = f;
    h.magnitud = magnitud;
    return h;
}

// Fills eight bands, with t500 at index 3 and t1k at index 4. The other six have no value but are
// still flagged valid, so a mean that trusted the flag alone would stumble on an empty optional.
Toma toma(std::optional<double> t500, std::optional<double> t1k, bool valida500 = true, bool valida1k = true)
{
    Toma t;
    t.t20 = std::vector<std::optional<double>>(8);
    t.valida = std::vector<bool>(8, true);
    t.t20[3] = t500;
    t.t20[4] = t1k;
    t.valida[3] = valida500;
    t.valida[4] = valida1k;
    return t;
}

// The third index is fixed at 0, so these modes vary across the floor plan and not with height.
Acustica::Modo modo(double f, qint64 i, qint64 j)
{
    Acustica::Modo m;
    m.f = f;
    m.n = {i, j, 0};
    return m;
}

} // namespace

// Qt Test calls the slot ending in _data first, then runs its partner once per row. Column names
// and types must match the QFETCH lines, or the row fails at run time.
class PruebaLecturas : public QObject {
    Q_OBJECT

private slots:
    void notaDeDesfase_data()
    {
        QTest::addColumn<int>("cuantos");
        QTest::addColumn<QString>("nota");
        const QString cierre = QStringLiteral(". **Los números son del lugar de antes:** mide otra vez esas posiciones para que cuadren.");
        // Four changes are the most that get listed by name. From the fifth on they are counted
        // instead: six changes give c1 to c4 and then "y 2 más".
        QTest::newRow("cuatro") << 4 << QStringLiteral("Desde este barrido, c1; c2; c3; c4") + cierre;
        QTest::newRow("cinco") << 5 << QStringLiteral("Desde este barrido, c1; c2; c3; c4 y 1 más") + cierre;
        QTest::newRow("seis") << 6 << QStringLiteral("Desde este barrido, c1; c2; c3; c4 y 2 más") + cierre;
    }
    void notaDeDesfase()
    {
        QFETCH(int, cuantos);
        QFETCH(QString, nota);
        QStringList cambios;
        for (int i = 1; i <= cuantos; ++i)
            cambios << QStringLiteral("c%1").arg(i);
        QCOMPARE(Lecturas::notaDeDesfase(cambios), nota);
    }

    // Frequency and magnitude are rounded to whole numbers in the texts: 47.6 Hz reads as 48, 9.4
    // dB as +9 and 23.6 as 24 cm.
    void fraseYEtiqueta_data()
    {
        QTest::addColumn<Hallazgo>("hallazgo");
        QTest::addColumn<QString>("frase");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("modo") << hallazgo(Hallazgo::Tipo::modo, 47.6, 9.4) << "+9 dB en 48 Hz" << "modo";
        QTest::newRow("rebote") << hallazgo(Hallazgo::Tipo::rebote, 125, -8) << "Hoyo en 125 Hz" << "muro";
        // A missing frequency is written as 0 Hz, so the phrase can still be built without reading
        // an empty optional.
        QTest::newRow("rebote sin frecuencia") << hallazgo(Hallazgo::Tipo::rebote, std::nullopt, -8) << "Hoyo en 0 Hz" << "muro";
        QTest::newRow("fuera de eje") << hallazgo(Hallazgo::Tipo::escuchaFueraDeEje, std::nullopt, 23.6) << "Escucha fuera de eje"
                                      << "24 cm";
        QTest::newRow("ruido") << hallazgo(Hallazgo::Tipo::ruido, std::nullopt, 38) << "Ruido de fondo" << "NC-38";
        QTest::newRow("eco") << hallazgo(Hallazgo::Tipo::ecoFlotante, std::nullopt, -6) << "Eco flotante" << "lados";
    }
    void fraseYEtiqueta()
    {
        QFETCH(Hallazgo, hallazgo);
        QFETCH(QString, frase);
        QFETCH(QString, etiqueta);
        QCOMPARE(Lecturas::frase(hallazgo), frase);
        QCOMPARE(Lecturas::etiqueta(hallazgo), etiqueta);
    }

    void elModoElegidoEsElMasCercano_data()
    {
        QTest::addColumn<std::optional<double>>("objetivo");
        QTest::addColumn<double>("elegido");
        QTest::newRow("sin objetivo, el más bajo") << std::optional<double>() << 34.0;
        QTest::newRow("cerca del segundo") << std::optional<double>(44) << 43.0;
        // 38.5 lies exactly 4.5 Hz from both 34.0 and 43.0. The lower mode has to win, so the
        // comparison must not let a later mode replace an equally near one.
        QTest::newRow("empate, el más bajo") << std::optional<double>(38.5) << 34.0;
        // A target outside the list is not rejected; it falls to the nearest end, here 68.0.
        QTest::newRow("más arriba que todos") << std::optional<double>(300) << 68.0;
    }
    void elModoElegidoEsElMasCercano()
    {
        QFETCH(std::optional<double>, objetivo);
        QFETCH(double, elegido);
        const std::vector<Acustica::Modo> enPlanta{modo(34.0, 1, 0), modo(43.0, 0, 1), modo(68.0, 2, 0)};
        const auto m = Lecturas::modoElegido(enPlanta, objetivo);
        QVERIFY(m);
        QCOMPARE(m->f, elegido);
        // With no modes there is nothing to choose, with or without a target, so the result is
        // empty.
        QVERIFY(!Lecturas::modoElegido({}, objetivo));
    }

    void laSondaDeUnaSalaDeCincoPorCuatro()
    {
        const auto enPlanta = Lecturas::modosEnPlanta(5.0, 4.0, 2.5);
        // Without this check an empty list would pass the loop below without comparing anything.
        QVERIFY(!enPlanta.empty());
        // The height of 2.5 m would add modes with a third index above zero; modosEnPlanta has to
        // leave those out.
        for (const auto& m : enPlanta)
            QCOMPARE(m.n[2], qint64(0));
        const auto m = Lecturas::modoElegido(enPlanta, std::nullopt);
        QVERIFY(m);
        // The first mode along 5 m is c / (2 · 5), which is 34.3 Hz for sound at about 343 m/s.
        // Comparing one decimal keeps the test independent of the finer digits of that speed.
        QCOMPARE(QString::asprintf("%.1f", m->f), QStringLiteral("34.3"));
        // The pressure of mode (1, 0) crosses zero halfway along the 5 m side, hence 2.5.
        QCOMPARE(Lecturas::nodo(*m, 5.0, 4.0), 2.5);
        // A side of zero would mean dividing by zero in the mode formula, so the answer must be an
        // empty list.
        QVERIFY(Lecturas::modosEnPlanta(0, 4.0, 2.5).empty());
    }

    // A peak that matched no mode must not read as the boost of a mode that is not there.
    void sinModoNoHayRefuerzo()
    {
        // The unmatched peak comes first on purpose. Two empty optionals compare equal, so a plain
        // search by mode would answer the nullopt query with 7 instead of nothing.
        const std::vector<Resultados::PicoConModo> picos{{50, 7, std::nullopt}, {34.3, 5, modo(34.3, 1, 0)}};
        QCOMPARE(Lecturas::refuerzo(std::nullopt, picos), std::optional<double>());
        QCOMPARE(Lecturas::refuerzo(modo(34.3, 1, 0), picos), std::optional<double>(5));
        // Mode (0, 1) exists but no peak was matched to it, so its boost is absent, not zero.
        QCOMPARE(Lecturas::refuerzo(modo(42.9, 0, 1), picos), std::optional<double>());
    }

    void laMediaCuentaSoloBandasValidas_data()
    {
        QTest::addColumn<std::vector<Toma>>("tomas");
        QTest::addColumn<QString>("media");
        // Having nothing to average gives a dash and not "0.00 s", which would read as a real
        // measurement. The row with both bands rejected expects the same.
        QTest::newRow("sin tomas") << std::vector<Toma>{} << "—";
        QTest::newRow("dos bandas") << std::vector<Toma>{toma(0.5, 0.7)} << "0.60 s";
        // The 3.0 s band is flagged invalid, so it leaves both the sum and the count: 0.5 / 1, not
        // 3.5 / 2.
        QTest::newRow("una rechazada no cuenta") << std::vector<Toma>{toma(0.5, 3.0, true, false)} << "0.50 s";
        QTest::newRow("todas rechazadas") << std::vector<Toma>{toma(0.5, 0.7, false, false)} << "—";
        // Values are pooled across takes: (0.8 + 0.6) / 2 = 0.70. Counting the two absent bands as
        // zeros would give 0.35.
        QTest::newRow("ausentes no bajan la media") << std::vector<Toma>{toma(std::nullopt, 0.8), toma(0.6, std::nullopt)} << "0.70 s";
    }
    void laMediaCuentaSoloBandasValidas()
    {
        QFETCH(std::vector<Toma>, tomas);
        QFETCH(QString, media);
        // The member pointer tells the function which series of the take to average, so the same
        // code can serve other series of that type.
        QCOMPARE(Lecturas::mediaDeBandasMedias(tomas, &Toma::t20), media);
    }

    void veredicto_data()
    {
        QTest::addColumn<Parametro>("parametro");
        QTest::addColumn<std::optional<double>>("valor");
        QTest::addColumn<RangoEsperado>("rango");
        QTest::addColumn<UsoDelCuarto>("uso");
        QTest::addColumn<QString>("empieza");
        const RangoEsperado c80(std::pair(-2.0, 2.0)), c50(std::pair(0.0, 10.0)), d50(std::pair(0.5, 1.0));
        // The missing value is reported before any judgement, even though a range is available.
        QTest::newRow("sin valor") << Parametro::c80 << std::optional<double>() << c80 << UsoDelCuarto::culto
                                   << "Falta un barrido";
        // The limits belong to the range: 2.0 is inside, while 2.1 in the next row is above it.
        QTest::newRow("C80 en el borde") << Parametro::c80 << std::optional<double>(2.0) << c80 << UsoDelCuarto::culto
                                         << "**Dentro del rango** de -2.0 dB a +2.0 dB.";
        QTest::newRow("C80 arriba") << Parametro::c80 << std::optional<double>(2.1) << c80 << UsoDelCuarto::culto
                                    << "Se pasa de **+2.0 dB**: el recinto está seco para música";
        QTest::newRow("C80 abajo") << Parametro::c80 << std::optional<double>(-2.5) << c80 << UsoDelCuarto::culto
                                   << "Queda debajo de **-2.0 dB**: la música se emborrona";
        // The sign is kept on a limit of zero, which is why the text says +0.0 dB.
        QTest::newRow("C50 abajo") << Parametro::c50 << std::optional<double>(-1.2) << c50 << UsoDelCuarto::aula
                                   << "Queda debajo de **+0.0 dB**: la voz llega revuelta";
        QTest::newRow("C50 arriba de 10 dB") << Parametro::c50 << std::optional<double>(11.3) << c50 << UsoDelCuarto::aula
                                             << "Se pasa de **+10.0 dB**";
        // D50 is a ratio, so its limits appear with two decimals and neither sign nor unit.
        QTest::newRow("D50 dentro") << Parametro::d50 << std::optional<double>(0.62) << d50 << UsoDelCuarto::oficina
                                    << "**Dentro del rango** de 0.50 a 1.00.";
        // With no range the text depends on the use: a control room gets its own explanation,
        // while the rows below expect a plain statement that no range applies.
        QTest::newRow("sala de control") << Parametro::c80 << std::optional<double>(6.0) << RangoEsperado() << UsoDelCuarto::salaDeControl
                                         << "En sala de control C80 sale siempre alto";
        QTest::newRow("restaurante") << Parametro::c80 << std::optional<double>(1.0) << RangoEsperado() << UsoDelCuarto::restaurante
                                     << "Para restaurante no hay un rango de C80 que juzgue.";
        QTest::newRow("Ts") << Parametro::ts << std::optional<double>(80) << RangoEsperado() << UsoDelCuarto::aula
                            << "Para aula no hay un rango de Ts";
    }
    void veredicto()
    {
        QFETCH(Parametro, parametro);
        QFETCH(std::optional<double>, valor);
        QFETCH(RangoEsperado, rango);
        QFETCH(UsoDelCuarto, uso);
        QFETCH(QString, empieza);
        const QString v = Lecturas::veredicto(parametro, valor, rango, uso);
        // Just the beginning is compared, so advice after it can be reworded freely. The full text
        // is printed when a row fails.
        QVERIFY2(v.startsWith(empieza), qPrintable(v));
    }

    // The last argument asks for the unit. D50 has none, so it stays "0.62" even with true, and Ts
    // is rounded to whole milliseconds, 81.6 to 82.
    void formatoDeClaridad()
    {
        QCOMPARE(Lecturas::formato(Parametro::c50, -1.24, false), QStringLiteral("-1.2"));
        QCOMPARE(Lecturas::formato(Parametro::c80, 2, true), QStringLiteral("+2.0 dB"));
        QCOMPARE(Lecturas::formato(Parametro::d50, 0.624, true), QStringLiteral("0.62"));
        QCOMPARE(Lecturas::formato(Parametro::ts, 81.6, true), QStringLiteral("82 ms"));
        QCOMPARE(Lecturas::formato(Parametro::ts, 81.6, false), QStringLiteral("82"));
    }

    void calificacionDelSti_data()
    {
        QTest::addColumn<double>("sti");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("0.75") << 0.75 << "excelente";
        QTest::newRow("0.60") << 0.60 << "bueno";
        QTest::newRow("0.45") << 0.45 << "regular";
        QTest::newRow("0.30") << 0.30 << "pobre";
        // Paired with the row above, this pins the lowest limit: 0.30 is still "pobre" and 0.29
        // already "malo".
        QTest::newRow("0.29") << 0.29 << "malo";
    }
    void calificacionDelSti()
    {
        QFETCH(double, sti);
        QFETCH(QString, nombre);
        QCOMPARE(MapaSTI::calidad(sti), nombre);
    }

    void laRespuestaLeePicoYHoyo()
    {
        std::vector<double> f, nivel;
        for (int i = 0; i < 220; ++i) {
            // Spaces 220 points logarithmically from 20 Hz (i = 0) to 20 kHz (i = 219), each about
            // 3.2 % above the one before.
            f.push_back(20 * std::pow(1000.0, i / 219.0));
            nivel.push_back(0);
        }
        // Finds the index of the grid point nearest to hz. It reads f by reference, so f must be
        // filled before the first call.
        const auto cerca = [&](double hz) {
            std::size_t mejor = 0;
            for (std::size_t i = 0; i < f.size(); ++i)
                if (std::abs(f[i] - hz) < std::abs(f[mejor] - hz))
                    mejor = i;
            return mejor;
        };
        nivel[cerca(80)] = 8;    // a peak
        nivel[cerca(55)] = -12;  // a dip below 60 Hz does not count
        nivel[cerca(180)] = -6;  // the dip
        nivel[cerca(1000)] = 3;  // the spread between 250 Hz and 4 kHz
        const auto l = Lecturas::leerRespuesta(f, nivel, 0);
        QVERIFY(l.planitud);
        // Flatness is half the spread: within 250 Hz to 4 kHz the levels run from 0 to 3 dB, so (3
        // - 0) / 2 = 1.5. The peak at 80 Hz and the dip at 180 Hz fall outside that span.
        QCOMPARE(*l.planitud, 1.5);
        QVERIFY(l.pico);
        QCOMPARE(l.pico->first, 8.0);
        QVERIFY(l.hoyo);
        // Had the dip at 55 Hz counted, this would read -12.
        QCOMPARE(l.hoyo->first, -6.0);
        // Grid points are almost 6 Hz apart around 180 Hz, so the dip cannot be expected at
        // exactly 180.
        QVERIFY(std::abs(l.hoyo->second - 180) < 6);
        QCOMPARE(Lecturas::leerRespuesta({}, {}, 0), Lecturas::LecturaDeRespuesta{});
    }

    void laMayorDiferenciaEmpiezaEnSchroeder()
    {
        // The large changes are placed in the two lowest bands, 0.8 and 0.4, so that the lower
        // frequency limit decides the result. The last band is missing on one side.
        const std::vector<std::optional<double>> ahora{1.0, 0.9, 0.52, 0.50, 0.45, 0.4, 0.4, std::nullopt};
        const std::vector<std::optional<double>> antes{0.2, 0.5, 0.50, 0.55, 0.45, 0.4, 0.4, 0.3};
        const auto d = Lecturas::diferencias(ahora, antes);
        QCOMPARE(d.size(), std::size_t(8));
        // A band measured on one side alone has no difference, but it keeps its place so the
        // indices still match the bands.
        QVERIFY(!d[7]);
        const auto mayor = Lecturas::mayorDiferencia(d, 150);
        QVERIFY(mayor);
        // From 150 Hz up the largest change is between 0.50 and 0.55. The result is a magnitude:
        // this change and the 0.8 one go in opposite directions, yet both come back positive.
        QVERIFY(std::abs(*mayor - 0.05) < 1e-9);
        QVERIFY(std::abs(*Lecturas::mayorDiferencia(d, 0) - 0.8) < 1e-9);
        QVERIFY(!Lecturas::mayorDiferencia(std::vector<std::optional<double>>(8), 0));
    }

    void elAnilloNoDivideEntreCero()
    {
        QCOMPARE(Anillo::fraccion(0.9, 1.125), 0.8);
        // Values beyond the maximum fill the ring and negative ones leave it empty, so the
        // fraction stays within 0 to 1.
        QCOMPARE(Anillo::fraccion(2, 1), 1.0);
        QCOMPARE(Anillo::fraccion(-1, 1), 0.0);
        // With a maximum of 0 the result matches a divisor of 0.01: 0.005 / 0.01 = 0.5.
        QCOMPARE(Anillo::fraccion(0.005, 0), 0.5);
        QCOMPARE(Anillo::texto(75, 100), QStringLiteral("75 %"));
        // The percent form goes with a maximum of 100; with 99.9 the same value is written as a
        // plain number with two decimals.
        QCOMPARE(Anillo::texto(75, 99.9), QStringLiteral("75.00"));
    }
};

// The class is declared in a .cpp file, so the output of moc has to be included here, after the
// class, for its slots to be linked in.
QTEST_MAIN(PruebaLecturas)
#include "tst_lecturas.moc"
