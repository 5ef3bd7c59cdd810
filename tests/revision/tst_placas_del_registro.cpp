// The layout check's recorder and the plates texts are drawn on: a text on its own opaque
// plate is readable whatever lies under it, so what the recorder must see is the symbol the
// plate hides. A widget paints one scene per row; the recorder's line says what the text
// lies on.

#include "Registro.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

using Escena = std::function<void(QPainter&)>;

class Lienzo : public QWidget {
public:
    explicit Lienzo(Escena escena) : escena_(std::move(escena)) { resize(400, 200); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        escena_(p);
    }

private:
    Escena escena_;
};

// A loudspeaker-like mark: a small filled box with an outline.
void simbolo(QPainter& p, QPointF centro)
{
    QPainterPath caja;
    caja.addRoundedRect(QRectF(centro.x() - 10, centro.y() - 8, 20, 16), 3, 3);
    p.fillPath(caja, QColor(0xC4C9D1));
    p.strokePath(caja, QPen(QColor(0x9CA2AC), 1));
}

// A hint's balloon: an opaque rounded plate with one line of text centred on it.
void globo(QPainter& p, const QRectF& placa)
{
    QPainterPath forma;
    forma.addRoundedRect(placa, 7, 7);
    p.fillPath(forma, Qt::white);
    p.strokePath(forma, QPen(QColor(0xD2D6DC), 1));
    p.setPen(Qt::black);
    p.drawText(placa, Qt::AlignCenter, QStringLiteral("Jala una esquina"));
}

} // namespace

Q_DECLARE_METATYPE(Escena)

class PruebaPlacas : public QObject {
    Q_OBJECT

private slots:
    void loQueLaPlacaTapa_data()
    {
        QTest::addColumn<Escena>("escena");
        QTest::addColumn<QString>("sobre");  // empty: nothing
        QTest::newRow("a balloon over a symbol") << Escena([](QPainter& p) {
            simbolo(p, {120, 60});
            globo(p, QRectF(60, 48, 150, 25));
        }) << QStringLiteral("símbolo que su placa tapa");
        QTest::newRow("a balloon beside the symbol") << Escena([](QPainter& p) {
            simbolo(p, {120, 140});
            globo(p, QRectF(60, 48, 150, 25));
        }) << QString();
        QTest::newRow("a balloon that clips a corner") << Escena([](QPainter& p) {
            simbolo(p, {50, 75});
            globo(p, QRectF(58, 48, 150, 25));
        }) << QString();
        QTest::newRow("a symbol drawn over the balloon's end") << Escena([](QPainter& p) {
            globo(p, QRectF(60, 48, 150, 25));
            simbolo(p, {205, 60});
        }) << QString();
        QTest::newRow("a pill over a dashed line") << Escena([](QPainter& p) {
            QPainterPath linea;
            linea.moveTo(20, 60);
            linea.lineTo(380, 60);
            QPen guiones(Qt::black, 1.4);
            guiones.setDashPattern({4, 3});
            p.strokePath(linea, guiones);
            globo(p, QRectF(60, 48, 150, 25));
        }) << QString();
        QTest::newRow("a balloon over a chart's data points") << Escena([](QPainter& p) {
            p.setPen(QPen(Qt::blue, 1.4));
            p.setBrush(Qt::blue);
            for (double x : {90.0, 120.0, 150.0})
                p.drawEllipse(QPointF(x, 60), 3, 3);
            globo(p, QRectF(60, 48, 150, 25));
        }) << QString();
        QTest::newRow("a balloon over a corner handle") << Escena([](QPainter& p) {
            QPainterPath tirador;
            tirador.addRoundedRect(QRectF(196, 56, 8, 8), 1.5, 1.5);
            p.fillPath(tirador, Qt::white);
            p.strokePath(tirador, QPen(QColor(0x6B7079), 1.4));
            globo(p, QRectF(60, 48, 150, 25));
        }) << QStringLiteral("símbolo que su placa tapa");
        QTest::newRow("a wide panel over a symbol, the text far from it") << Escena([](QPainter& p) {
            simbolo(p, {40, 160});
            p.fillRect(QRectF(10, 20, 380, 170), QColor(0xF4F5F7));
            QPainterPath panel;
            panel.addRoundedRect(QRectF(10, 20, 380, 170), 8, 8);
            p.fillPath(panel, QColor(0xF4F5F7));
            p.setPen(Qt::black);
            p.drawText(QRectF(200, 40, 150, 20), Qt::AlignCenter, QStringLiteral("Jala una esquina"));
        }) << QString();
    }
    void loQueLaPlacaTapa()
    {
        QFETCH(Escena, escena);
        QFETCH(QString, sobre);
        // The recorder tells widgets apart inside a window, as the plan inside the study window.
        const QJsonArray textos = Revision::registroDe(new Lienzo(escena), QSize(420, 220)).value(QStringLiteral("textos")).toArray();
        QCOMPARE(textos.size(), 1);
        const QJsonObject texto = textos.first().toObject();
        QCOMPARE(texto.value(QStringLiteral("texto")).toString(), QStringLiteral("Jala una esquina"));
        QCOMPARE(texto.value(QStringLiteral("sobre")).toString(), sobre);
    }
};

QTEST_MAIN(PruebaPlacas)
#include "tst_placas_del_registro.moc"
