/*
 * Checks the list of room modes computed from three measures and an upper frequency, and what is
 * derived from it. Acustica::modos builds the list in ascending frequency; coincidencias,
 * primeraCoincidencia, renglonesDeModos and rayasDeModos then take that list to find close pairs,
 * group them into text lines and thin them out for a strip of limited width. Several tests write
 * short lists by hand to place frequencies exactly at a limit. Expected texts are in Spanish, so
 * the language table is emptied before the first test.
 */
#include "Dominio/Acustica/FranjaDeModos.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Comun/Idioma.h"

#include <QTest>

#include <cmath>

using Indices = std::array<qint64, 3>;
// The alias is needed because the comma in std::array<qint64, 3> would split the macro's argument
// in two. The registration lets the type travel through a QTest column.
Q_DECLARE_METATYPE(Indices)

class Modos : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the other tests.
    void initTestCase() { Idioma::ponerTabla({}); }
    void salaDeCincoPorCuatro();
    void sinModos_data();
    void sinModos();
    void medidasQueNingunaSalaTiene_data();
    void medidasQueNingunaSalaTiene();
    void ordenEstable();
    void descripcion_data();
    void descripcion();
    void cubo();
    void renglonesLimitados();
    void unHerzNoCoincide();
    void grupoMedidoContraElPrimero();
    void laPrimeraCoincidenciaEsLaDeLaLista_data();
    void laPrimeraCoincidenciaEsLaDeLaLista();
    void unaListaDesordenadaNoPierdePares();
    void lasRayasCabenEnLaFranja();
};

void Modos::salaDeCincoPorCuatro()
{
    const auto lista = Acustica::modos(5, 4, 3, 100);
    QCOMPARE(lista.size(), size_t(13));
    // Each frequency is 171.5 × sqrt((i/5)² + (j/4)² + (k/3)²). For (1,0,0) that is 171.5 / 5 =
    // 34.3, and for (1,1,0) the squares are 0.04 and 0.0625, about 54.9 Hz, which places it before
    // (0,0,1) at about 57.2.
    const std::vector<std::pair<Indices, double>> primeros{
        {{1, 0, 0}, 34.3}, {{0, 1, 0}, 42.875}, {{1, 1, 0}, 171.5 * std::sqrt(0.04 + 0.0625)},
        {{0, 0, 1}, 171.5 / 3}};
    for (size_t k = 0; k < primeros.size(); ++k) {
        QCOMPARE(lista[k].n, primeros[k].first);
        QVERIFY(std::abs(lista[k].f - primeros[k].second) < 1e-9);
    }
    QCOMPARE(lista[0].tipo, Acustica::Modo::Tipo::axial);
    QCOMPARE(lista[2].tipo, Acustica::Modo::Tipo::tangencial);
    // Not strictly ascending: different modes may share a frequency, as in a cube.
    for (size_t k = 1; k < lista.size(); ++k)
        QVERIFY(lista[k - 1].f <= lista[k].f);
    QVERIFY(lista.back().f <= 100);
}

void Modos::sinModos_data()
{
    QTest::addColumn<double>("largo");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("hasta");
    QTest::newRow("largo 0") << 0.0 << 4.0 << 3.0 << 100.0;
    QTest::newRow("ancho negativo") << 5.0 << -4.0 << 3.0 << 100.0;
    // The lowest mode of this room is 34.3 Hz, above the limit of 30.
    QTest::newRow("bajo el primer modo") << 5.0 << 4.0 << 3.0 << 30.0;
    QTest::newRow("hasta negativo") << 5.0 << 4.0 << 3.0 << -10.0;
    // No finite list reaches an infinite limit, so an empty one is expected.
    QTest::newRow("hasta infinito") << 5.0 << 4.0 << 3.0 << qInf();
}

void Modos::sinModos()
{
    QFETCH(double, largo);
    QFETCH(double, ancho);
    QFETCH(double, alto);
    QFETCH(double, hasta);
    QVERIFY(Acustica::modos(largo, ancho, alto, hasta).empty());
}

// Measures no real room has are refused with the reason, at once and without memory;
// a big real room still gets its list.
void Modos::medidasQueNingunaSalaTiene_data()
{
    QTest::addColumn<double>("largo");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("hasta");
    QTest::addColumn<QString>("motivo");  // empty: the list comes
    QTest::newRow("un kilómetro por lado") << 1000.0 << 1000.0 << 10.0 << 120.0 << "Ninguna sala real mide 1000 × 1000 × 10 m";
    QTest::newRow("1e30 de ancho") << 1e30 << 4.0 << 2.7 << 200.0 << "Ninguna sala real mide 1e+30 × 4 × 2.7 m";
    // The text is matched as a part of the reason, so a row may give just its beginning and leave
    // out awkward numbers.
    QTest::newRow("2.2e124 de alto") << 5.0 << 4.0 << 2.2e124 << 120.0 << "Ninguna sala real mide";
    QTest::newRow("alto infinito") << 5.0 << 4.0 << qInf() << 120.0 << "Ninguna sala real mide";
    // Each measure is below those of the last row, which is accepted, so here it is the frequency
    // limit that causes the refusal.
    QTest::newRow("nave enorme a 200 Hz") << 400.0 << 300.0 << 90.0 << 200.0 << "no se separan hasta 200 Hz";
    QTest::newRow("catedral a 120 Hz") << 120.0 << 45.0 << 40.0 << 120.0 << "";
    // The first mode is at 171.5 / 500 = 0.343 Hz. The list is empty although there is no reason
    // to refuse the room.
    QTest::newRow("la más grande posible, bajo el primer modo") << 500.0 << 500.0 << 100.0 << 0.3 << "";
}

