/*
 * Checks the paper chart and the insulation bars from two sides: the axis arithmetic is called
 * directly with plain numbers, and finished drawings are rendered to an A4 PDF and read back as
 * text, as placed words or as pixels. In the arithmetic the top of the axis comes first, since the
 * marks are chosen to fit under it. In the drawings the origin is moved to (50, 50), so the
 * positions the tests look at are chart coordinates plus 50. NaN and infinite inputs count as
 * missing values and must not be printed.
 */
#include "LecturaDePdf.h"

#include "Pantallas/Informe/BarrasDePapel.h"
#include "Pantallas/Informe/GraficaDePapel.h"
#include "Pantallas/Informe/Informe.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using Valores = std::vector<double>;
Q_DECLARE_METATYPE(Valores)

namespace {

const double faltante = std::nan("");

std::vector<SerieDePapel> series(const std::vector<Valores>& listas)
{
    std::vector<SerieDePapel> resultado;
    for (const Valores& v : listas)
        resultado.push_back({v, Qt::blue, QStringLiteral("serie")});
    return resultado;
}

// The chart alone on a page, in a 400 × 200 frame at (50, 50).
QByteArray enPagina(const GraficaDePapel& grafica)
{
    return Informe::renderizar({[grafica](QPainter& p, QSizeF) {
                                    p.translate(50, 50);
                                    grafica.dibujar(p, QSizeF(400, 200));
                                }},
                               QStringLiteral("A4"));
}

} // namespace

class GraficaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected tops follow one rule: 1.1 times the largest finite value, no lower than 1.0,
    // and 1.1 when there is no finite value. A mark too close under the top is left out.
    void escala_data()
    {
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<double>("alto");  // of the plot, points
        QTest::addColumn<double>("ymax");
        QTest::addColumn<Valores>("marcas");
        // Fewer than three labels every 0.5 s: every 0.2 s instead.
        QTest::newRow("sin valores") << Valores{} << 178.0 << 1.1 << Valores{0.2, 0.4, 0.6, 0.8, 1.0};
        QTest::newRow("todos faltan") << Valores{faltante, qInf(), -qInf()} << 178.0 << 1.1
                                      << Valores{0.2, 0.4, 0.6, 0.8, 1.0};
        // 0.8 × 1.1 = 0.88 is lifted to 1.0, and a mark at 1.0 would lie on the top edge.
        QTest::newRow("0.8 sube a 1") << Valores{0.3, 0.8, faltante} << 178.0 << 1.0 << Valores{0.2, 0.4, 0.6, 0.8};
        QTest::newRow("2.0") << Valores{2.0, 1.2} << 178.0 << 2.2 << Valores{0.5, 1.0, 1.5, 2.0};
        // A negative value is still a value: its top is the floor of 1.0, not the 1.1 of an empty
        // list.
        QTest::newRow("negativo") << Valores{-3.0} << 178.0 << 1.0 << Valores{0.2, 0.4, 0.6, 0.8};
        // Labels every 0.5 s would stand 8 pt apart: whole seconds instead.
        QTest::newRow("10.6 s") << Valores{9.6364, 4.0} << 178.0 << 10.6
                                << Valores{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Whole seconds would stand 178 / 44 ≈ 4 pt apart; steps of 5 s stand about 20 pt apart.
        QTest::newRow("40 s") << Valores{40.0} << 178.0 << 44.0 << Valores{5, 10, 15, 20, 25, 30, 35, 40};
        // 1.0 would sit 2 pt under the top edge, on the unit.
        QTest::newRow("1.0 bajo la unidad") << Valores{0.92} << 178.0 << 1.012 << Valores{0.2, 0.4, 0.6, 0.8};
        // 0.2 s steps would stand 10 pt apart; 0.1 s steps never come before them.
        QTest::newRow("sala baja") << Valores{0.9} << 50.0 << 1.0 << Valores{0.5};
        QTest::newRow("sala mediana") << Valores{0.9} << 61.0 << 1.0 << Valores{0.2, 0.4, 0.6, 0.8};
        // Half-second steps would be 0.5 / 2.2 × 40 ≈ 9 pt apart, so the step is 1 s; a mark at 2
        // would lie 3.6 pt under the top and is left out.
        QTest::newRow("grafica baja") << Valores{2.0} << 40.0 << 2.2 << Valores{1};
        QTest::newRow("sin alto") << Valores{2.0} << 0.0 << 2.2 << Valores{};
    }
    void escala()
    {
        QFETCH(Valores, valores);
        QFETCH(double, alto);
        QFETCH(double, ymax);
        QFETCH(Valores, marcas);
        // The tolerance is for products such as 9.6364 × 1.1 = 10.60004 against the 10.6 of the
        // row.
        const double tope = GraficaDePapel::ymax(series({valores}));
        QVERIFY(std::abs(tope - ymax) < 1e-3);
        const Valores hechas = GraficaDePapel::marcas(tope, alto);
        // The lists are compared with ==, so the marks must be the same doubles as the literals: 3
        // × 0.2 gives 0.6000000000000001, which is not 0.6.
        QCOMPARE(hechas, marcas);
        for (size_t i = 1; i < hechas.size(); ++i)
            QVERIFY((hechas[i] - hechas[i - 1]) / tope * alto >= GraficaDePapel::separacionDeMarcas);
        // The last mark may come up to 2 pt closer to the top edge than marks may to each other:
        // on the 10.6 s axis, 10 lies 0.6 / 10.6 × 178 ≈ 10 pt below it.
        if (!hechas.empty())
            QVERIFY((tope - hechas.back()) / tope * alto + 2 >= GraficaDePapel::separacionDeMarcas);
    }

    void marcasAcotadas()
    {
        // 1e308 × 1.1 is still under the largest double, about 1.8e308, so the top stays finite;
        // the cap of 100 guards against a step that is tiny beside such an axis.
        const double tope = GraficaDePapel::ymax(series({{1e308, 1e308}}));
        QVERIFY(std::isfinite(tope));
        QVERIFY(GraficaDePapel::marcas(tope, 178).size() <= 100);
        // Below 0.5 s the finer steps still give the axis its labels.
        QCOMPARE(GraficaDePapel::marcas(0.5, 178), (Valores{0.1, 0.2, 0.3, 0.4}));
        QVERIFY(GraficaDePapel::marcas(qInf(), 178).empty());
    }

    // On a 10.6 s axis the labels, the unit and the band labels all stand apart on paper.
    void ejeLargoSinEncimarse()
    {
        GraficaDePapel g;
        g.series = {{{9.6364, 8.0, 6.5, 5.0, 4.0, 3.0, 2.5, 2.0}, Qt::red, QStringLiteral("medido")}};
        g.objetivo = {0.6, 0.1};
        g.schroeder = 120;
        const auto paginas = LecturaDePdf::palabras(enPagina(g));
        QCOMPARE(paginas.size(), size_t(1));
        const auto& palabras = paginas.front();
        std::vector<LecturaDePdf::Palabra> eje;
        // Words that end left of x 76 belong to the axis: 50 for the chart's origin and 26 for the
        // margin before the plot.
        for (const LecturaDePdf::Palabra& p : palabras)
            if (p.caja.right() < 50 + 26)
                eje.push_back(p);
        std::sort(eje.begin(), eje.end(), [](const auto& a, const auto& b) { return a.caja.top() < b.caja.top(); });
        QStringList izquierda;
        for (const LecturaDePdf::Palabra& p : eje)
            izquierda << p.texto;
        QCOMPARE(izquierda, (QStringList{QStringLiteral("s"), QStringLiteral("10.0"), QStringLiteral("9.0"),
                                         QStringLiteral("8.0"), QStringLiteral("7.0"), QStringLiteral("6.0"),
                                         QStringLiteral("5.0"), QStringLiteral("4.0"), QStringLiteral("3.0"),
                                         QStringLiteral("2.0"), QStringLiteral("1.0")}));
        const QStringList encima = LecturaDePdf::solapes(palabras);
        QVERIFY2(encima.isEmpty(), qPrintable(encima.join(u'\n')));
    }

    // The insulation bars label their dB axis at least three times, also over a narrow range.
    void ejeDeBarras_data()
    {
        QTest::addColumn<double>("menor");
        QTest::addColumn<double>("mayor");
        QTest::addColumn<QStringList>("rotulos");  // bottom to top
        // Steps of 10 would label just 40 and 50 between 35 and 50, fewer than three, so this row
        // expects steps of 5.
        QTest::newRow("angosto") << 45.0 << 47.0 << QStringList{"35", "40", "45", "50"};
        QTest::newRow("amplio") << 38.0 << 62.0 << QStringList{"30", "40", "50", "60"};
    }
    void ejeDeBarras()
    {
        QFETCH(double, menor);
        QFETCH(double, mayor);
        QFETCH(QStringList, rotulos);
        BarrasDePapel barras;
        for (int i = 0; i < 21; ++i)
            barras.valores.push_back(menor + (mayor - menor) * i / 20);
        const QByteArray pdf = Informe::renderizar({[barras](QPainter& p, QSizeF) {
                                                        p.translate(50, 50);
                                                        barras.dibujar(p, QSizeF(400, 210));
                                                    }},
                                                   QStringLiteral("A4"));
        const auto paginas = LecturaDePdf::palabras(pdf);
        QCOMPARE(paginas.size(), size_t(1));
        std::vector<LecturaDePdf::Palabra> eje;
        for (const LecturaDePdf::Palabra& p : paginas.front()) {
            bool numero = false;
            p.texto.toInt(&numero);
            if (numero && p.caja.right() < 50 + 30)  // left of the bars; the unit is not a label
                eje.push_back(p);
        }
        // Page y grows downwards, so a descending sort on top reads the labels from the bottom up.
        std::sort(eje.begin(), eje.end(), [](const auto& a, const auto& b) { return a.caja.top() > b.caja.top(); });
        QStringList leidos;
        for (const LecturaDePdf::Palabra& p : eje)
            leidos << p.texto;
        QVERIFY2(leidos == rotulos, qPrintable(leidos.join(u' ')));
    }

    // Band 0 is 63 Hz and band 7 is 8 kHz. The band must lie strictly below the frequency: 63
    // gives none, and 1000 gives 3, the 500 Hz band.
    void schroeder_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("banda");  // -1: none
        QTest::newRow("50") << 50.0 << -1;
        QTest::newRow("63") << 63.0 << -1;
        QTest::newRow("100") << 100.0 << 0;
        QTest::newRow("1000") << 1000.0 << 3;
        QTest::newRow("9000") << 9000.0 << 7;
        QTest::newRow("faltante") << faltante << -1;
    }
    void schroeder()
    {
        QFETCH(double, hz);
        QFETCH(int, banda);
        QCOMPARE(GraficaDePapel::bandaBajoSchroeder(hz).value_or(-1), banda);
    }

    void textos()
    {
        GraficaDePapel g;
        g.series = {{{0.9, 0.8, 0.7, 0.6, 0.6, 0.5, 0.5, 0.4}, Qt::red, QStringLiteral("medido")},
                    {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, Qt::green, QStringLiteral("siete")}};
        g.objetivo = {0.6, 0.1};
        g.schroeder = 120;
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(enPagina(g));
        QVERIFY(r.valido);
        for (const char* texto : {"0.2", "0.4", "0.6", "0.8", "63", "125", "1k", "8k", "octava · Hz", "medido", "siete",
                                  "objetivo ± tolerancia"})
            QVERIFY2(r.texto.contains(QString::fromUtf8(texto)), texto);
        QVERIFY(!r.texto.contains(QStringLiteral("1.0")));
        // The legend reads left to right in list order, the target last.
        QVERIFY(r.texto.indexOf(QStringLiteral("medido")) < r.texto.indexOf(QStringLiteral("siete")));
        QVERIFY(r.texto.indexOf(QStringLiteral("siete")) < r.texto.indexOf(QStringLiteral("objetivo")));
    }

    void sinNumerosRotos()
    {
        GraficaDePapel g;
        // Just 1.0 and 2.5 are finite, and neither has a finite neighbour. The top is 2.5 × 1.1 =
        // 2.75, which is why a 2.5 label is sought below. The series name must not contain nan or
        // inf itself.
        g.series = {{{faltante, qInf(), -qInf(), 1.0, faltante, 2.5, faltante, faltante}, Qt::red, QStringLiteral("rara")}};
        g.objetivo = {faltante, qInf()};
        g.schroeder = faltante;
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(enPagina(g));
        QVERIFY(r.valido);
        QVERIFY(!r.texto.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        QVERIFY(!r.texto.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        QVERIFY(r.texto.contains(QStringLiteral("2.5")));
    }

    // Shading below Schroeder reaches half-way to the next band; the target band is tinted.
    void sombras()
    {
        GraficaDePapel g;
        g.objetivo = {0.55, 0.05};  // ymax 1.1: the band covers y 100..120 of the 178-pt plot
        g.schroeder = 100;
        const QImage imagen = LecturaDePdf::imagen(enPagina(g), 1, 72);
        QVERIFY(!imagen.isNull());
        const auto gris = [&](double x, double y) { return qGray(imagen.pixel(int(50 + x), int(50 + y))); };
        // Eight bands have seven gaps between them, about 52.6 pt each. For 100 Hz the shading
        // runs half a gap past the 63 Hz band, to x 26 + 26.3; the samples at 0.3 and 0.7 of a gap
        // fall on either side of that edge.
        const double paso = (400 - 32) / 7.0;
        QVERIFY(gris(26 + 0.3 * paso, 30) < 250);   // shaded
        QVERIFY(gris(26 + 0.7 * paso, 30) == 255);  // past half a band spacing
        // The plot ends at y 184 and is 178 high, so 0.55 of 1.1 lies half-way, at y 95. At x 200
        // the shading is long past, and the tint is told by its hue, not by an exact colour.
        const double enBanda = 184 - 0.55 / 1.1 * 178;
        const QColor tinte = imagen.pixelColor(int(50 + 200), int(50 + enBanda));
        QVERIFY2(tinte.blue() > tinte.green() + 5, qPrintable(tinte.name()));
    }
};

QTEST_MAIN(GraficaTest)
#include "tst_grafica.moc"
