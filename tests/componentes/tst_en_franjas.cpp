// A tall shape drawn in bands of whole rows is the same shape, to the pixel: fills with whole
// and fractional edges, antialiased or not, a card's rounded box with its border, on a
// painter moved by a fraction of a pixel, and on a scaled one (drawn whole).

#include "SistemaDeDiseno/EnFranjas.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class EnFranjasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void igualQueEntera_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QPointF>("desplazamiento");
        QTest::addColumn<double>("escala");
        QTest::addColumn<bool>("suave");
        QTest::newRow("filete") << QStringLiteral("relleno") << QPointF() << 1.0 << false;
        QTest::newRow("relleno a medio punto") << QStringLiteral("relleno fraccionario") << QPointF() << 1.0 << true;
        // The offset changes which pixels the edges fall on: the left edge goes from 10.5 to 11,
        // the top from 3.25 to 3.55.
        QTest::newRow("relleno movido") << QStringLiteral("relleno fraccionario") << QPointF(0.5, 0.3) << 1.0 << false;
        QTest::newRow("caja con borde") << QStringLiteral("caja") << QPointF() << 1.0 << true;
        QTest::newRow("caja movida") << QStringLiteral("caja") << QPointF(3, 7.4) << 1.0 << true;
        // Scaled, the box ends at (4.5 + 300) × 1.5 = 456.75, past the 400 pixel wide image, so
        // both drawings are cut at the right; its bottom, 831.75, still fits.
        QTest::newRow("caja escalada") << QStringLiteral("caja") << QPointF() << 1.5 << true;
    }
    // Draws the same shape on two equal backgrounds, whole and through EnFranjas, and stops at the
    // first pixel that differs, naming its position.
    void igualQueEntera()
    {
        QFETCH(QString, forma);
        QFETCH(QPointF, desplazamiento);
        QFETCH(double, escala);
        QFETCH(bool, suave);
        const QRectF caja(4.5, 2.5, 300, 552);
        // The box rows also get the fractional rectangle here, but drawing a box never uses it.
        const QRectF relleno = forma == QLatin1String("relleno") ? QRectF(10, 0, 1, 700) : QRectF(10.5, 3.25, 40.5, 600.6);
        // The ink is translucent on purpose for the comparison: a row covered twice by overlapping
        // bands would come out lighter than one covered once.
        const QColor tinta(255, 255, 255, 30);
        const auto dibujar = [&](QImage& en, bool enFranjas) {
            // A new QImage has undefined pixels, so each one is filled before anything is blended
            // on it.
            en.fill(QColor(28, 28, 34));
            QPainter p(&en);
            p.setRenderHint(QPainter::Antialiasing, suave);
            p.translate(desplazamiento);
            p.scale(escala, escala);
            if (forma == QLatin1String("caja")) {
                p.setPen(QPen(tinta, 1));
                p.setBrush(QColor(40, 40, 48));
                // One closure serves both drawings, so the only difference between them is the
                // banding.
                const auto trazo = [&] { p.drawRoundedRect(caja, 11, 11); };
                if (enFranjas)
                    EnFranjas::dibujar(p, caja, trazo);
                else
                    trazo();
            } else if (enFranjas) {
                EnFranjas::rellenar(p, relleno, tinta);
            } else {
                p.fillRect(relleno, tinta);
            }
        };
        // The copy shares its pixels with the first image until one of them is written; the fill
        // in dibujar() separates them.
        QImage entera(400, 1000, QImage::Format_ARGB32_Premultiplied), enFranjas = entera;
        dibujar(entera, false);
        dibujar(enFranjas, true);
        QVERIFY(entera != QImage(400, 1000, QImage::Format_ARGB32_Premultiplied));
        for (int y = 0; y < entera.height(); ++y)
            for (int x = 0; x < entera.width(); ++x)
                if (entera.pixel(x, y) != enFranjas.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) difiere").arg(x).arg(y)));
    }
};

QTEST_MAIN(EnFranjasTest)
#include "tst_en_franjas.moc"