void Modos::medidasQueNingunaSalaTiene()
{
    QFETCH(double, largo);
    QFETCH(double, ancho);
    QFETCH(double, alto);
    QFETCH(double, hasta);
    QFETCH(QString, motivo);
    // The reason and the list come from separate calls and must agree: whenever a reason is given,
    // the list is empty.
    const auto razon = Acustica::sinModos(largo, ancho, alto, hasta);
    const auto lista = Acustica::modos(largo, ancho, alto, hasta);
    if (motivo.isEmpty()) {
        // On success razon is empty, so the message goes through value_or instead of dereferencing
        // it.
        QVERIFY2(!razon, qPrintable(razon.value_or(QString())));
        QVERIFY(lista.size() <= size_t(Acustica::kModosMaximos));
        // Leaves out the row with a limit of 0.3 Hz, whose list is rightly empty.
        if (hasta > 1)
            QVERIFY(!lista.empty());
    } else {
        // A failed QVERIFY returns from the test, so the next line dereferences razon only when it
        // holds a value.
        QVERIFY(razon);
        QVERIFY2(razon->contains(motivo), qPrintable(*razon));
        QVERIFY(lista.empty());
    }
}

void Modos::ordenEstable()
{
    // In a cube equal frequencies keep generation order: (0,0,1), (0,1,0), (1,0,0).
    const auto lista = Acustica::modos(3, 3, 3, 60);
    // The three axial modes are at 171.5 / 3, about 57.2 Hz; the next ones, at about 80.8, lie
    // beyond the limit of 60.
    QCOMPARE(lista.size(), size_t(3));
    QCOMPARE(lista[0].n, (Indices{0, 0, 1}));
    QCOMPARE(lista[1].n, (Indices{0, 1, 0}));
    QCOMPARE(lista[2].n, (Indices{1, 0, 0}));
}

void Modos::descripcion_data()
{
    QTest::addColumn<Indices>("n");
    // Carried as int and cast to Modo::Tipo in the test, so the rows depend on the enum's order: 0
    // axial, 1 tangencial, 2 oblicuo.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("1,0,0") << Indices{1, 0, 0} << 0 << "axial · largo";
    // From the second order on, the ordinal takes the place of the word axial.
    QTest::newRow("3,0,0") << Indices{3, 0, 0} << 0 << "3.º largo";
    QTest::newRow("0,2,0") << Indices{0, 2, 0} << 0 << "2.º ancho";
    QTest::newRow("0,0,1") << Indices{0, 0, 1} << 0 << "axial · alto";
    QTest::newRow("1,1,0") << Indices{1, 1, 0} << 1 << "tangencial";
    QTest::newRow("1,1,1") << Indices{1, 1, 1} << 2 << "oblicuo";
}

void Modos::descripcion()
{
    QFETCH(Indices, n);
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QCOMPARE((Acustica::Modo{50, n, Acustica::Modo::Tipo(tipo)}.descripcion()), texto);
}

void Modos::cubo()
{
    const auto lista = Acustica::modos(3, 3, 3, 60);
    // Three equal frequencies make three pairs but one line of text, which names the directions in
    // list order.
    QCOMPARE(Acustica::coincidencias(lista).size(), size_t(3));
    const auto renglones = Acustica::renglonesDeModos(lista, 0);
    QCOMPARE(renglones.size(), size_t(1));
    QCOMPARE(renglones[0].texto, QStringLiteral("alto y ancho y largo"));
    QVERIFY(renglones[0].doble);
}

void Modos::renglonesLimitados()
{
    const auto lista = Acustica::modos(5, 4, 3, 100);
    QCOMPARE(Acustica::renglonesDeModos(lista, 5).size(), size_t(5));
    // A limit of 0 does not mean no lines: it behaves like a negative one, and other tests pass it
    // to get every group.
    QCOMPARE(Acustica::renglonesDeModos(lista, 0).size(), Acustica::renglonesDeModos(lista, -1).size());
    QVERIFY(Acustica::renglonesDeModos({}, 3).empty());
}

