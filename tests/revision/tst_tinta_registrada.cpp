// The layout check's recorder: the ink it writes down for a text is where the text's
// pixels are. Every rule of the check reads these rectangles, so one a few points off
// makes two runs of a line meet that do not touch on screen, or a text cross an edge it
// keeps clear of.

#include "Reglas.h"
#include "Registro.h"

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTextDocument>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <optional>

namespace {

constexpr double izquierda = 20.6;  // off the pixel grid, as runs after other runs are
constexpr double base = 24;

// Draws one run, black on white, as a painted widget draws it.
class LienzoDeUnaCorrida : public QWidget {
public:
    LienzoDeUnaCorrida(QString texto, QFont letra, QWidget* padre) : QWidget(padre), texto_(std::move(texto)), letra_(std::move(letra)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.setFont(letra_);
        p.drawText(QPointF(izquierda, base), texto_);
    }

private:
    QString texto_;
    QFont letra_;
};

// A text and the shapes around it, in the order a chart or a plan draws them: `antes`
// under the text, `despues` after it; `placa` an opaque plate under the text, drawn
// after `antes`.
struct EscenaDelTexto {
    QList<QPolygonF> curvasAntes;  // stroked
    QList<QRectF> barrasDespues;   // filled after the text
    std::optional<QRectF> placa;
};

class Dibujo2 : public QWidget {
public:
    Dibujo2(EscenaDelTexto escena, QWidget* padre) : QWidget(padre), e_(std::move(escena)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::darkBlue, 1.5));
        for (const QPolygonF& c : e_.curvasAntes)
            p.drawPolyline(c);
        if (e_.placa) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(*e_.placa, 4, 4);
        }
        p.setPen(Qt::black);
        p.setFont(Dibujo::fuente(10));
        p.drawText(QPointF(60, 44), QStringLiteral("+14 dB · 117 Hz"));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 77, 207));
        for (const QRectF& b : e_.barrasDespues)
            p.drawRect(b);
    }

private:
    EscenaDelTexto e_;
};

// A note with bold runs wrapped to a width, as the take's meters lay theirs out.
void componer(QTextDocument& d, const QString& html, int ancho)
{
    d.setDocumentMargin(0);
    d.setDefaultFont(Dibujo::fuente(10.5));
    d.setHtml(html);
    d.setTextWidth(ancho);
}

class Nota : public QWidget {
public:
    Nota(QString html, QWidget* padre) : QWidget(padre), html_(std::move(html)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QTextDocument d;
        componer(d, html_, width());
        p.translate(0, 4);
        d.drawContents(&p);
    }

private:
    QString html_;
};

