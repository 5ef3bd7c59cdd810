/*
 * Checks the drawn cursors by sampling single pixels of their images, by the click point of the
 * finished cursors, and by the refusal to draw without a usable painter.
 */
#include "SistemaDeDiseno/CursorDeLupa.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The limits leave room for antialiasing. Alpha must be high as well, so a transparent pixel
// counts as neither white nor black.
bool blanco(QRgb p) { return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool negro(QRgb p) { return qAlpha(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; }

} // namespace

class CursoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sinPintorNoDibuja()
    {
        QVERIFY(!CursorDeLupa::dibujar(nullptr, Icono::lupamas));
        // A QPainter that was never begun on a device is inactive, which must be refused just like
        // a null pointer.
        QPainter inactivo;
        QVERIFY(!CursorDeLupa::dibujar(&inactivo, Icono::lupamas));
    }

    // White glyph with a black halo; the pen's even-odd hollow stays dark inside.
    void haloYHueco()
    {
        const QImage lupa = CursorDeLupa::imagen(Icono::lupamas, 2);
        QVERIFY(blanco(lupa.pixel(20, 20)));  // the plus at the lens centre
        QCOMPARE(qAlpha(lupa.pixel(1, 42)), 0);
        const QImage pluma = CursorDeLupa::imagen(Icono::pluma, 2);
        QVERIFY(negro(pluma.pixel(20, 23)));
    }

    void puntoDeClic()
    {
        // The click point is the centre of the lens: pixel (20, 20) of the image made above at
        // scale 2 is point (10, 10) of the cursor.
        QCOMPARE(CursorDeLupa::acercar().hotSpot(), QPoint(10, 10));
        QCOMPARE(CursorDeLupa::plumaAgrega().hotSpot(), QPoint(3, 19));
        QVERIFY(!CursorDeLupa::pluma().pixmap().isNull());
    }
};

QTEST_MAIN(CursoresTest)
#include "tst_cursores.moc"