void Modos::unHerzNoCoincide()
{
    const Acustica::Modo a{50, {1, 0, 0}, Acustica::Modo::Tipo::axial};
    const Acustica::Modo b{51, {0, 1, 0}, Acustica::Modo::Tipo::axial};
    // The limit is strict: modes exactly 1 Hz apart do not coincide and keep a line each.
    QVERIFY(Acustica::coincidencias({a, b}).empty());
    QCOMPARE(Acustica::renglonesDeModos({a, b}, 0).size(), size_t(2));
}

void Modos::grupoMedidoContraElPrimero()
{
    const Acustica::Modo a{50, {1, 0, 0}, Acustica::Modo::Tipo::axial};
    const Acustica::Modo b{50.5, {0, 1, 0}, Acustica::Modo::Tipo::axial};
    const Acustica::Modo c{51.3, {0, 0, 1}, Acustica::Modo::Tipo::axial};
    // c is 0.8 Hz from b but 1.3 from a. A group is measured from its first mode, so c starts a
    // new one; measuring from the last would chain the three together.
    const auto renglones = Acustica::renglonesDeModos({a, b, c}, 0);
    QCOMPARE(renglones.size(), size_t(2));
    QCOMPARE(renglones[0].texto, QStringLiteral("largo y ancho"));
    QCOMPARE(renglones[1].texto, QStringLiteral("axial · alto"));
    QVERIFY(!renglones[1].doble);
}

void Modos::laPrimeraCoincidenciaEsLaDeLaLista_data()
{
    QTest::addColumn<double>("largo");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("hasta");
    QTest::newRow("cube") << 3.0 << 3.0 << 3.0 << 60.0;
    QTest::newRow("small room") << 5.0 << 4.0 << 3.0 << 100.0;
    QTest::newRow("studio") << 7.3 << 5.1 << 2.9 << 200.0;
    // Below 50 Hz this room has just 34.3 and 42.875, so this row covers the case without any
    // pair.
    QTest::newRow("nothing within 1 Hz") << 5.0 << 4.0 << 3.0 << 50.0;
}

void Modos::laPrimeraCoincidenciaEsLaDeLaLista()
{
    QFETCH(double, largo);
    QFETCH(double, ancho);
    QFETCH(double, alto);
    QFETCH(double, hasta);
    const auto lista = Acustica::modos(largo, ancho, alto, hasta);
    const auto pares = Acustica::coincidencias(lista);
    const auto primera = Acustica::primeraCoincidencia(lista);
    QCOMPARE(primera.has_value(), !pares.empty());
    if (primera)
        QVERIFY(*primera == pares.front());
}

void Modos::unaListaDesordenadaNoPierdePares()
{
    // The sorted list's shortcut must not apply to a list in another order.
    const Acustica::Modo a{50, {1, 0, 0}, Acustica::Modo::Tipo::axial};
    const Acustica::Modo b{80, {0, 1, 0}, Acustica::Modo::Tipo::axial};
    const Acustica::Modo c{50.5, {0, 0, 1}, Acustica::Modo::Tipo::axial};
    // A search that stopped at b, 30 Hz above a, would miss c at 0.5 Hz. The two lines are a with
    // c, and b alone.
    QCOMPARE(Acustica::coincidencias({a, b, c}).size(), size_t(1));
    QCOMPARE(Acustica::renglonesDeModos({a, b, c}, 0).size(), size_t(2));
}

void Modos::lasRayasCabenEnLaFranja()
{
    // A hall of 100 × 80 × 12 m has some 85,000 modes below 200 Hz.
    const auto lista = Acustica::modos(100, 80, 12, 200);
    QVERIFY(lista.size() > 80000);
    const int columnas = 600;
    const auto rayas = Acustica::rayasDeModos(lista, 20, 200, columnas);
    const auto axiales = std::count_if(lista.begin(), lista.end(), [](const auto& m) {
        // Only the lower edge needs a test, since the list already ends at 200 Hz.
        return m.f >= 20 && m.tipo == Acustica::Modo::Tipo::axial;
    });
    // Axial modes are all kept. The other two types may add at most one stroke each per column, 2
    // × 600 = 1200, however many modes the hall has.
    QVERIFY(qsizetype(rayas.size()) <= axiales + 2 * columnas);
    QCOMPARE(std::count_if(rayas.begin(), rayas.end(), [](const auto& m) { return m.tipo == Acustica::Modo::Tipo::axial; }),
             axiales);
    QVERIFY(std::is_sorted(rayas.begin(), rayas.end(), [](const auto& x, const auto& y) { return x.f < y.f; }));
    // Every type of mode present in the band is still shown.
    for (const auto tipo : {Acustica::Modo::Tipo::tangencial, Acustica::Modo::Tipo::oblicuo})
        QVERIFY(std::any_of(rayas.begin(), rayas.end(), [&](const auto& m) { return m.tipo == tipo; }));
}

QTEST_APPLESS_MAIN(Modos)
#include "tst_modos.moc"