QRectF rectDe(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

// The columns and lines of the picture that hold any ink.
QRectF tintaEn(const QImage& foto)
{
    int x0 = foto.width(), x1 = -1, y0 = foto.height(), y1 = -1;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            if (qGray(foto.pixel(x, y)) < 240) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < x0 ? QRectF() : QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

QFont espaciada()
{
    QFont letra = Dibujo::fuente(9, QFont::DemiBold);
    letra.setLetterSpacing(QFont::AbsoluteSpacing, 9 * 0.07);
    return letra;
}

} // namespace

class PruebaTintaRegistrada : public QObject {
    Q_OBJECT


private slots:

    // A run's recorded ink, joined when a fallback font splits it into several, against
    // the ink the picture shows: each edge within what a glyph's pixel rounding moves it.
    void laTintaEsLaQueSeVe_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QFont>("letra");
        QTest::newRow("negrita") << QStringLiteral("Einstellungen · Audio") << Dibujo::fuente(10.5, QFont::Bold);
        // What follows a bold run in a note starts with the space between them.
        QTest::newRow("tras la negrita") << QStringLiteral(" geändert.") << Dibujo::fuente(10.5);
        QTest::newRow("tras la negrita, grande") << QStringLiteral(" changed.") << Dibujo::fuente(13, QFont::Medium);
        QTest::newRow("tres espacios antes") << QStringLiteral("   drei Leerzeichen") << Dibujo::fuente(10.5);
        QTest::newRow("espacio al final") << QStringLiteral("-12. Das wird in ") << Dibujo::fuente(10.5);
        QTest::newRow("dos espacios al final") << QStringLiteral("cambia en  ") << Dibujo::fuente(13, QFont::Medium);
        QTest::newRow("espaciada") << QStringLiteral("HOY · MEDIDO") << espaciada();
        QTest::newRow("ideogramas en negrita") << QStringLiteral("設定 · オーディオ") << Dibujo::fuente(10.5, QFont::Bold);
        QTest::newRow("ideogramas entre espacios") << QStringLiteral(" は -15 ") << Dibujo::fuente(10.5);
        // A full-width stop inks a third of its advance.
        QTest::newRow("punto de ancho entero") << QStringLiteral("  できます。") << Dibujo::fuente(13, QFont::Medium);
        QTest::newRow("ruta con ideogramas") << QStringLiteral("~/プロジェクト/長い名前.qvn") << Dibujo::fuente(10);
    }
    void laTintaEsLaQueSeVe()
    {
        QFETCH(QString, texto);
        QFETCH(QFont, letra);
        QWidget ventana;
        auto* lienzo = new LienzoDeUnaCorrida(texto, letra, &ventana);
        ventana.resize(300, 40);
        lienzo->resize(ventana.size());
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));

        QRectF registrada;
        QString leido;
        const QJsonObject linea = Revision::registrar(ventana);
        for (const QJsonValue& v : linea.value(QStringLiteral("textos")).toArray()) {
            registrada |= rectDe(v.toObject().value(QStringLiteral("rect")));
            leido += v.toObject().value(QStringLiteral("texto")).toString();
        }
        QCOMPARE(leido, texto);
        const QRectF vista = tintaEn(ventana.grab().toImage().convertToFormat(QImage::Format_RGB32));
        QVERIFY(!vista.isEmpty());

        // A glyph is placed on whole pixels and its box rounded outwards: its edges move by
        // up to a pixel and a half, and the picture's faintest edge pixels count as ink.
        constexpr double tolerancia = 2.0;
        const QByteArray cifras = QString::asprintf("recorded %.1f–%.1f, drawn %.1f–%.1f", registrada.left(), registrada.right(),
                                                    vista.left(), vista.right()).toUtf8();
        QVERIFY2(std::abs(registrada.left() - vista.left()) <= tolerancia, cifras.constData());
        QVERIFY2(std::abs(registrada.right() - vista.right()) <= tolerancia, cifras.constData());
    }

    // A shape drawn over a text after it, and a text's plate laid over a curve drawn before
    // it: both hide something a person needs to read. A plate on its own line (a
    // dimension's), a curve clear of the plate and a bar beside the text hide nothing.
    void loQueSeDibujaEncima_data()
    {
        QTest::addColumn<QList<QPolygonF>>("curvas");
        QTest::addColumn<QList<QRectF>>("barras");
        QTest::addColumn<QRectF>("placa");
        QTest::addColumn<QStringList>("tipos");
        const QList<QPolygonF> ninguna;
        const QRectF sinPlaca;
        QTest::newRow("barra sobre el final") << ninguna << QList<QRectF>{{120, 20, 14, 60}} << sinPlaca
                                              << QStringList{"bajo un dibujo"};
        QTest::newRow("barra al lado") << ninguna << QList<QRectF>{{200, 20, 14, 60}} << sinPlaca << QStringList{};
        // The curve runs 200 points; the plate hides its second quarter.
        const QPolygonF curva{{0, 60}, {50, 50}, {100, 36}, {150, 30}, {200, 20}};
        QTest::newRow("placa sobre un cuarto de curva") << QList<QPolygonF>{curva} << QList<QRectF>{} << QRectF(56, 30, 100, 20)
                                                       << QStringList{"sobre un trazo que su placa tapa"};
        QTest::newRow("placa sobre su propia línea") << QList<QPolygonF>{{{0, 40}, {240, 40}}} << QList<QRectF>{}
                                                     << QRectF(56, 30, 100, 20) << QStringList{};
        QTest::newRow("curva lejos de la placa") << QList<QPolygonF>{{{0, 75}, {240, 78}}} << QList<QRectF>{}
                                                 << QRectF(56, 30, 100, 20) << QStringList{};
    }
    void loQueSeDibujaEncima()
    {
        QFETCH(QList<QPolygonF>, curvas);
        QFETCH(QList<QRectF>, barras);
        QFETCH(QRectF, placa);
        QFETCH(QStringList, tipos);
        QWidget ventana;
        auto* dibujo = new Dibujo2(EscenaDelTexto{curvas, barras, placa.isNull() ? std::nullopt : std::optional<QRectF>(placa)}, &ventana);
        ventana.resize(240, 90);
        dibujo->resize(ventana.size());
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QJsonObject linea = Revision::registrar(ventana);
        QStringList vistos;
        for (const Revision::Falla& f : Revision::fallas(linea))
            vistos << f.tipo;
        QCOMPARE(vistos, tipos);
    }

    // A widget drawn through a graphics effect (a card's shadow) reaches the window as a
    // picture: its texts are recorded all the same, at the opacity a fade gives them.
    void losTextosBajoUnEfecto_data()
    {
        QTest::addColumn<QString>("efecto");
        QTest::addColumn<bool>("anotado");
        QTest::newRow("sombra") << "sombra" << true;
        QTest::newRow("fundido a medias") << "medio" << true;
        QTest::newRow("fundido del todo") << "nada" << false;
    }
    void losTextosBajoUnEfecto()
    {
        QFETCH(QString, efecto);
        QFETCH(bool, anotado);
        QWidget ventana;
        ventana.resize(300, 60);
        auto* tarjeta = new QWidget(&ventana);
        tarjeta->setGeometry(10, 10, 280, 40);
        (new LienzoDeUnaCorrida(QStringLiteral("Quitar la abertura"), Dibujo::fuente(10), tarjeta))->resize(tarjeta->size());
        if (efecto == QLatin1String("sombra")) {
            tarjeta->setGraphicsEffect(new QGraphicsDropShadowEffect);
        } else {
            auto* fundido = new QGraphicsOpacityEffect;
            fundido->setOpacity(efecto == QLatin1String("medio") ? 0.5 : 0.0);
            tarjeta->setGraphicsEffect(fundido);
        }
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QJsonObject linea = Revision::registrar(ventana);
        const QJsonArray textos = linea.value(QStringLiteral("textos")).toArray();
        QCOMPARE(textos.size(), anotado ? 1 : 0);
        if (efecto == QLatin1String("medio"))
            QCOMPARE(QColor::fromString(textos.at(0).toObject().value(QStringLiteral("color")).toString()).alpha(), 128);
        // The effect is back in place for the picture.
        QVERIFY(tarjeta->graphicsEffect()->isEnabled());
    }

    // The runs of a line a layout sets one after another (a bold run and the words after
    // it, a change of script) never meet on screen, so the check finds nothing in them.
    void lasPiezasDeUnRenglonNoSeTocan_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<int>("ancho");
        const QString aleman = QStringLiteral("Der Sweep läuft mit -15 dBFS, die Sicherheitsgrenze liegt bei -12. Das wird in "
                                              "<b>Einstellungen · Audio</b> geändert.");
        const QString ingles = QStringLiteral("The sweep goes out at -15 dBFS, with the safety limit at -12. It is changed in "
                                              "<b>Settings · Audio</b>.");
        const QString japones = QStringLiteral("スイープは -15 dBFS で出力され、安全上限は -12 です。<b>設定 · オーディオ</b> で変更できます。");
        for (const int ancho : {350, 420, 700}) {
            QTest::addRow("alemán en %d", ancho) << aleman << ancho;
            QTest::addRow("inglés en %d", ancho) << ingles << ancho;
            QTest::addRow("japonés en %d", ancho) << japones << ancho;
        }
        // Han, hiragana and katakana are set as runs of their own, side by side.
        QTest::newRow("escrituras japonesas en negrita") << QStringLiteral("<b>騒音に対する余裕（バンドごと）</b>") << 350;
        QTest::newRow("escrituras japonesas") << QStringLiteral("線は規格の最小値 · T20 には 35 dB") << 350;
    }
    void lasPiezasDeUnRenglonNoSeTocan()
    {
        QFETCH(QString, nota);
        QFETCH(int, ancho);
        QWidget ventana;
        auto* lienzo = new Nota(nota, &ventana);
        QTextDocument medida;
        componer(medida, nota, ancho);
        ventana.resize(ancho, int(std::ceil(medida.size().height())) + 12);
        lienzo->resize(ventana.size());
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QJsonObject linea = Revision::registrar(ventana);
        QVERIFY(linea.value(QStringLiteral("textos")).toArray().size() > 1);
        QStringList quejas;
        for (const Revision::Falla& f : Revision::fallas(linea))
            quejas << f.linea();
        QVERIFY2(quejas.isEmpty(), qPrintable(quejas.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(PruebaTintaRegistrada)
#include "tst_tinta_registrada.moc"
