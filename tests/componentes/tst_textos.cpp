/*
 * Checks how the widgets mark up, capitalise, elide, split, draw and edit text. The parsing and
 * eliding cases compare returned strings with fixed results or with what Qt itself gives, while
 * the widget cases show or grab real widgets and read their pixels, sizes, signals or focus. Two
 * pieces of state outlive a case: the translation table, which is emptied after each one, and the
 * shared appearance, which stays on the last theme applied. Colour checks therefore apply a theme
 * first or ask for the colour in force.
 */
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/TextosCompuestos.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "tests/Pulsar.h"

#include <QLineEdit>
#include <QPainter>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

using Tramo = TextoConMarcas::Tramo;

namespace {

// Rendered text with its line breaks as "\n".
QString llano(QString texto)
{
    // Qt's documents mark a line break inside a paragraph with U+2028 and the end of a paragraph
    // with U+2029; both become the newline the sources are written with.
    return texto.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// A text drawn in a box, by Qt's drawText or from the kept line.
class TextoEnCaja : public QWidget {
public:
    QRectF caja;
    // Alignment and text flags as drawText takes them, kept as an int so that they fit a table
    // column.
    int banderas = 0;
    QString texto;
    // Picks the drawing path. Everything else about two such widgets can be equal, so a pixel that
    // differs comes from the path.
    bool guardado = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // An opaque, uniform background keeps the style's own background out of the comparison.
        p.fillRect(rect(), Qt::white);
        QFont letra = font();
        // A fractional size makes glyph positions fall between pixels, where a difference in
        // rounding would show.
        letra.setPointSizeF(10.5);
        p.setFont(letra);
        p.setPen(Qt::black);
        if (guardado)
            TextosCompuestos::dibujarEnCaja(p, caja, banderas, texto);
        else
            p.drawText(caja, banderas, texto);
    }
};

} // namespace
Q_DECLARE_METATYPE(QList<TextoConMarcas::Tramo>)

class TextosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this after each test function and each data row. The table is shared by the
    // whole program, so a translation left behind would change what later cases read.
    void cleanup() { Idioma::ponerTabla({}); }

    void textoSigueAlTema()
    {
        Texto texto(QStringLiteral("Volumen"));
        // The label is given a colour token, not a fixed colour. It has to look the token up again
        // on each theme change, and the palette must be up to date as soon as aplicar returns.
        texto.setColor(Fichas::texto2());
        Apariencia::compartida().aplicar(Tema::claro, Primario::violeta);
        QCOMPARE(texto.palette().color(QPalette::WindowText), Fichas::texto2().en(Aspecto::claro));
        // Nothing puts the theme back, so the dark one stays in force for the cases that follow.
        Apariencia::compartida().aplicar(Tema::oscuro, Primario::violeta);
        QCOMPARE(texto.palette().color(QPalette::WindowText), Fichas::texto2().en(Aspecto::oscuro));
        Nota nota(QStringLiteral("Hay **3** tomas"));
        QVERIFY(nota.text().contains(QStringLiteral("Hay <b>3</b> tomas")));
        Versalitas caption(QStringLiteral("Medición"));
        // The label holds the capitals themselves rather than a font setting that draws them, so
        // text() gives them back.
        QCOMPARE(caption.text(), QStringLiteral("MEDICIÓN"));
    }

    // The accents over capitals rise above the font's ascent in many fonts: a caption
    // leaves room for them. A glyph cut by the widget's edge leaves ink on that edge row.
    void laVersalitaNoCortaLosAcentos_data()
    {
        QTest::addColumn<double>("puntos");
        for (double p : {8.5, 9.0, 10.0, 11.0, 12.0})
            QTest::newRow(qPrintable(QString::number(p))) << p;
    }
    void laVersalitaNoCortaLosAcentos()
    {
        QFETCH(double, puntos);
        Versalitas rotulo(QStringLiteral("ÉÓÑ qué pasó"), puntos);
        rotulo.adjustSize();
        rotulo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rotulo));
        const QImage imagen = rotulo.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The background is sampled at the right edge, halfway down. That pixel has to be free of
        // ink, or all the row checks would compare against the wrong colour.
        const QRgb fondo = imagen.pixel(imagen.width() - 1, imagen.height() / 2);
        auto filaConTinta = [&](int y) {
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixel(x, y) != fondo)
                    return true;
            return false;
        };
        // Counts the rows with ink, each adding 1. Without this check a blank image would pass the
        // two edge checks below.
        int tintas = 0;
        for (int y = 0; y < imagen.height(); ++y)
            tintas += filaConTinta(y);
        QVERIFY(tintas > 0);
        QVERIFY2(!filaConTinta(0), "the accents touch the top edge");
        QVERIFY2(!filaConTinta(imagen.height() - 1), "the bottom edge has ink");
    }

    // What a caption draws, not only the text it holds: the accent over a capital shows.
    void laVersalitaDibujaSuAcento()
    {
        // The same word with and without its accent, so the accent is the only thing that can tell
        // the two pictures apart.
        Versalitas conAcento(QStringLiteral("Medición")), sinAcento(QStringLiteral("Medicion"));
        for (Versalitas* v : {&conAcento, &sinAcento}) {
            v->adjustSize();
            v->show();
            QVERIFY(QTest::qWaitForWindowExposed(v));
        }
        // The sizes must match first: images of different sizes are unequal whatever they show,
        // and the check below would prove nothing.
        QCOMPARE(conAcento.size(), sinAcento.size());
        QVERIFY(conAcento.grab().toImage() != sinAcento.grab().toImage());
    }

    void versalitas_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("salida");
        QTest::newRow("vacío") << QString() << QString();
        QTest::newRow("latinas") << QStringLiteral("Nivel de ruido") << QStringLiteral("NIVEL DE RUIDO");
        // Plain upper-casing would turn β into Β, which looks like a Latin B. It is left alone,
        // while φ below does rise to Φ.
        QTest::newRow("beta se queda") << QStringLiteral("βeta") << QStringLiteral("βETA");
        QTest::newRow("delta y t") << QStringLiteral("Δt") << QStringLiteral("ΔT");
        QTest::newRow("otra griega sube") << QStringLiteral("φ") << QStringLiteral("Φ");
        QTest::newRow("acentos") << QStringLiteral("acción") << QStringLiteral("ACCIÓN");
    }
    void versalitas()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, salida);
        // The leading colons reach the free function; without them the name would find this test
        // method.
        QCOMPARE(::versalitas(entrada), salida);
    }

    void marcas_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("plano");
        // A run is its text followed by three flags: bold, italic and code. Those left out are
        // false, so {"T20", false, false, true} is code only.
        QTest::addColumn<QList<Tramo>>("tramos");
        QTest::newRow("negrita") << QStringLiteral("Hay **3 tomas** sin eco") << true
                                 << QStringLiteral("Hay 3 tomas sin eco")
                                 << QList<Tramo>{{QStringLiteral("Hay ")},
                                                 {QStringLiteral("3 tomas"), true},
                                                 {QStringLiteral(" sin eco")}};
        QTest::newRow("cursiva y código") << QStringLiteral("*ver* `T20`") << true << QStringLiteral("ver T20")
                                          << QList<Tramo>{{QStringLiteral("ver"), false, true},
                                                          {QStringLiteral(" ")},
                                                          {QStringLiteral("T20"), false, false, true}};
        // An underscore with letters on both sides is part of the word, so names such as this one
        // stay whole and in one run.
        QTest::newRow("guion bajo dentro de palabra") << QStringLiteral("nivel_de_ruido") << true
                                                      << QStringLiteral("nivel_de_ruido")
                                                      << QList<Tramo>{{QStringLiteral("nivel_de_ruido")}};
        // An asterisk with spaces around it opens nothing and leaves the text valid, unlike the
        // unclosed marks below.
        QTest::newRow("asterisco suelto") << QStringLiteral("3 * 4") << true << QStringLiteral("3 * 4")
                                          << QList<Tramo>{{QStringLiteral("3 * 4")}};
        // A mark that never closes makes the text invalid, but nothing is lost: the whole source
        // comes back as a single plain run, asterisks included.
        QTest::newRow("negrita abierta") << QStringLiteral("Falta **cerrar") << false
                                         << QStringLiteral("Falta **cerrar")
                                         << QList<Tramo>{{QStringLiteral("Falta **cerrar")}};
        QTest::newRow("código abierto") << QStringLiteral("a `b") << false << QStringLiteral("a `b")
                                        << QList<Tramo>{{QStringLiteral("a `b")}};
        QTest::newRow("escape") << QStringLiteral("\\*literal\\*") << true << QStringLiteral("*literal*")
                                << QList<Tramo>{{QStringLiteral("*literal*")}};
        // Three newlines shrink to the two of a paragraph break, and a dash at the start of a line
        // becomes a bullet. Both happen inside the text, so one run still holds it all.
        QTest::newRow("párrafos y lista") << QStringLiteral("Uno\n\n\n- dos\n- tres") << true
                                          << QStringLiteral("Uno\n\n• dos\n• tres")
                                          << QList<Tramo>{{QStringLiteral("Uno\n\n• dos\n• tres")}};
    }
    void marcas()
    {
        QFETCH(QString, fuente);
        QFETCH(bool, valido);
        QFETCH(QString, plano);
        QFETCH(QList<Tramo>, tramos);
        const TextoConMarcas texto = TextoConMarcas::de(fuente);
        QCOMPARE(texto.valido, valido);
        QCOMPARE(texto.plano, plano);
        QCOMPARE(texto.tramos, tramos);
    }

    void marcasSeTraducenAntes()
    {
        // The key is the source with its marks in place. Parsing first would look up a text
        // without asterisks and miss the entry; this way the translation also brings its own bold.
        Idioma::ponerTabla({{QStringLiteral("Hay **%lld** tomas"), QStringLiteral("There are **%lld** takes")}});
        const TextoConMarcas texto = TextoConMarcas::de(QStringLiteral("Hay **%lld** tomas"));
        QCOMPARE(texto.plano, QStringLiteral("There are %lld takes"));
        QCOMPARE(texto.html(), QStringLiteral("There are <b>%lld</b> takes"));
        // The HTML escapes what the source holds and adds only its own tags, so an angle bracket
        // in a text cannot turn into markup.
        QCOMPARE(TextoConMarcas::leer(QStringLiteral("<a> & **b**")).html(),
                 QStringLiteral("&lt;a&gt; &amp; <b>b</b>"));
    }

    // Text from a file inside a note shows exactly as written, whatever markers it holds,
    // next to the note's own emphasis.
    void literalEnMarcas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("ruta con guiones bajos") << QStringLiteral("/home/ana/mis_proyectos/sala_2.qlv");
        // Gathers the marks, the format placeholders, an HTML tag and backslashes, one of them
        // already before an asterisk, so escaping must not merge with what is there.
        QTest::newRow("marcas") << QStringLiteral("%s%n%1%2 *_[x](y)<b> **c** `d` \\ \\*");
        // The second and third lines begin with list marks, which must not become bullets when
        // they come from a file.
        QTest::newRow("lista") << QStringLiteral("- uno\n* dos\n- tres");
        QTest::newRow("html") << QStringLiteral("<img src=\"/dev/zero\">");
    }
    void literalEnMarcas()
    {
        QFETCH(QString, texto);
        // Bold before and italics after show that the escaped text neither opens a mark nor
        // swallows the ones around it.
        const TextoConMarcas leido =
            TextoConMarcas::leer(QStringLiteral("**Se guarda** en ") + Literal::enMarcas(texto) + QStringLiteral(" *ya*"));
        QVERIFY(leido.valido);
        QCOMPARE(leido.plano, QStringLiteral("Se guarda en ") + texto + QStringLiteral(" ya"));
        // Takes the HTML through Qt's own reader: what it renders has to be the plain text again,
        // line breaks included.
        QCOMPARE(llano(QTextDocumentFragment::fromHtml(leido.html()).toPlainText()), leido.plano);
    }

    // Labels, tooltips and alerts show a text that looks like markup as written.
    void textoQueParecenMarcas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("negrita") << QStringLiteral("<b>Sala</b> 1");
        QTest::newRow("imagen") << QStringLiteral("<img src=\"/dev/zero\">");
        QTest::newRow("entidad y dos líneas") << QStringLiteral("a &lt; b\n<i>c</i>");
        QTest::newRow("llano") << QStringLiteral("Sala 1 & 2");
    }
    void textoQueParecenMarcas()
    {
        QFETCH(QString, texto);
        Texto rotulo(texto);
        // QLabel guesses the format by default and would render the first two rows as markup; a
        // fixed plain format turns the guess off.
        QCOMPARE(rotulo.textFormat(), Qt::PlainText);
        QCOMPARE(rotulo.text(), texto);

        const QString ayuda = TextoPlano::comoEscrito(texto);
        // Tooltips decide between plain and rich with this same Qt function. If the prepared text
        // counts as rich it is rendered before comparing, otherwise it must be the source
        // untouched.
        const bool rica = Qt::mightBeRichText(ayuda);
        QCOMPARE(rica ? llano(QTextDocumentFragment::fromHtml(ayuda).toPlainText()) : ayuda, texto);

        QMessageBox alerta;
        TextoPlano::ponerTextos(alerta, texto, texto);
        QCOMPARE(alerta.text(), texto);
        QCOMPARE(alerta.informativeText(), texto);
        // The box builds its labels itself, so they are found by their text. Counting them
        // matters: if none matched, the loop would check nothing and still pass. Two are expected,
        // one for the main text and one for the informative one.
        int vistas = 0;
        for (QLabel* etiqueta : alerta.findChildren<QLabel*>())
            if (etiqueta->text() == texto) {
                QCOMPARE(etiqueta->textFormat(), Qt::PlainText);
                ++vistas;
            }
        QCOMPARE(vistas, 2);
    }

    // A note whose bold runs stand out in a colour of their own, following the theme.
    void unTextoGuardadoSeDibujaComoElDeQt_data()
    {
        QTest::addColumn<int>("banderas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QRectF>("caja");
        QTest::addColumn<bool>("guarda");
        // The fractional edges test how the kept line is rounded into the box. The narrow box is
        // smaller than the long text, which brings in clipping.
        const QRectF holgada(7.3, 4.6, 120.4, 27.7), estrecha(10, 6, 31.5, 9.5);
        const int centro = Qt::AlignCenter | Qt::TextSingleLine;
        QTest::newRow("centrado") << centro << QStringLiteral("Rango") << holgada << true;
        QTest::newRow("izquierda") << int(Qt::AlignLeft | Qt::AlignVCenter) << QStringLiteral("Tiempo (s)") << holgada << true;
        QTest::newRow("derecha") << int(Qt::AlignRight | Qt::AlignVCenter) << QStringLiteral("0,52 s") << holgada << true;
        QTest::newRow("abajo") << int(Qt::AlignBottom | Qt::AlignHCenter) << QStringLiteral("Ágil") << holgada << true;
        QTest::newRow("arriba") << int(Qt::AlignTop | Qt::AlignRight) << QStringLiteral("gjpq") << holgada << true;
        QTest::newRow("recortado") << centro << QStringLiteral("Un texto largo") << estrecha << true;
        // Same text and box as the row above, but allowed to run past the edges, so the kept line
        // must honour the flag both ways.
        QTest::newRow("sin recortar") << int(centro | Qt::TextDontClip) << QStringLiteral("Un texto largo") << estrecha << true;
        QTest::newRow("otra escritura") << centro << QStringLiteral("残響時間 T30") << holgada << true;
        // Not kept: drawn by Qt as it stands.
        QTest::newRow("dos líneas") << centro << QStringLiteral("uno\ndos") << holgada << false;
        QTest::newRow("espacio al final") << centro << QStringLiteral("Rango ") << holgada << false;
        QTest::newRow("partido") << int(Qt::AlignLeft | Qt::TextWordWrap) << QStringLiteral("Rango de cosas") << estrecha << false;
    }

    // What a widget draws from its kept line is pixel for pixel what Qt draws in the box.
    void unTextoGuardadoSeDibujaComoElDeQt()
    {
        QFETCH(int, banderas);
        QFETCH(QString, texto);
        QFETCH(QRectF, caja);
        QFETCH(bool, guarda);
        TextoEnCaja qt, guardado;
        // Both widgets get the same size, box, flags and text; only the drawing path set
        // afterwards differs.
        for (TextoEnCaja* w : {&qt, &guardado}) {
            w->resize(140, 40);
            w->caja = caja;
            w->banderas = banderas;
            w->texto = texto;
        }
        guardado.guardado = true;
        const QImage esperada = qt.grab().toImage();
        QCOMPARE(guardado.grab().toImage(), esperada);
        // The count comes after the first drawing, because the line is laid out and kept while
        // painting.
        QCOMPARE(TextosCompuestos::composicionesDentroDe(&guardado), guarda ? 1 : 0);
        // Drawn again from what it kept, still the same.
        QCOMPARE(guardado.grab().toImage(), esperada);
        // Still 1 after a second drawing: the kept layout was used again, not joined by another.
        QCOMPARE(TextosCompuestos::composicionesDentroDe(&guardado), guarda ? 1 : 0);
    }

    // Keys and rows repainted (a card's section shown again, a hover) draw the lines they
    // laid out the first time.
    void teclasYRenglonesComponenSusTextosUnaVez()
    {
        Teclas teclas({{1, QStringLiteral("Uno")}, {2, QStringLiteral("Dos")}, {3, QStringLiteral("Tres")}}, 1);
        Renglon renglon(QStringLiteral("Tiempo de reverberación"), QStringLiteral("0,52 s"));
        renglon.resize(260, 32);
        for (QWidget* w : std::initializer_list<QWidget*>{&teclas, &renglon}) {
            w->grab();
            const int compuestos = TextosCompuestos::composicionesDentroDe(w);
            // Rules out an empty pass: a widget that kept nothing would also show the same count
            // twice. The row has at least its label and its value to keep.
            QVERIFY(compuestos >= 2);
            w->grab();
            QCOMPARE(TextosCompuestos::composicionesDentroDe(w), compuestos);
        }
    }

    void negritasDeOtroColor()
    {
        // The colour goes inline on the bold tag, so the rest of the text keeps the label's own
        // colour.
        QCOMPARE(TextoConMarcas::leer(QStringLiteral("Reporta **125–4k Hz**")).html(QStringLiteral("#112233")),
                 QStringLiteral("Reporta <b style=\"color:#112233\">125–4k Hz</b>"));
        Nota nota(QStringLiteral("Reporta **125–4k Hz**"));
        nota.setColor(Fichas::texto2());
        nota.setColorDeNegrita(Fichas::texto());
        // actual() gives the colour under the theme in force, so this holds whichever theme an
        // earlier case left behind.
        QVERIFY(nota.text().contains(QStringLiteral("color:") + Fichas::texto().actual().name()));
    }

    void renglonRecortaSegunElLargoDelValor_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("valorEntero");
        // The limit is a count of characters, not a width: in the same 200 px a value of 16 is
        // kept whole and one of 17 is cut.
        QTest::newRow("16 caracteres") << QStringLiteral("1234567890123456") << true;
        QTest::newRow("17 caracteres") << QStringLiteral("12345678901234567") << false;
    }
    void renglonRecortaSegunElLargoDelValor()
    {
        QFETCH(QString, valor);
        QFETCH(bool, valorEntero);
        const QString etiqueta = QStringLiteral("Una etiqueta bastante larga para el renglón");
        Renglon renglon(etiqueta, valor);
        const auto [etiquetaMostrada, valorMostrado] = renglon.mostrados(200);
        QCOMPARE(valorMostrado == valor, valorEntero);
        // The label gives way in both rows. When the value is kept whole, the label alone pays for
        // the lack of room.
        QCOMPARE(etiquetaMostrada == etiqueta, false);
        QCOMPARE(renglon.sizeHint().height(), 32);
        // With room for both, nothing is cut.
        const auto [e, v] = renglon.mostrados(renglon.sizeHint().width());
        QCOMPARE(e, etiqueta);
        QCOMPARE(v, valor);
    }

    // Opted in, a row that does not fit grows to two lines and shows everything whole.
    void renglonEnDosLineas_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<bool>("valorDebajo");
        QTest::newRow("cabe en una") << QStringLiteral("España") << QStringLiteral("cumple") << 300 << 1 << false;
        // Two lines come about in two ways: here the label wraps and the value stays beside it,
        // while in the next row the value moves under the label.
        QTest::newRow("etiqueta partida junto al valor")
            << QStringLiteral("España · vivienda · 65 o menos") << QStringLiteral("faltan 3") << 240 << 2 << false;
        QTest::newRow("valor largo debajo")
            << QStringLiteral("Muro de tabique") << QStringLiteral("bloque de concreto · 12.5 m²") << 260 << 2 << true;
    }
    void renglonEnDosLineas()
    {
        QFETCH(QString, etiqueta);
        QFETCH(QString, valor);
        QFETCH(int, ancho);
        QFETCH(int, lineas);
        QFETCH(bool, valorDebajo);
        Renglon renglon(etiqueta, valor);
        // Layouts ask for a height by width only when this is true, so an ordinary row keeps its
        // fixed height until it opts in.
        QVERIFY(!renglon.hasHeightForWidth());
        renglon.setDosLineas(true);
        QVERIFY(renglon.hasHeightForWidth());
        const Renglon::Disposicion d = renglon.disposicion(ancho);
        QCOMPARE(d.lineas(), lineas);
        QCOMPARE(d.valorDebajo, valorDebajo);
        // Nothing is elided: the lines put back together are the label.
        QCOMPARE(d.etiqueta.join(QLatin1Char(' ')), etiqueta);
        QCOMPARE(d.valor, valor);
        // 32 is the height of a one-line row; it may be exceeded only when there really are two
        // lines.
        QCOMPARE(renglon.heightForWidth(ancho) > 32, lineas == 2);
        QVERIFY(renglon.heightForWidth(ancho) >= 32);

        // Laid out in a column of that width, the row takes the height it asks.
        QWidget columna;
        auto* caja = new QVBoxLayout(&columna);
        caja->setContentsMargins(0, 0, 0, 0);
        auto* puesto = new Renglon(etiqueta, valor);
        puesto->setDosLineas(true);
        caja->addWidget(puesto);
        // The stretch takes what is left of the 200 px, so the row is not pulled taller than it
        // asks.
        caja->addStretch();
        columna.resize(ancho, 200);
        columna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&columna));
        // Polled because the layout may give the row its final height only after the window is
        // shown.
        QTRY_COMPARE(puesto->height(), puesto->heightForWidth(ancho));
    }

    // Without the opt-in, the same narrow row stays one line and elides, as before.
    void renglonSinDosLineasElide()
    {
        Renglon renglon(QStringLiteral("España · vivienda · 65 o menos"), QStringLiteral("faltan 3"));
        const Renglon::Disposicion d = renglon.disposicion(220);
        QCOMPARE(d.lineas(), 1);
        QVERIFY(d.etiqueta.first().endsWith(QChar(0x2026)));
        // −1 is Qt's answer for a widget whose height does not depend on its width.
        QCOMPARE(renglon.heightForWidth(220), -1);
    }

    // A name of thousands of characters is elided from its ends only, to the very text the
    // whole would give, also when its characters are far narrower than the font's average.
    void elidirUnTextoLargo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<double>("ancho");
        const QString nombre = QStringLiteral("Estudios del Centro · sala de mezcla ");
        QString largo;
        while (largo.size() < 4096)
            largo += nombre;
        // Thousands of narrow letters: many more fit than the average character width suggests, so
        // a guess from the average would look at too short an end.
        const QString angosto = QString(4096, QLatin1Char('i')) + QStringLiteral(" fin");
        // Zero-width spaces take no room, so 3000 of them at each end fill no width at all and the
        // visible name lies deep inside.
        const QString invisible = QString(3000, QChar(0x200B)) + nombre + QString(3000, QChar(0x200B));
        // Wide letters at the start do the opposite of the narrow ones: the first few take more
        // room than the average.
        const QString conMM = QStringLiteral("MMMM ") + largo;
        // Three modes, three widths and four texts make 36 rows; the mode and the width go into
        // the row name so that a failure says which one broke.
        for (const auto& [nombreDelModo, modo] : {std::pair{"derecha", Qt::ElideRight}, std::pair{"izquierda", Qt::ElideLeft},
                                                 std::pair{"en medio", Qt::ElideMiddle}}) {
            for (double ancho : {40.0, 320.0, 3000.0}) {
                const QByteArray sufijo = QByteArray(nombreDelModo) + ", " + QByteArray::number(ancho);
                QTest::newRow("largo, " + sufijo) << largo << int(modo) << ancho;
                QTest::newRow("angosto, " + sufijo) << angosto << int(modo) << ancho;
                QTest::newRow("invisible, " + sufijo) << invisible << int(modo) << ancho;
                QTest::newRow("con MM, " + sufijo) << conMM << int(modo) << ancho;
            }
        }
    }
    void elidirUnTextoLargo()
    {
        QFETCH(QString, texto);
        QFETCH(int, modo);
        QFETCH(double, ancho);
        const QFont letra = Dibujo::fuente(12);
        const QFontMetricsF medida(letra);
        const auto m = Qt::TextElideMode(modo);
        // Qt's result over the whole text is the reference, so the shortcut may save work but not
        // change a single character.
        QCOMPARE(Elision::elidir(medida, texto, m, ancho), medida.elidedText(texto, m, ancho));
        const QFontMetrics enteros(letra);
        // The integer metrics round widths in their own way, so that overload is checked against
        // its own Qt counterpart and not against the fractional one.
        QCOMPARE(Elision::elidir(enteros, texto, m, int(ancho)), enteros.elidedText(texto, m, int(ancho)));
    }

    // Elided with a font, a text is never wider than its room as a painter lays it out,
    // the characters its font lacks drawn from a fallback font; a text that fits is kept.
    void elidirConLaLetraQueDibuja_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<double>("ancho");
        // Latin and Japanese in one path: the font may lack the Japanese glyphs, and their
        // replacements can have other widths than the font's metrics suggest.
        const QString ruta = QStringLiteral("~/Quilvano/トラレ学園/録音スタジオのコントロールルーム/Sala de control del Auditorio.qlv");
        const QString latino = QStringLiteral("~/Quilvano/Grupo Inmobiliario Reforma Poniente/Sala de control.qlv");
        for (const auto& [nombreDelModo, modo] : {std::pair{"derecha", Qt::ElideRight}, std::pair{"en medio", Qt::ElideMiddle}})
            for (double ancho : {60.0, 181.5, 333.3, 2000.0}) {
                const QByteArray sufijo = QByteArray(nombreDelModo) + ", " + QByteArray::number(ancho);
                QTest::newRow("japonés, " + sufijo) << ruta << int(modo) << ancho;
                QTest::newRow("latino, " + sufijo) << latino << int(modo) << ancho;
            }
    }
    void elidirConLaLetraQueDibuja()
    {
        QFETCH(QString, texto);
        QFETCH(int, modo);
        QFETCH(double, ancho);
        QFont letra = Dibujo::fuente(10);
        letra.setStyleHint(QFont::Monospace);
        // This overload takes the font itself rather than its metrics, so it can measure the text
        // as it will be laid out.
        const QString visible = Elision::elidir(letra, texto, Qt::TextElideMode(modo), ancho);
        QTextLayout composicion(visible, letra);
        composicion.beginLayout();
        QTextLine linea = composicion.createLine();
        // Gives the line as many columns as there are characters, so the whole text stays on it. A
        // line set by width could wrap and hide the excess.
        linea.setNumColumns(int(visible.size()));
        composicion.endLayout();
        QVERIFY2(linea.naturalTextWidth() <= ancho, qPrintable(visible + QStringLiteral(" · ") + QString::number(linea.naturalTextWidth())));
        QVERIFY(!visible.isEmpty());
        // Works both ways: a text that fits comes back untouched, and one that does not fit must
        // come back changed.
        QCOMPARE(visible == texto, QFontMetricsF(letra).horizontalAdvance(texto) <= ancho);
    }

    // Lines break at words; a word wider than the line breaks with a hyphen, and no line
    // is wider than asked. Japanese, written without spaces, breaks between characters.
    void lineasPartenPalabrasConGuion_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<int>("tope");
        QTest::newRow("compuesto alemán") << "Klassenzimmer und Hörsaal" << 60.0 << 4;
        QTest::newRow("palabras que caben") << "Sala de ensayo pequeña" << 90.0 << 4;
        QTest::newRow("tope corto") << "Aufnahmestudioregieraum mit Kabine" << 70.0 << 2;
        QTest::newRow("japonés") << "録音スタジオのコントロールルーム" << 60.0 << 4;
    }
    void lineasPartenPalabrasConGuion()
    {
        QFETCH(QString, texto);
        QFETCH(double, ancho);
        QFETCH(int, tope);
        const QFont letra = Dibujo::fuente(12, QFont::DemiBold);
        const QStringList lineas = Elision::enLineas(texto, letra, ancho, tope);
        QVERIFY(!lineas.isEmpty());
        QVERIFY(lineas.size() <= tope);
        // The Japanese row is the one without spaces. It may break between any two characters and
        // must never get a hyphen, so the checks below depend on this.
        const bool conEspacios = texto.contains(QLatin1Char(' '));
        qsizetype en = 0;  // where the next line starts in the text
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            const QString& l = lineas[i];
            // Half a pixel of slack absorbs the rounding of the measured width.
            QVERIFY2(QFontMetricsF(letra).horizontalAdvance(l) <= ancho + 0.5, qPrintable(l));
            // An ellipsis means the line limit was reached. It may only end the last line, and the
            // walk stops there because the rest of the text was cut.
            if (l.endsWith(QChar(0x2026))) {
                QCOMPARE(i + 1, lineas.size());
                break;
            }
            // None of the source texts has a hyphen, so one at the end of a line was added by the
            // split and is taken off before comparing.
            const bool conGuion = l.endsWith(QLatin1Char('-'));
            const QString propio = conGuion ? l.chopped(1) : l;
            // Each line must continue the source exactly where the last one stopped, so no
            // character is lost, repeated or changed.
            QCOMPARE(texto.mid(en, propio.size()), propio);
            en += propio.size();
            if (conGuion) {
                QVERIFY2(conEspacios, qPrintable(l));
                // A hyphen may only fall inside a word. After "Klassen-", en is 7: the character
                // at 6 is n and the one at 7 is z, both letters.
                QVERIFY2(texto.at(en - 1).isLetter() && texto.at(en).isLetter(), qPrintable(l));
            } else if (conEspacios) {
                // A line without a hyphen has to end with a whole word: at the end of the text or
                // just before a space.
                QVERIFY2(en == texto.size() || texto.at(en).isSpace(), qPrintable(l));
            }
            // The spaces at a break belong to neither line, so the walk steps over them.
            while (en < texto.size() && texto.at(en).isSpace())
                ++en;
        }
        if (!lineas.last().endsWith(QChar(0x2026)))
            QCOMPARE(en, texto.size());
    }

    // A long word breaks where a reader expects it: at its compound's joint, else between
    // syllables, never leaving a bare ending on the next line.
    void palabraLargaParteDondeSeLee_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("hasta");  // the widest first line, without its hyphen
        QTest::addColumn<QString>("primera");
        // "Luftschalldämm-" would fit, but it would leave a bare "ung" on the next line, so the
        // break falls back to the compound's joint.
        QTest::newRow("junta de compuesto") << "Luftschalldämmung" << "Luftschalldämm" << "Luftschall-";
        QTest::newRow("junta antes del borde") << "Klassenzimmer" << "Klassenzimm" << "Klassen-";
        // Only one letter more than "Schwer" fits; the break drops that p rather than leave it cut
        // off from its syllable.
        QTest::newRow("entre sílabas") << "Schwerpunktzeit" << "Schwerp" << "Schwer-";
        // "Bauakusti-" would fit too, but the break goes before the consonant and keeps "tische"
        // together.
        QTest::newRow("ante la consonante") << "Bauakustische" << "Bauakusti" << "Bauakus-";
    }
    void palabraLargaParteDondeSeLee()
    {
        QFETCH(QString, texto);
        QFETCH(QString, hasta);
        QFETCH(QString, primera);
        const QFont letra = Dibujo::fuente(10);
        // Sets the width from the text plus its hyphen, so the widest candidate really fits in
        // whatever font the machine has; the half pixel covers rounding.
        const double ancho = QFontMetricsF(letra).horizontalAdvance(hasta + QLatin1Char('-')) + 0.5;
        const QStringList lineas = Elision::enLineas(texto, letra, ancho, 3);
        // value(0) gives an empty string when there are no lines, so that case fails the
        // comparison instead of stopping the program.
        QCOMPARE(lineas.value(0), primera);
        // The words hold no hyphens of their own, so without the added ones the lines must join
        // back into the word.
        QCOMPARE(QString(lineas.join(QString())).remove(QLatin1Char('-')), texto);
    }

    void cajaNumeroTieneAnchoMinimo()
    {
        // One digit needs less than 62 px, so this is the floor; fifteen digits below push the box
        // past it.
        QCOMPARE(CajaNumero(QStringLiteral("7")).sizeHint(), QSize(62, 24));
        QVERIFY(CajaNumero(QStringLiteral("123456789012345")).sizeHint().width() > 62);
    }

    void bloqueConCrece()
    {
        Bloque fijo(QStringLiteral("Medición"));
        Bloque crece(QStringLiteral("Medición"), true);
        // Maximum keeps a fixed block from growing past its hint, while Expanding lets a growing
        // one take spare height from its layout.
        QCOMPARE(fijo.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(crece.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        crece.setCrece(false);
        QCOMPARE(crece.sizeHint(), fijo.sizeHint());
    }

    void marcadorSigueAlTexto()
    {
        CampoDeTexto campo(QStringLiteral("Nombre del proyecto"));
        campo.resize(240, 32);
        campo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&campo));
        // The prompt is a child widget laid over the editor, not QLineEdit's own placeholder, so
        // it has to follow the text by itself.
        const MarcadorDeCampo* marcador = campo.edicion()->findChild<MarcadorDeCampo*>();
        QVERIFY(marcador);
        QVERIFY(marcador->isVisible());
        // It covers the editor, so clicks must pass through it to place the cursor.
        QVERIFY(marcador->testAttribute(Qt::WA_TransparentForMouseEvents));
        QSignalSpy cambiado(&campo, &CampoDeTexto::textoCambiado);
        campo.edicion()->setFocus();
        QTest::keyClick(campo.edicion(), Qt::Key_A);
        QVERIFY(!marcador->isVisible());
        QCOMPARE(cambiado.count(), 1);
        QCOMPARE(cambiado.last().at(0).toString(), QStringLiteral("a"));
        QTest::keyClick(campo.edicion(), Qt::Key_Backspace);
        QVERIFY(marcador->isVisible());
        // Text set from code has to hide the prompt just as typing does.
        campo.setTexto(QStringLiteral("Sala"));
        QVERIFY(!marcador->isVisible());
        QSignalSpy aceptado(&campo, &CampoDeTexto::aceptado);
        QTest::keyClick(campo.edicion(), Qt::Key_Return);
        QCOMPARE(aceptado.count(), 1);
    }

    void borrableSeVaciaYDesaparece()
    {
        CampoDeTexto campo(QStringLiteral("Buscar"));
        campo.setBorrable(true);
        campo.resize(240, 32);
        campo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&campo));
        QVERIFY(!campo.borrar()->isVisible());
        QTest::keyClicks(campo.edicion(), QStringLiteral("lana"));
        QVERIFY(campo.borrar()->isVisible());
        // Created after the typing, so it counts only what the clear button causes: emptying the
        // field must report one change, not one per character.
        QSignalSpy cambiado(&campo, &CampoDeTexto::textoCambiado);
        PULSAR(campo.borrar());
        QCOMPARE(campo.texto(), QString());
        QCOMPARE(cambiado.count(), 1);
        QVERIFY(!campo.borrar()->isVisible());
        QVERIFY(campo.edicion()->findChild<MarcadorDeCampo*>()->isVisible());
    }

    void enfocarAlAbrir_data()
    {
        QTest::addColumn<bool>("enfocar");
        QTest::newRow("sí") << true;
        QTest::newRow("no") << false;
    }
    void enfocarAlAbrir()
    {
        QFETCH(bool, enfocar);
        QWidget ventana;
        auto* fila = new QVBoxLayout(&ventana);
        auto* otro = new QLineEdit;
        auto* campo = new CampoDeTexto;
        fila->addWidget(otro);
        fila->addWidget(campo);
        campo->setEnfocarAlAbrir(enfocar);
        // The other field takes the focus before the window shows, so the tested one can only get
        // it by asking for it.
        otro->setFocus();
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        ventana.activateWindow();
        // The focus is not taken at once even when asked for; it arrives later, once the event
        // loop runs, hence the polling below.
        QVERIFY(!campo->edicion()->hasFocus());
        if (enfocar) {
            QTRY_VERIFY(campo->edicion()->hasFocus());
        } else {
            // There is no event to wait for when nothing should happen, so the pause gives a late
            // grab of the focus time to show.
            QTest::qWait(300);
            QVERIFY(otro->hasFocus());
        }
    }
};

QTEST_MAIN(TextosTest)
#include "tst_textos.moc"
