#include "SistemaDeDiseno/CursorDeLupa.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool blanco(QRgb p) { return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool negro(QRgb p) { return qAlpha(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; }

} // namespace

class CursoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The self-tests name the folder with QUILVANO_CURSORES; here a temporary one otherwise.
    void escribeLasImagenes()
    {
        QTemporaryDir temporal;
        const QString pedida = qEnvironmentVariable("QUILVANO_CURSORES");
        const QString carpeta = pedida.isEmpty() ? temporal.filePath(QStringLiteral("cursores")) : pedida;
        QCOMPARE(CursorDeLupa::escribirImagenes(carpeta, 2), QString());
        for (const char* nombre : {"acercar", "alejar", "pluma", "plumaAgrega", "plumaQuita"}) {
            const QImage imagen(carpeta + u'/' + QString::fromLatin1(nombre) + QStringLiteral(".png"));
            QVERIFY2(!imagen.isNull(), nombre);
            QCOMPARE(imagen.size(), QSize(44, 44));
            int blancos = 0, negros = 0, claros = 0;
            for (int y = 0; y < 44; ++y)
                for (int x = 0; x < 44; ++x) {
                    const QRgb p = imagen.pixel(x, y);
                    blancos += blanco(p);
                    negros += negro(p);
                    claros += qAlpha(p) == 0;
                }
            QVERIFY2(blancos > 20 && negros > 20 && claros > 200, nombre);
        }
    }

    void carpetaImposible()
    {
        QTemporaryDir temporal;
        QFile archivo(temporal.filePath(QStringLiteral("ocupado")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        QVERIFY(!CursorDeLupa::escribirImagenes(archivo.fileName() + QStringLiteral("/dentro")).isEmpty());
    }

    void sinPintorNoDibuja()
    {
        QVERIFY(!CursorDeLupa::dibujar(nullptr, Icono::lupamas));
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
        QCOMPARE(CursorDeLupa::acercar().hotSpot(), QPoint(10, 10));
        QCOMPARE(CursorDeLupa::plumaAgrega().hotSpot(), QPoint(3, 19));
        QVERIFY(!CursorDeLupa::pluma().pixmap().isNull());
    }
};

QTEST_MAIN(CursoresTest)
#include "tst_cursores.moc"
