// The chart kit: axis mapping, tick labels, frequency zones and the hover read-out with
// its screenshot pointer.

#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Graficas/LecturaDeGrafica.h"
#include "tests/graficas/TextosPintados.h"

#include <QApplication>
#include <QTest>

#include <cmath>

// Checks the chart kit as table-driven Qt tests: each slot ending in `_data` fills a table, and
// the slot of the same name runs once per row, fetching the columns by name. The early slots call
// pure functions for mapping, tick labels, zones and label placement, and compare plain numbers.
// The later ones paint onto a `TextosPintados`, which records texts and their ink boxes, or drive
// a live canvas with mouse and leave events. The pointer and canvas tests share the environment
// variable `QUILVANO_PUNTERO` and unset it after use, since a leftover value would give a canvas a
// reading with no mouse over it. The metatype declaration lets an optional point be a table
// column.
Q_DECLARE_METATYPE(std::optional<QPointF>)

class KitDeGraficas : public QObject {
    Q_OBJECT

private slots:
    // The plot area spans 36 to 336 across and 20 to 220 down, for 0 to 1.4 and -70 to 0. The
    // larger y lies at the top, so 0 maps to 20 and -70 to 220.
    void lineal_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("enX");
        QTest::addColumn<double>("enY");
        QTest::newRow("middle") << 0.7 << -35.0 << 186.0 << 120.0;
        QTest::newRow("top edge, left edge") << 0.0 << 0.0 << 36.0 << 20.0;
        QTest::newRow("bottom edge, right edge") << 1.4 << -70.0 << 336.0 << 220.0;
        // Twice the x range gives 36 + 2 · 300 = 636. Ten units above the top of a 70-unit range
        // over 200 points lands 200/7 above y = 20, which is a negative coordinate.
        QTest::newRow("outside is not clamped") << 2.8 << 10.0 << 636.0 << (20.0 - 200.0 / 7);
    }
    void lineal()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, enX);
        QFETCH(double, enY);
        const Ejes e = Ejes::lineal(QRectF(36, 20, 300, 200), 0, 1.4, -70, 0);
        QCOMPARE(e.x(x), enX);
        // The expected 20 - 200/7 is a rounded double, so y is compared within an absolute 1e-9.
        QVERIFY(std::abs(e.y(y) - enY) < 1e-9);
    }

    void log_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("x");
        // 20 Hz to 20 kHz is three decades over 300 points, so 100 points per decade. The square
        // root of the product lies 1.5 decades in: 36 + 150 = 186.
        QTest::newRow("geometric middle") << std::sqrt(20.0 * 20000.0) << 186.0;
        QTest::newRow("20 Hz") << 20.0 << 36.0;
        QTest::newRow("20 kHz") << 20000.0 << 336.0;
        QTest::newRow("200 Hz, one decade in") << 200.0 << 136.0;
    }
    void log()
    {
        QFETCH(double, f);
        QFETCH(double, x);
        const Ejes e = Ejes::log(QRectF(36, 20, 300, 200), 20, 20000, -30, 30);
        QVERIFY2(std::abs(e.x(f) - x) < 1e-9, qPrintable(QString::number(e.x(f))));
        // Only the frequency axis is logarithmic: on the linear -30 to 30 axis, 0 falls halfway
        // down, at 20 + 100 = 120.
        QCOMPARE(e.y(0), 120.0);
    }

    // Labels are cut, not rounded: 999.9 stays "999" rather than becoming "1000", and 1999 is
    // still "1k". From 1000 on, the number counts whole thousands.
    void hz_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<QString>("texto");
        QTest::newRow("999.9") << 999.9 << "999";
        QTest::newRow("1000") << 1000.0 << "1k";
        QTest::newRow("1500") << 1500.0 << "1k";
        QTest::newRow("1999") << 1999.0 << "1k";
        QTest::newRow("16000") << 16000.0 << "16k";
        QTest::newRow("31.5") << 31.5 << "31";
        QTest::newRow("62.5") << 62.5 << "62";
        QTest::newRow("125") << 125.0 << "125";
    }
    void hz()
    {
        QFETCH(double, f);
        QFETCH(QString, texto);
        QCOMPARE(formatoHz(f), texto);
    }

    void zonas_data()
    {
        QTest::addColumn<QList<double>>("centros");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QList<double>>("bordes");  // x0, x1 of each zone
        // Band i is given the span 10i to 10i + 10, so the edges can be read as band counts: two
        // bands of graves end at 20, four of medios at 60, two of agudos at 80.
        QTest::newRow("eight octaves") << QList<double>{63, 125, 250, 500, 1000, 2000, 4000, 8000}
                                       << QStringList{"graves", "medios", "agudos"}
                                       << QList<double>{0, 20, 20, 60, 60, 80};
        // Only neighbouring bands are merged. A zone name that comes back later opens a new zone
        // instead of stretching the first one over what lies between.
        QTest::newRow("back to a zone") << QList<double>{125, 500, 125} << QStringList{"graves", "medios", "graves"}
                                        << QList<double>{0, 10, 10, 20, 20, 30};
        // The limits belong to the upper zone: 249 is still graves and 250 already medios, 3999 is
        // medios and 4000 agudos.
        QTest::newRow("edges: 250 medios, 4000 agudos")
            << QList<double>{249, 250, 3999, 4000} << QStringList{"graves", "medios", "agudos"}
            << QList<double>{0, 10, 10, 30, 30, 40};
    }
    void zonas()
    {
        QFETCH(QList<double>, centros);
        QFETCH(QStringList, nombres);
        QFETCH(QList<double>, bordes);
        // The zones get their horizontal extent from this callback, which maps a band's index to
        // its left and right edge.
        const auto z = ZonasDeFrecuencia::zonas({centros.begin(), centros.end()},
                                                [](int i) { return std::pair(i * 10.0, i * 10.0 + 10); });
        // A failed QCOMPARE returns from the test, so the loop below indexes `nombres` only when
        // the counts agree. `bordes` must hold two numbers per name, the left edge at 2i and the
        // right at 2i + 1.
        QCOMPARE(qsizetype(z.size()), nombres.size());
        for (size_t i = 0; i < z.size(); ++i) {
            QCOMPARE(z[i].nombre, nombres[qsizetype(i)]);
            QCOMPARE(z[i].x0, bordes[qsizetype(2 * i)]);
            QCOMPARE(z[i].x1, bordes[qsizetype(2 * i + 1)]);
        }
    }

    // The labelled values of a vertical axis keep the given distance between centres,
    // stepping as 1, 2, 5, 10 … times the grid's own step, and always keep one.
    void conRotulo_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<double>("puntosPorUnidad");
        QTest::addColumn<QList<double>>("rotulados");
        const QList<double> decaimiento{-70, -60, -50, -40, -30, -20, -10, 0};
        QTest::newRow("room for every step") << decaimiento << 2.0 << decaimiento;
        // A step of 10 units at 1.25 points per unit is 12.5 points, just above the 12 asked for,
        // so no value is dropped.
        QTest::newRow("just over the distance") << decaimiento << 1.25 << decaimiento;
        // 7 points of ink at 7.1 points: the faulty minimum-size decay chart.
        QTest::newRow("touching: every second") << decaimiento << 0.71 << QList<double>{-60, -40, -20, 0};
        // A step is 3 points here: two steps give 6, five give 15, the first multiple to reach 12.
        // The kept values are multiples of 50, counted from zero and not from the first value,
        // hence -50 and 0 rather than -70 and -20.
        QTest::newRow("shorter: every fifth") << decaimiento << 0.3 << QList<double>{-50, 0};
        // At 1 point per step even ten steps give only 10 points. Twenty steps would do, but 0 is
        // the only multiple of 200 in the list.
        QTest::newRow("too short for two") << decaimiento << 0.1 << QList<double>{0};
        QTest::newRow("signed, through zero") << QList<double>{-30, -20, -10, 0, 10, 20} << 0.9 << QList<double>{-20, 0, 20};
        // Steps of 0.2 are not exact in binary, so this row also covers picking multiples in spite
        // of rounding: 8 points per step is too close, 16 for every second one is enough.
        QTest::newRow("fractions of a second") << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2} << 40.0
                                               << QList<double>{0, 0.4, 0.8, 1.2};
        QTest::newRow("half seconds") << QList<double>{0, 0.5, 1, 1.5, 2, 2.5} << 20.0 << QList<double>{0, 1, 2};
        // A lone value has no neighbour to take a step from, and it is kept however small the
        // scale.
        QTest::newRow("one value") << QList<double>{5} << 0.01 << QList<double>{5};
    }
    void conRotulo()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, puntosPorUnidad);
        QFETCH(QList<double>, rotulados);
        // The last argument is the least distance between label centres, in points; the rows above
        // are worked out for 12.
        const auto r = Ejes::conRotulo({valores.begin(), valores.end()}, puntosPorUnidad, 12);
        QCOMPARE(QList<double>(r.begin(), r.end()), rotulados);
    }

    // A mark's label takes the first place clear of the boxes already drawn, inside the
    // chart; none when every place is taken.
    void primeraLibre_data()
    {
        QTest::addColumn<QList<QRectF>>("ocupados");
        QTest::addColumn<int>("elegida");  // index into the candidates, -1 none
        const QRectF zona(40, 4, 50, 10);
        QTest::newRow("nothing in the way") << QList<QRectF>{} << 0;
        QTest::newRow("a zone name over the peak") << QList<QRectF>{zona} << 1;
        // The taken box ends at y = 11 and the first candidate starts at 12. They do not overlap,
        // yet a gap of 1 point is too little and the second place wins.
        QTest::newRow("a point above counts as touching") << QList<QRectF>{QRectF(40, 0, 50, 11)} << 1;
        QTest::newRow("both sides taken") << QList<QRectF>{zona, QRectF(40, 40, 50, 10)} << 2;
        QTest::newRow("all taken") << QList<QRectF>{QRectF(0, 0, 200, 100)} << -1;
    }
    void primeraLibre()
    {
        QFETCH(QList<QRectF>, ocupados);
        QFETCH(int, elegida);
        // Above, below, beside a peak at (60, 28); a fourth out of the chart.
        const std::vector<QRectF> candidatas{QRectF(40, 12, 40, 16), QRectF(40, 36, 40, 16), QRectF(90, 20, 40, 16),
                                             QRectF(180, 20, 40, 16)};
        const auto r = TextoDeGrafica::primeraLibre(candidatas, QRectF(0, 0, 200, 100), {ocupados.begin(), ocupados.end()});
        // The result is the chosen box itself, not its index, and an empty optional when no
        // candidate qualifies.
        QCOMPARE(r, elegida < 0 ? std::optional<QRectF>() : std::optional(candidatas[size_t(elegida)]));
    }

    // A label goes to the nearest place around its own that no line crosses, keeping
    // `separacion` from every line and taken box; crossed wherever it may go, it stays at
    // its first place inside the chart, on a plate.
    void colocarLejosDeLasLineas_data()
    {
        QTest::addColumn<QList<QPolygonF>>("lineas");
        QTest::addColumn<QList<QRectF>>("ocupados");
        QTest::addColumn<QRectF>("pedida");
        QTest::addColumn<QRectF>("esperada");
        QTest::addColumn<bool>("conPlaca");
        const QRectF pedida(40, 40, 20, 10);
        const QPolygonF porEnMedio{{0, 45}, {200, 45}};
        QTest::newRow("clear where asked") << QList<QPolygonF>{{{0, 90}, {200, 95}}} << QList<QRectF>{} << pedida
                                           << pedida << false;
        // The line runs at y = 45. Moved up 6, the box spans 34 to 44, and its 2-point margin
        // still reaches 46; moved up 12 it ends at 38, and 40 with the margin, which is clear.
        QTest::newRow("a line through it: up, as far as the gap takes")
            << QList<QPolygonF>{porEnMedio} << QList<QRectF>{} << pedida << pedida.translated(0, -12) << false;
        // Up 12 the box with its margin spans 26 to 40 and meets the line at 30. Down 6 it would
        // start at 44 with the margin, still above 45, so down 12 is the first clear place.
        QTest::newRow("a second line above: down")
            << QList<QPolygonF>{porEnMedio, {{0, 30}, {200, 30}}} << QList<QRectF>{} << pedida
            << pedida.translated(0, 12) << false;
        // Straight up 12, the margin's lower edge at y = 40 meets the curve at x = 54, inside the
        // box. Also moved back 12, the box with its margin ends at x = 50, where the curve is
        // still down at y = 45.
        QTest::newRow("a rising curve through it: up and back, clear of it")
            << QList<QPolygonF>{{{30, 70}, {50, 45}, {70, 20}}} << QList<QRectF>{} << pedida
            << pedida.translated(-12, -12) << false;
        // Every upward move would leave the chart. Down 6 the margin starts at y = 7 and takes in
        // the line at 8, so the label goes down 12, to y = 15.
        QTest::newRow("the top edge: down")
            << QList<QPolygonF>{{{0, 8}, {200, 8}}} << QList<QRectF>{} << QRectF(40, 3, 20, 10)
            << QRectF(40, 15, 20, 10) << false;
        QTest::newRow("a taken box counts as a line")
            << QList<QPolygonF>{porEnMedio} << QList<QRectF>{QRectF(30, 20, 40, 12)} << pedida << pedida.translated(0, 12)
            << false;
        // Lines every 5 points leave no room for a box 10 high, let alone with its margins, so
        // every candidate is crossed.
        QList<QPolygonF> rejilla;
        for (double y = 0; y <= 100; y += 5)
            rejilla << QPolygonF{{0, y}, {200, y}};
        QTest::newRow("crossed everywhere: where asked, on a plate")
            << rejilla << QList<QRectF>{} << pedida << pedida << true;
        // The frame begins at x = 0. From -10, a step of 6 to the right reaches only -4, and the
        // second step gives 2. Being inside the frame is required even when no place is clear of
        // lines.
        QTest::newRow("crossed everywhere, asked outside: the first inside")
            << rejilla << QList<QRectF>{} << QRectF(-10, 40, 20, 10) << QRectF(2, 40, 20, 10) << true;
    }
    void colocarLejosDeLasLineas()
    {
        QFETCH(QList<QPolygonF>, lineas);
        QFETCH(QList<QRectF>, ocupados);
        QFETCH(QRectF, pedida);
        QFETCH(QRectF, esperada);
        QFETCH(bool, conPlaca);
        const QRectF marco(0, 0, 200, 100);
        // Candidates come in steps of 6 points up to 30 away. Their order is the order of
        // preference, so the requested box must come first.
        const auto candidatas = TextoDeGrafica::alrededor(pedida, 6, 30);
        QCOMPARE(candidatas.front(), pedida);
        const std::vector<QPolygonF> enVector(lineas.begin(), lineas.end());
        const auto lugar = TextoDeGrafica::colocar(candidatas, marco, enVector, {ocupados.begin(), ocupados.end()});
        QCOMPARE(lugar.caja, esperada);
        QCOMPARE(lugar.conPlaca, conPlaca);
        QVERIFY(marco.contains(lugar.caja));
        // Checks the gap independently of the expected box: without a plate, no line may cross the
        // label grown by 2 points on every side. A label on a plate is exempt, as it may sit on
        // lines.
        if (!lugar.conPlaca)
            for (const QPolygonF& l : enVector)
                QVERIFY(!TextoDeGrafica::cruza(l, lugar.caja.adjusted(-2, -2, 2, 2)));
    }

    // Around a box: itself first, then ever farther, every box the same size.
    void alrededorDeUnaCaja()
    {
        const QRectF caja(10, 10, 30, 8);
        const auto r = TextoDeGrafica::alrededor(caja, 4, 12);
        // Steps of 4 up to 12 make three rings of eight boxes, one per direction, plus the box
        // itself: 25.
        QCOMPARE(r.size(), size_t(1 + 3 * 8));
        QCOMPARE(r.front(), caja);
        double antes = 0;
        for (const QRectF& c : r) {
            QCOMPARE(c.size(), caja.size());
            const QPointF d = c.topLeft() - caja.topLeft();
            // Distance is the larger of the two shifts, so a diagonal place belongs to the same
            // ring as a straight one. It may stay equal from one box to the next but never shrink.
            const double lejos = std::max(std::abs(d.x()), std::abs(d.y()));
            QVERIFY(lejos >= antes);
            antes = lejos;
        }
        QCOMPARE(r[1], caja.translated(0, -4));
        // With a step of 0 there are no rings to walk, and only the box itself comes back.
        QCOMPARE(TextoDeGrafica::alrededor(caja, 0, 12), std::vector<QRectF>{caja});
        // With no candidates at all, the result still reports a plate.
        QCOMPARE(TextoDeGrafica::colocar({}, QRectF(0, 0, 10, 10), {}).conPlaca, true);
    }

    void puntero_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<std::optional<QPointF>>("punto");
        const std::optional<QPointF> ninguno;
        // The two numbers are fractions of the canvas, 400 by 200 in the test: 0.5 · 400 = 200 and
        // 0.25 · 200 = 50.
        QTest::newRow("two fractions") << "0.5,0.25" << std::optional(QPointF(200, 50));
        QTest::newRow("empty pieces dropped") << ",0.5,,0.25," << std::optional(QPointF(200, 50));
        // Pieces that are dropped do not count, so exactly two readable numbers are left and the
        // value is accepted. One or three left give no point.
        QTest::newRow("unreadable piece dropped") << "0.5,abc,0.25" << std::optional(QPointF(200, 50));
        QTest::newRow("beyond the edge, not clamped") << "1.5,0.5" << std::optional(QPointF(600, 100));
        QTest::newRow("one number") << "0.5" << ninguno;
        QTest::newRow("three numbers") << "0.5,0.25,0.1" << ninguno;
        QTest::newRow("blank after the comma") << "0.5, 0.25" << ninguno;
        QTest::newRow("empty") << "" << ninguno;
    }
    void puntero()
    {
        QFETCH(QString, valor);
        QFETCH(std::optional<QPointF>, punto);
        QCOMPARE(LecturaAlPasar::punteroDe(valor, QSizeF(400, 200)), punto);
        qputenv("QUILVANO_PUNTERO", valor.toUtf8());
        QCOMPARE(LecturaAlPasar::punteroDePrueba(QSizeF(400, 200)), punto);
        qunsetenv("QUILVANO_PUNTERO");
        // The variable is read at each call and not kept from the first one, so unsetting it takes
        // the pointer away at once.
        QCOMPARE(LecturaAlPasar::punteroDePrueba(QSizeF(400, 200)), std::optional<QPointF>());
    }

    void caja_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("punteroY");
        QTest::addColumn<QPointF>("esquina");
        // The box is 200 wide and stands 10 from x. On the right it would run from 310 to 510,
        // past the view's 500, so it goes left: 300 - 10 - 200 = 90. At 280 it ends at 490 and
        // stays.
        QTest::newRow("flips left when 200 pt do not fit") << 300.0 << 100.0 << QPointF(90, 70);
        QTest::newRow("stays right when they fit") << 280.0 << 100.0 << QPointF(290, 70);
        // The box's top is 30 above the pointer, then held within the view: 280 - 30 = 250 becomes
        // 190, and 10 - 30 = -20 becomes 4.
        QTest::newRow("pointer below the view") << 280.0 << 280.0 << QPointF(290, 190);
        QTest::newRow("pointer near the top") << 280.0 << 10.0 << QPointF(290, 4);
    }
    void caja()
    {
        QFETCH(double, x);
        QFETCH(double, punteroY);
        QFETCH(QPointF, esquina);
        QCOMPARE(LecturaAlPasar::esquinaDeLaCaja(x, punteroY, QSizeF(500, 240)), esquina);
    }

    // A caption set at the top or bottom edge of what it is painted on keeps its ink on it,
    // also in a script drawn in a taller fallback font; one well inside stays where asked.
    void rotuloAlBorde_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("enSuSitio");
        QTest::newRow("latino abajo") << QStringLiteral("octava · Hz") << 116.0 << false;
        QTest::newRow("japonés abajo") << QStringLiteral("オクターブ · Hz") << 116.0 << false;
        QTest::newRow("japonés arriba") << QStringLiteral("1/3 オクターブ · Hz") << 4.0 << false;
        QTest::newRow("japonés dentro") << QStringLiteral("オクターブ · Hz") << 60.0 << true;
    }
    void rotuloAlBorde()
    {
        QFETCH(QString, texto);
        QFETCH(double, y);
        QFETCH(bool, enSuSitio);
        const QFont fuente = TextoDeGrafica::fuente(9, QFont::DemiBold);
        // The canvas is 120 high, so a caption centred at 116 or at 4 has less room to the edge
        // than half its line needs.
        TextosPintados lienzo(QSize(300, 120));
        {
            // The inner block destroys the painter, and so ends the painting, before the ink is
            // read and before the canvas goes away.
            QPainter p(&lienzo);
            TextoDeGrafica::dibujar(p, texto, {290, y}, fuente, Qt::black, TextoDeGrafica::Ancla::fin);
        }
        QVERIFY(!lienzo.tintas().isEmpty());
        QRectF tinta;
        for (const QRectF& r : lienzo.tintas())
            tinta |= r;
        QVERIFY2(tinta.top() >= 0 && tinta.bottom() <= 120,
                 qPrintable(QString::asprintf("%.1f–%.1f", tinta.top(), tinta.bottom())));
        // Away from the edges the caption must not be moved. The 3 points of tolerance are there
        // because the ink's centre depends on the glyphs and need not be the exact y asked for.
        if (enSuSitio)
            QVERIFY(std::abs(tinta.center().y() - y) < 3);
    }

    // A legend key wider than its whole row wraps its text within the row, whole and in
    // order, and the row asks for the height of the extra lines; keys that fit keep one.
    void claveMasAnchaQueLaFila()
    {
        const QString largo = QStringLiteral("Für diese Nutzung gibt es keinen Bereich zur Bewertung von C80");
        // The row takes a function that returns its keys, not a list, so the same one serves both
        // rows in this test.
        const auto claves = [&] {
            return std::vector<Clave>{Clave(Qt::red, QStringLiteral("C80 gemessen")),
                                      Clave(Qt::gray, largo, false, false, true)};
        };
        FilaDeClaves fila(claves);
        const int ancho = 347;
        // At 2000 points all keys fit on one line, which makes that height the baseline for the
        // extra lines.
        QVERIFY(fila.heightForWidth(ancho) > fila.heightForWidth(2000));
        fila.resize(ancho, fila.heightForWidth(ancho));
        TextosPintados lienzo(fila.size());
        fila.render(&lienzo);
        QCOMPARE(lienzo.textos().value(0), QStringLiteral("C80 gemessen"));
        // The short key is one text, so at least three means that the long one was split. Joining
        // the pieces with blanks must give it back, which shows that no word was lost, repeated or
        // cut.
        QVERIFY(lienzo.textos().size() >= 3);
        QCOMPARE(lienzo.textos().mid(1).join(QLatin1Char(' ')), largo);
        for (qsizetype i = 0; i < lienzo.tintas().size(); ++i) {
            const QRectF& r = lienzo.tintas()[i];
            QVERIFY2(r.left() >= 0 && r.right() <= ancho && r.top() >= 0 && r.bottom() <= fila.height(),
                     qPrintable(lienzo.textos()[i]));
            // Texts 0 and 1 belong to different keys and may share a line, so the check that lines
            // do not overlap starts with the long key's second line.
            if (i > 1)
                QVERIFY(r.top() >= lienzo.tintas()[i - 1].bottom());
        }
        // Wide enough, the long key is one line again.
        FilaDeClaves ancha(claves);
        ancha.resize(1000, ancha.heightForWidth(1000));
        TextosPintados otro(ancha.size());
        ancha.render(&otro);
        QCOMPARE(otro.textos(), (QStringList{QStringLiteral("C80 gemessen"), largo}));
    }

    // The read-out follows the pointer, and after it leaves falls back to the screenshot
    // pointer; a chart that answers none shows nothing.
    void lecturaDelLienzo()
    {
        int leidas = 0;
        LienzoDeGrafica lienzo(nullptr, [&](QPointF p, QSizeF) -> std::optional<LecturaDeGrafica> {
            ++leidas;
            if (p.x() > 300)
                return std::nullopt;
            return LecturaDeGrafica{p.x(), QStringLiteral("**x**")};
        });
        lienzo.resize(400, 200);
        lienzo.show();
        // The window must be on screen before mouse moves are simulated, or they may not reach the
        // canvas.
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        QVERIFY(!lienzo.lecturaActual());

        QTest::mouseMove(&lienzo, QPoint(100, 50));
        // The move may be handled only once the event loop runs, hence the retrying check. The
        // leave event below is sent directly and has taken effect when `sendEvent` returns.
        QTRY_VERIFY(lienzo.punto().has_value());
        QCOMPARE(lienzo.lecturaActual()->x, 100.0);
        QTest::mouseMove(&lienzo, QPoint(350, 50));
        QTRY_VERIFY(!lienzo.lecturaActual());

        qputenv("QUILVANO_PUNTERO", "0.5,0.25");
        QEvent salida(QEvent::Leave);
        QApplication::sendEvent(&lienzo, &salida);
        QVERIFY(!lienzo.punto());
        // With the mouse gone, the pointer comes from the variable: 0.5 of the width of 400 is
        // 200.
        QCOMPARE(lienzo.lecturaActual()->x, 200.0);
        qunsetenv("QUILVANO_PUNTERO");
        QVERIFY(!lienzo.lecturaActual());
        QVERIFY(leidas > 0);
    }

    void negritas_data()
    {
        QTest::addColumn<QString>("md");
        QTest::addColumn<QString>("html");
        QTest::newRow("bold run") << "a **b** c" << "a <b>b</b> c";
        // The text's own angle brackets and ampersands are escaped, also inside a bold run, while
        // the bold tags stay real markup.
        QTest::newRow("escaped") << "<x> **y&z**" << "&lt;x&gt; <b>y&amp;z</b>";
        QTest::newRow("unbalanced left as it is") << "a **b" << "a **b";
    }
    void negritas()
    {
        QFETCH(QString, md);
        QFETCH(QString, html);
        QCOMPARE(markdownEnHtml(md), html);
    }
};

// Creates the application object before running the slots; the widgets and fonts used above need
// one. The moc output is included below because the `Q_OBJECT` class is declared in a .cpp file.
QTEST_MAIN(KitDeGraficas)
#include "tst_kit_de_graficas.moc"
