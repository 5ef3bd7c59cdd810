/*
 * Checks the mapping between plan metres and canvas pixels, and the scale bar drawn from it. The
 * fitting cases give vertices, a canvas size and a margin, and expect the pixels per metre
 * together with the screen position of the plan's origin. Further tests check that building from a
 * room matches building from its vertices, and that a point sent to the screen and back is
 * unchanged.
 */
#include "Dominio/Proyecto/Recinto.h"
#include "SistemaDeDiseno/Escala.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QTest>

#include <cmath>

using Vertices = std::vector<QPointF>;
// Lets the vector travel through the test's data columns and QFETCH.
Q_DECLARE_METATYPE(Vertices)

namespace {

Vertices rectangulo(double x, double y, double ancho, double alto)
{
    return {{x, y}, {x + ancho, y}, {x + ancho, y + alto}, {x, y + alto}};
}

} // namespace

class TransformacionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ajuste_data()
    {
        QTest::addColumn<Vertices>("vertices");
        QTest::addColumn<QSizeF>("lienzo");
        QTest::addColumn<double>("margen");
        QTest::addColumn<double>("escala");
        QTest::addColumn<QPointF>("origen");
        // The smaller of the two fits wins: (1000 - 140) / 5.4 = 159.3 and (700 - 140) / 4.1 =
        // 136.585. The leftover width is halved, (1000 - 737.56) / 2 = 131.22, and the top is the
        // 70 margin plus 8.
        QTest::newRow("sala en pantalla") << rectangulo(0, 0, 5.4, 4.1) << QSizeF(1000, 700) << 70.0 << 136.585
                                          << QPointF(131.22, 78.0);
        // Without vertices the result is that of a room of 1 × 1 m at the origin: 600 - 140 = 460
        // pixels per metre, and (800 - 460) / 2 = 170.
        QTest::newRow("sin vertices") << Vertices{} << QSizeF(800, 600) << 70.0 << 460.0 << QPointF(170, 78);
        // The margins take more than the whole canvas, so the scale stops at 1 and the room is
        // still centred: (100 - 5.4) / 2 = 47.3.
        QTest::newRow("lienzo chico") << rectangulo(0, 0, 5.4, 4.1) << QSizeF(100, 100) << 70.0 << 1.0
                                      << QPointF(47.3, 55.95);
        // This row and the next sit on both sides of an edge: a margin of 20 leaves the drawing
        // centred, and 20.5 moves it down by 8.
        QTest::newRow("margen 20 sin bajar") << rectangulo(0, 0, 2, 2) << QSizeF(240, 240) << 20.0 << 100.0
                                             << QPointF(20, 20);
        QTest::newRow("margen 20.5 baja 8") << rectangulo(0, 0, 2, 2) << QSizeF(241, 241) << 20.5 << 100.0
                                            << QPointF(20.5, 28.5);
        // 0.4 m wide counts as 1 m starting at its smallest x: 0.3 m left of the centre line.
        QTest::newRow("sala angosta") << rectangulo(0, 0, 0.4, 2) << QSizeF(200, 200) << 0.0 << 100.0
                                      << QPointF(50, 0);
        // The origin is where the plan's (0, 0) falls, not the room's corner: a room starting at x
        // = 10 with 100 pixels per metre puts it at -1000.
        QTest::newRow("lejos del origen") << rectangulo(10, 0, 2, 2) << QSizeF(200, 200) << 0.0 << 100.0
                                          << QPointF(-1000, 0);
        QTest::newRow("vertice no finito ignorado")
            << Vertices{{0, 0}, {2, 2}, {std::nan(""), 50}} << QSizeF(200, 200) << 0.0 << 100.0 << QPointF(0, 0);
        // The result is that of a zero width: the scale falls to 1, x is (0 - 2) / 2 = -1 and y is
        // (100 - 2) / 2 = 49.
        QTest::newRow("lienzo no finito") << rectangulo(0, 0, 2, 2) << QSizeF(qInf(), 100) << 0.0 << 1.0
                                          << QPointF(-1, 49);
    }
    void ajuste()
    {
        QFETCH(Vertices, vertices);
        QFETCH(QSizeF, lienzo);
        QFETCH(double, margen);
        QFETCH(double, escala);
        QFETCH(QPointF, origen);
        const Transformacion t(vertices, lienzo, margen);
        QVERIFY2(std::abs(t.escala - escala) < 1e-3, qPrintable(QString::number(t.escala)));
        QVERIFY2(QLineF(t.origen, origen).length() < 1e-2,
                 qPrintable(QStringLiteral("%1, %2").arg(t.origen.x()).arg(t.origen.y())));
    }

    void recinto()
    {
        Recinto sala;
        sala.vertices = {{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
        const Transformacion t(sala, QSizeF(1000, 700), 70);
        QCOMPARE(t, Transformacion(rectangulo(0, 0, 5.4, 4.1), QSizeF(1000, 700), 70));
        // A room without vertices gives the same values as the "sin vertices" row.
        QCOMPARE(Transformacion(Recinto{}, QSizeF(800, 600), 70), Transformacion(460, QPointF(170, 78)));
    }

    void idaYVuelta()
    {
        const Transformacion t(rectangulo(-3, 1, 5.4, 4.1), QSizeF(1000, 700), 70);
        // The points lie inside and far outside the room, since the mapping is not limited to the
        // fitted area.
        for (const Punto p : {Punto{0, 0}, Punto{-3, 5.1}, Punto{2.25, -7.5}, Punto{1e-3, 1e3}}) {
            const Punto vuelta = t.enPlano(t.enPantalla(p));
            QVERIFY(std::hypot(vuelta.x - p.x, vuelta.y - p.y) < 1e-9);
        }
        QCOMPARE(Transformacion(2, QPointF(10, 20)).enPantalla(QPointF(1, 1)), QPointF(12, 22));
    }

    void barraDeEscala_data()
    {
        QTest::addColumn<double>("pxPorMetro");
        QTest::addColumn<double>("ancho");
        QTest::newRow("40") << 40.0 << 40.0;
        // One metre would take 136.6 pixels, but the bar stops at 90.
        QTest::newRow("136.6 topa en 90") << 136.6 << 90.0;
        QTest::newRow("no finito") << std::nan("") << 0.0;
        QTest::newRow("negativo") << -5.0 << 0.0;
    }
    void barraDeEscala()
    {
        QFETCH(double, pxPorMetro);
        QFETCH(double, ancho);
        const Escala e{pxPorMetro};
        QCOMPARE(e.anchoDeBarra(), ancho);
        QCOMPARE(e.rotulo(), QStringLiteral("1 m"));
        // The total width must leave room for the gap and the label beside the bar.
        QVERIFY(e.tamano().width() > ancho + Escala::separacion);
    }
};

QTEST_MAIN(TransformacionTest)
#include "tst_transformacion.moc"
