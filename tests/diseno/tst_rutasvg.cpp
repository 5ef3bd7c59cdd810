/*
 * Checks the parser that turns SVG path text into a QPainterPath. Most cases dump the resulting
 * path back into a short normalised text and compare that with an expected string, which shows
 * both the commands accepted and where a malformed text stops the parse. Arcs become cubics whose
 * control points are awkward to write down, so they are checked by element count, midpoint and end
 * position instead. A last group compares two spellings of a path with each other.
 */
#include "SistemaDeDiseno/RutaSVG.h"

#include <QTest>

namespace {

// Gives one spelling per number so dumps can be compared as text: 0.5 becomes "0.500" and then
// "0.5", and 10 becomes "10.000" and then "10".
QString numero(double v)
{
    QString texto = QString::asprintf("%.3f", v);
    // The loop needs a point to go on, so once the point itself is cut the zeros of the whole part
    // are kept: 10 does not shrink to 1.
    while (texto.contains(u'.') && (texto.endsWith(u'0') || texto.endsWith(u'.')))
        texto.chop(1);
    // A tiny negative such as -0.0001 prints as "-0.000" and is trimmed to "-0"; it must equal a
    // plain zero.
    return texto == QStringLiteral("-0") ? QStringLiteral("0") : texto;
}

// "M x y", "L x y" and "C x1 y1 x2 y2 x y", space-separated, three decimals at most.
QString volcado(const QPainterPath& ruta)
{
    QStringList partes;
    for (int i = 0; i < ruta.elementCount(); ++i) {
        const QPainterPath::Element e = ruta.elementAt(i);
        const QString xy = numero(e.x) + u' ' + numero(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            partes << QStringLiteral("M") + xy;
            break;
        case QPainterPath::LineToElement:
            partes << QStringLiteral("L") + xy;
            break;
        case QPainterPath::CurveToElement:
            partes << QStringLiteral("C") + xy;
            break;
        case QPainterPath::CurveToDataElement:
            // Data elements follow the CurveToElement that opened the curve, so partes is not
            // empty here and the points join that same entry.
            partes.last() += u' ' + xy;
            break;
        }
    }
    return partes.join(u' ');
}

} // namespace

class RutaSVGTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elementos_data()
    {
        QTest::addColumn<QString>("datos");
        QTest::addColumn<double>("escala");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vacio") << "" << 1.0 << "";
        QTest::newRow("sin letra") << "10 10 20 20" << 1.0 << "M10 10 L20 20";
        QTest::newRow("m relativa") << "m1 1 2 2" << 1.0 << "M1 1 L3 3";
        // A command that lacks one of its numbers adds nothing, and what was read before it stays.
        QTest::newRow("L incompleta") << "M0 0 L5" << 1.0 << "M0 0";
        QTest::newRow("letra desconocida") << "M0 0 L5 5 X 3 3" << 1.0 << "M0 0 L5 5";
        QTest::newRow("H y V") << "M1 1 H4 V6 h-2 v-1" << 1.0 << "M1 1 L4 1 L4 6 L2 6 L2 5";
        // S mirrors the last control point (2, 2) about the current point (3, 3), which gives (4,
        // 4).
        QTest::newRow("S refleja C") << "M0 0 C 1 1 2 2 3 3 S 5 5 6 6" << 1.0
                                     << "M0 0 C1 1 2 2 3 3 C4 4 5 5 6 6";
        // With no cubic before it there is nothing to mirror, so the first control point is the
        // current point (1, 0).
        QTest::newRow("S sin C previa") << "M0 0 L1 0 S 2 2 3 0" << 1.0 << "M0 0 L1 0 C1 0 2 2 3 0";
        QTest::newRow("c relativa") << "M1 1 c1 0 2 0 2 2" << 1.0 << "M1 1 C2 1 3 1 3 3";
        // Quadratics come out as cubics: control points at two thirds toward the quad's control.
        QTest::newRow("T refleja Q") << "M0 0 Q 0 3 3 3 T 6 0" << 1.0
                                     << "M0 0 C0 2 1 3 3 3 C5 3 6 2 6 0";
        // After z the current point is the subpath's start, so m1 1 lands on (1, 1), not (6, 6).
        // The extra pair is then an implicit relative line to (2, 1).
        QTest::newRow("Z vuelve al inicio") << "M0 0 L5 5 z m1 1 1 0" << 1.0 << "M0 0 L5 5 L0 0 M1 1 L2 1";
        QTest::newRow("exponente") << "M1e1,5" << 1.0 << "M10 5";
        QTest::newRow("puntos pegados") << "M-.5-.5" << 1.0 << "M-0.5 -0.5";
        QTest::newRow("signo separa") << "M10-5" << 1.0 << "M10 -5";
        QTest::newRow("segundo punto separa") << "M0.5.5" << 1.0 << "M0.5 0.5";
        // The minus after e belongs to the exponent, while the one after 1 starts a new number:
        // the values are 0.001, 1, -5 and 2.
        QTest::newRow("exponente negativo") << "M1e-3 1-5 2" << 1.0 << "M0.001 1 L-5 2";
        QTest::newRow("exponente sin cifras") << "M0 0 L1e 5" << 1.0 << "M0 0";
        QTest::newRow("signo solo") << "M0 0 L- 5" << 1.0 << "M0 0";
        // U+0663 is a digit in Unicode but not an ASCII one. The number does not continue through
        // it, L is left incomplete and the parse ends.
        QTest::newRow("cifra no latina") << QString::fromUtf8("M0 0 L1\u0663 5") << 1.0 << "M0 0";
        QTest::newRow("comas seguidas") << "M1,,2 ,3 ,,4" << 1.0 << "M1 2 L3 4";
        QTest::newRow("escala 2") << "M1 2 L3 4" << 2.0 << "M2 4 L6 8";
        QTest::newRow("arco radio cero") << "M0 0 A 0 5 0 0 1 10 0" << 1.0 << "M0 0 L10 0";
        // An arc that ends where it starts adds no element, yet parsing goes on with the next
        // command.
        QTest::newRow("arco sin recorrido") << "M0 0 A 5 5 0 0 1 0 0 L1 1" << 1.0 << "M0 0 L1 1";
        // Radii whose squares overflow: the arc is drawn as its chord, never from a NaN.
        QTest::newRow("arco de radio enorme") << "M0 0A1e300 1e300 0 0 1 1 1" << 1.0 << "M0 0 L1 1";
        QTest::newRow("arco de radio enorme y fino") << "M0 0 A1e300 2 0 0 1 1 1" << 1.0 << "M0 0 L1 1";
        // Z reads no numbers: numbers after it without a command must end the parse.
        QTest::newRow("numeros tras Z") << "M0 0 L5 5 Z 3 3" << 1.0 << "M0 0 L5 5 L0 0";
        QTest::newRow("numeros tras z") << "M0 0 L5 5 z,1 L9 9" << 1.0 << "M0 0 L5 5 L0 0";
        // The second Z finds the subpath already closed and adds no second line.
        QTest::newRow("Z repetida") << "M0 0 L5 5 ZZ" << 1.0 << "M0 0 L5 5 L0 0";
    }
    void elementos()
    {
        QFETCH(QString, datos);
        QFETCH(double, escala);
        QFETCH(QString, esperado);
        QCOMPARE(volcado(RutaSVG::path(datos, escala)), esperado);
    }

    void arcos_data()
    {
        QTest::addColumn<QString>("datos");
        // The number of cubics expected, one for each quarter turn in these rows.
        QTest::addColumn<int>("piezas");
        QTest::addColumn<QPointF>("medio");
        QTest::newRow("media vuelta") << "M0 0 A 5 5 0 0 1 10 0" << 2 << QPointF(5, -5);
        QTest::newRow("media vuelta al otro lado") << "M0 0 A 5 5 0 0 0 10 0" << 2 << QPointF(5, 5);
        // Radii of 1 cannot span a chord of 10, so they are scaled up to 5 and the result matches
        // the first row.
        QTest::newRow("radios chicos") << "M0 0 A 1 1 0 0 1 10 0" << 2 << QPointF(5, -5);
        QTest::newRow("relativo") << "M10 10 a 5 5 0 0 1 10 0" << 2 << QPointF(15, 5);
        // The centre is (0, 10), so the middle of the quarter lies at 45 degrees: x = 10 × 0.7071
        // and y = 10 - 7.071 = 2.929. The next row takes the long way round the same circle,
        // through (-7.071, 17.071).
        QTest::newRow("cuarto") << "M0 0 A 10 10 0 0 1 10 10" << 1 << QPointF(7.071, 2.929);
        QTest::newRow("tres cuartos") << "M0 0 A 10 10 0 1 0 10 10" << 3 << QPointF(-7.071, 17.071);
    }
    void arcos()
    {
        QFETCH(QString, datos);
        QFETCH(int, piezas);
        QFETCH(QPointF, medio);
        const QPainterPath ruta = RutaSVG::path(datos);
        // One element for the initial move and three for each cubic: a half turn gives 1 + 3 × 2 =
        // 7.
        QCOMPARE(ruta.elementCount(), 1 + 3 * piezas);
        const QPointF enMedio = ruta.pointAtPercent(0.5);
        // Cubics approximate a circle, and the expected points are rounded to three decimals, so
        // the midpoint is compared by distance.
        QVERIFY2(QLineF(enMedio, medio).length() < 0.02,
                 qPrintable(QStringLiteral("%1 %2").arg(enMedio.x()).arg(enMedio.y())));
    }

    void arcoTerminaExacto()
    {
        const QPainterPath ruta = RutaSVG::path(u"M0 0 A 5 5 0 0 1 10 0");
        QCOMPARE(ruta.currentPosition(), QPointF(10, 0));
        // A relative command after the arc starts from the arc's end, so any drift there would
        // carry over: 10 + 1 = 11 and y stays at 3.
        const QPainterPath siguiente = RutaSVG::path(u"M0 0 A 3 7 30 0 1 10 3 l1 0");
        QCOMPARE(siguiente.currentPosition(), QPointF(11, 3));
    }

    void equivalentes_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("iguales");
        // Each flag is a single character, so "11" is read as two flags and not as the number
        // eleven.
        QTest::newRow("banderas juntas") << "M0 0 A 25 25 0 11 50 50" << "M0 0 A 25 25 0 1 1 50 50" << true;
        // A pair that must differ shows that the comparison can fail at all.
        QTest::newRow("banderas distintas") << "M0 0 A 25 25 0 11 50 50" << "M0 0 A 25 25 0 1 0 50 50" << false;
        QTest::newRow("bandera como numero") << "M0 0 A 5 5 0 0 2.5 10 0" << "M0 0 A 5 5 0 0 1 10 0" << true;
        QTest::newRow("repeticion implicita") << "M0 0 L1 1 2 2" << "M0 0 L1 1 L2 2" << true;
        QTest::newRow("separadores") << "M0\t0\nL1\r1" << "M0 0 L1 1" << true;
    }
    void equivalentes()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, iguales);
        QCOMPARE(volcado(RutaSVG::path(a)) == volcado(RutaSVG::path(b)), iguales);
    }
};

QTEST_MAIN(RutaSVGTest)
#include "tst_rutasvg.moc"
