// A widget that scrolls its own rows under a fixed header, as the steps list does: the
// recorder and the rules must tell a row that the scrolling cuts at the edge of what is
// shown (a person scrolls to it) from a text wider than the rows (a fault).

#include "SistemaDeDiseno/VistaDesplazada.h"
#include "Reglas.h"
#include "Registro.h"

#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace {

// A header of 30 points and rows of 30 below it, the third cut across its letters by the
// widget's bottom edge.
class Filas : public QWidget {
public:
    Filas(QStringList filas, bool anuncia) : filas_(std::move(filas)), anuncia_(anuncia) { resize(200, 100); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF vista(0, 30, width(), height() - 30);
        if (anuncia_)
            VistaDesplazada::anunciar(*this, vista, QRectF(0, 30, width(), 30.0 * filas_.size()));
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QRectF(10, 0, 100, 30), Qt::AlignVCenter, QStringLiteral("PASOS"));
        p.setClipRect(vista);
        for (qsizetype i = 0; i < filas_.size(); ++i)
            p.drawText(QPointF(10, 30 + 30.0 * double(i) + 14), filas_[i]);
    }

private:
    QStringList filas_;
    bool anuncia_;
};

} // namespace

class PruebaFilasDesplazadas : public QObject {
    Q_OBJECT

private slots:
    void cortadaPorLaVistaOMasAncha_data()
    {
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<bool>("anuncia");
        QTest::addColumn<QStringList>("tipos");
        QTest::newRow("la vista corta la tercera") << QStringList{"Raum", "Messung", "Analyse"} << true << QStringList{};
        QTest::newRow("una fila más ancha que la lista")
            << QStringList{"Raum", "Messung: fehlt noch, wo gemessen wird und wann"} << true
            << QStringList{"fuera de lado"};
        // Unannounced, the same rows read as a text outside its widget.
        QTest::newRow("sin decir que se desplaza") << QStringList{"Raum", "Messung", "Analyse"} << false
                                                   << QStringList{"fuera"};
    }
    void cortadaPorLaVistaOMasAncha()
    {
        QFETCH(QStringList, filas);
        QFETCH(bool, anuncia);
        QFETCH(QStringList, tipos);
        const QJsonObject linea = Revision::registroDe(new Filas(filas, anuncia), QSize(320, 140));
        QVERIFY(!linea.isEmpty());
        QStringList vistos;
        for (const Revision::Falla& falla : Revision::fallas(linea))
            vistos << falla.tipo;
        QCOMPARE(vistos, tipos);
    }
};

QTEST_MAIN(PruebaFilasDesplazadas)
#include "tst_filas_desplazadas.moc"
