// The take window and its screens: which screen each take state shows, the header's
// split, the excitation a sounding take follows, the live curve's read-out, the result's
// rejections and means, and the failure card's actions on the study model.

#include "tests/estudio/Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "tests/Pulsar.h"

#include <QLabel>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QTest>

using Banda = Decaimiento::Banda;
using L = Bocina::Letra;

// Walks the take window through its states by setting PantallaDeToma values on an EstudioFacade
// and looking at the widget the window puts up in answer. Control also runs the other way: clicks
// on a screen's buttons must change the state held by the facade. Between these tests stand checks
// of plain functions, such as the header split, the sweep's frequency over time, band lists, means
// and label positions, which need no window. Tests that depend on noise, earlier takes or speakers
// fill in the Proyecto first and open it before they build the screen. The metatype declarations
// let optional strings and integer vectors travel as columns of the data tables.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Builds one octave band's result with just the fields these tests vary. T30 is left as the
// default Banda has it, which medio relies on to get a mean with no values.
Banda banda(bool valida, double margen, std::optional<double> t20 = std::nullopt, std::optional<QString> motivo = std::nullopt)
{
    Banda b;
    b.valida = valida;
    b.margen = margen;
    b.t20 = t20;
    b.motivo = std::move(motivo);
    return b;
}

} // namespace

class Tomas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // The text is cut at the first separator, and later ones stay in the context, so "a · b · c"
    // gives "a" and "b · c". A text that ends with the separator has an empty context, which is
    // not the same as having none: without a separator the optional holds nothing.
    void cabecera_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<std::optional<QString>>("contexto");
        QTest::newRow("one separator") << "Modo campo · precisión Control" << "Modo campo" << std::optional<QString>("precisión Control");
        QTest::newRow("two separators") << "a · b · c" << "a" << std::optional<QString>("b · c");
        QTest::newRow("ends with it") << "a · " << "a" << std::optional<QString>("");
        QTest::newRow("none") << "No se pudo medir" << "No se pudo medir" << std::optional<QString>();
    }
    void cabecera()
    {
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(std::optional<QString>, contexto);
        // The parentheses round the braces are needed. Without them the preprocessor would take
        // the comma inside as one more argument of the macro.
        QCOMPARE(CabeceraDeToma::partir(texto), (CabeceraDeToma::Partes{titulo, contexto}));
    }

    // A new screen only when the kind of screen or the position changes.
    void pantallas()
    {
        EstudioFacade e;
        VentanaDeToma ventana(e);
        ventana.show();
        // A study with no take state set gives a window with no screen, so a null pantalla is a
        // normal condition and not an error.
        QVERIFY(!ventana.pantalla());
        e.ponerPantallaDeToma(PantallaDeToma::campo(3));
        QVERIFY(qobject_cast<ModoCampo*>(ventana.pantalla()));
        // A QPointer turns null when its widget is deleted. That lets the test watch the old
        // screen disappear without touching freed memory.
        QPointer<QWidget> campo3 = ventana.pantalla();
        e.ponerPantallaDeToma(PantallaDeToma::campo(4));
        QVERIFY(qobject_cast<ModoCampo*>(ventana.pantalla()));
        // The same kind of screen at another position must be a new widget. Going from position 3
        // to 4 therefore may not simply update the old one in place.
        QVERIFY(ventana.pantalla() != campo3.data());
        // The old screen goes once control is back in the event loop.
        QTRY_VERIFY(!campo3);
        e.ponerPantallaDeToma(PantallaDeToma::sonando(3, L::a, 0.2, 1));
        QPointer<QWidget> sonando = ventana.pantalla();
        QVERIFY(qobject_cast<Sonando*>(sonando));
        // The position is still 3 and the kind of screen is unchanged. Just the speaker and the
        // progress differ, so the widget must be kept and not rebuilt in the middle of the sweep.
        e.ponerPantallaDeToma(PantallaDeToma::sonando(3, L::b, 0.0, 1));
        QVERIFY(sonando);
        // Comparing the pointers is the stronger of the two checks: a replaced screen could still
        // be alive for a moment while it waits for deletion.
        QCOMPARE(ventana.pantalla(), sonando.data());
        e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("sin salida")));
        QVERIFY(qobject_cast<FallaDeToma*>(ventana.pantalla()));
        // These two states concern the background noise. The take window has no screen for them
        // and must drop the one it was showing, here the failure card left by the step before.
        for (const auto& sin : {PantallaDeToma::ruido(0.3), PantallaDeToma::ruidoNoDa()}) {
            e.ponerPantallaDeToma(sin);
            QVERIFY(!ventana.pantalla());
        }
    }

    // While the sweep sounds, two labelled meters: the input offers to listen when the
    // microphone is off, and the background meter reads the project's loudest noise band
    // against the level 0 dBFS stands for.
    void medidoresDelBarrido()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Ruido"));
        RuidoDeFondo r;
        // The loudest band is 52 dB, in second place, so a meter that read the first or the last
        // band would show another number.
        r.dB = {30, 52, 41, 35, 30, 28, 25, 20};
        p.ruidos = {r};
        e.abrir(p, std::nullopt);
        VentanaDeToma ventana(e);
        e.ponerPantallaDeToma(PantallaDeToma::sonando(1, L::a, 0.2, 1));
        auto* sonando = qobject_cast<Sonando*>(ventana.pantalla());
        QVERIFY(sonando && sonando->entrada() && sonando->ruido());
        QCOMPARE(sonando->entrada()->lectura(), QStringLiteral("sin escuchar · Escuchar"));
        QVERIFY(!sonando->ruido()->apagado());
        // The noise level is moved to the digital scale by subtracting the level that 0 dBFS
        // stands for. If that were 100, the 52 dB band would read -48 dB. At -89 or below the
        // meter shows a dash, and the expectation follows the setting so that it holds for either
        // case.
        const double nivel = 52 - Ajustes::compartidos().d().splACeroDBFS;
        QCOMPARE(sonando->ruido()->lectura(), nivel > -89 ? QString::asprintf("%.0f dB", nivel) : QStringLiteral("—"));
        // Both fit the screen, side by side above the footer.
        sonando->resize(sonando->sizeHint());
        // The 44 taken off is the height of the footer, the same figure elPieDeCadaPantalla
        // checks. The input meter must end above it.
        QVERIFY(sonando->entrada()->geometry().bottom() < sonando->height() - 44);
        QCOMPARE(sonando->entrada()->geometry().top(), sonando->ruido()->geometry().top());
        // A microphone failure told after the layout adds its note: the meter grows to hold it.
        const int antes = sonando->entrada()->height();
        e.ponerFalloDelMicrofono(QStringLiteral("No hay micrófono conectado."));
        const int ancho = sonando->entrada()->width();
        QVERIFY(sonando->entrada()->alto(ancho) > antes);
        // The meter's height depends on its width, as its note may wrap. Growing is not enough:
        // the height in use must be exactly what the meter asks for at its present width.
        QCOMPARE(sonando->entrada()->height(), sonando->entrada()->alto(ancho));
        // The noise meter has no note of its own but must take on the same height, so the pair
        // stays even side by side.
        QCOMPARE(sonando->ruido()->height(), sonando->entrada()->height());
    }

    // Every take screen holds its buttons in the shared footer along its bottom edge: in
    // their order, small, inside it, with the screen's note at its left; a click on the
    // leftmost button reaches the model.
    void elPieDeCadaPantalla_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<bool>("cierra");
        QTest::newRow("antes de medir") << "antes" << QStringList{"Cerrar", "Empezar a medir"} << true;
        QTest::newRow("modo campo") << "campo" << QStringList{"Repetir la anterior", "Medir aquí"} << false;
        QTest::newRow("sonando") << "sonando" << QStringList{"Parar"} << false;
        QTest::newRow("terminada") << "terminada" << QStringList{"Repetir la 2", "Guardar y seguir"} << false;
        QTest::newRow("falla") << "falla" << QStringList{"Cerrar", "Volver a revisar"} << true;
    }
    void elPieDeCadaPantalla()
    {
        QFETCH(QString, pantalla);
        QFETCH(QStringList, botones);
        QFETCH(bool, cierra);
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Pie")), std::nullopt);
        VentanaDeToma ventana(e);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // The states are built at position 2, which is where the title "Repetir la 2" gets its
        // number. Looking one up with at() throws on a name missing from the map, so a mistyped
        // row cannot pass unnoticed.
        const std::map<QString, PantallaDeToma> pantallas{
            {QStringLiteral("antes"), PantallaDeToma::antesDeMedir()},
            {QStringLiteral("campo"), PantallaDeToma::campo(2)},
            {QStringLiteral("sonando"), PantallaDeToma::sonando(2, L::a, 0.2, 1)},
            {QStringLiteral("terminada"), PantallaDeToma::terminada(2)},
            {QStringLiteral("falla"), PantallaDeToma::falla(QStringLiteral("sin salida"))},
        };
        e.ponerPantallaDeToma(pantallas.at(pantalla));
        QWidget* w = ventana.pantalla();
        QVERIFY(w);
        // The screen is put up inside a window that is already shown, so its size may settle a
        // little later. The geometry checks below need the final width.
        QTRY_VERIFY(w->isVisible() && w->width() > 0);
        // The search is limited to direct children, so a footer nested deeper in the screen would
        // not count as the shared one.
        auto* pie = w->findChild<PieDeDialogo*>(QStringLiteral("pie"), Qt::FindDirectChildrenOnly);
        QVERIFY(pie);
        QCOMPARE(pie->geometry(), QRect(0, w->height() - 44, w->width(), 44));

        QList<Boton*> enElPie = pie->findChildren<Boton*>();
        // A button placed directly on the screen, outside the footer, would escape the checks
        // below, so there must be none.
        QCOMPARE(w->findChildren<Boton*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
        // findChildren gives no promise about positions on screen. Sorting by x turns the list
        // into what the user reads from left to right, and front and back below rely on that
        // order.
        std::sort(enElPie.begin(), enElPie.end(), [](Boton* a, Boton* b) { return a->x() < b->x(); });
        QStringList titulos;
        for (Boton* b : enElPie) {
            titulos << b->titulo();
            QVERIFY2(b->isVisible() && pie->rect().contains(b->geometry()), qPrintable(b->titulo()));
            QCOMPARE(b->tallaEfectiva(), Boton::Talla::s);
        }
        QCOMPARE(titulos, botones);
        // The last button must reach to within 24 of the footer's right edge, which shows that the
        // row is set to the right and leaves the left for the note.
        QVERIFY(enElPie.back()->geometry().right() >= pie->width() - 24);

        // The note is the footer's own label, at its left and before the buttons.
        QString nota;
        // The finished and failure screens match none of these cases, so their note stays empty
        // and the label must then be hidden.
        if (qobject_cast<Sonando*>(w))
            nota = QStringLiteral("Esc para cancelar · la toma no se guarda");
        else if (auto* c = qobject_cast<ModoCampo*>(w))
            nota = c->nota();
        else if (qobject_cast<AntesDeMedir*>(w))
            nota = AntesDeMedir::nota(e.revisiones());
        QLabel* rotulo = pie->findChild<QLabel*>();
        QVERIFY(rotulo);
        QCOMPARE(rotulo->isVisible(), !nota.isEmpty());
        if (!nota.isEmpty()) {
            // The label may hold rich text, so its markup is removed before the words are compared
            // with the plain note.
            QCOMPARE(QTextDocumentFragment::fromHtml(rotulo->text()).toPlainText().trimmed(), nota);
            QVERIFY(rotulo->geometry().right() < enElPie.front()->x());
        }

        if (cierra) {
            PULSAR(enElPie.front());
            // Closing clears the state in the model, and that is what is checked here, not whether
            // the widget has gone.
            QVERIFY(!e.pantallaDeToma());
        }
    }

    // A subwoofer take follows its own 4 s, 20–200 Hz sweep, not the main one.
    void excitacion_data()
    {
        QTest::addColumn<int>("bocina");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<double>("hasta");
        QTest::newRow("main") << int(L::a) << Ajustes::compartidos().d().duracionDelBarrido << 20000.0;
        QTest::newRow("sub") << int(L::sub) << 4.0 << 200.0;
    }
    void excitacion()
    {
        QFETCH(int, bocina);
        QFETCH(double, duracion);
        QFETCH(double, hasta);
        EstudioFacade e;
        const auto x = excitacionDe(e, L(bocina));
        QCOMPARE(x.duracion, duracion);
        QCOMPARE(x.cola, e.colaDeLaToma());
        QCOMPARE(x.frecuencia(0), 20.0);
        // Halfway through, the frequency is the geometric mean of both ends, which is the mark of
        // a logarithmic sweep. For the subwoofer that is the square root of 20 × 200, about 63.2
        // Hz, where a linear sweep would be at 110 Hz.
        QVERIFY(std::abs(x.frecuencia(duracion / 2) - std::sqrt(20 * hasta)) < 1e-6);
        // Once the sweep is over the frequency stays at its upper end, so times that fall in the
        // tail are valid input.
        QCOMPARE(x.frecuencia(duracion + 1), hasta);
    }

    // The sweep screen reads time against the take as recorded: the sweep and the tail
    // the run really records (up to 8 s in a reverberant room), not a fixed 2 s, so the
    // phase, the frequency and the seconds left keep pace with what is heard.
    void laTomaDuraLoQueGraba()
    {
        // An earlier take of 5 s asks for the longest tail, 8 s.
        Proyecto p = Entorno::proyecto(QStringLiteral("Larga"));
        Toma toma;
        // Eight entries give one T20 per octave band, and with all of them at 5 s the outcome does
        // not hang on which band is consulted.
        toma.t20 = std::vector<std::optional<double>>(8, 5.0);
        Barrido barrido;
        barrido.tomas = {toma};
        p.barridos = {barrido};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.colaDeLaToma(), 8.0);
        const auto x = excitacionDe(e, L::a);
        const double largo = x.duracion + x.cola;
        // The tail is added to the sweep and not taken out of it. Progress runs over this whole
        // length, so treating it as sweep alone would put the frequency ahead of the sound.
        QCOMPARE(largo, Ajustes::compartidos().d().duracionDelBarrido + 8);
        // Half of a take of an 8 s sweep is where the sweep ends and the tail begins.
        const double finDelBarrido = x.duracion / largo;
        QVERIFY(x.frecuencia(largo * finDelBarrido * 0.99) < x.hasta);
        // Multiplying the length by the fraction leads back to the sweep's duration. Just before
        // it the frequency is still climbing and here it has reached the end, so the change to the
        // tail falls at exactly this point.
        QCOMPARE(x.frecuencia(largo * finDelBarrido), x.hasta);
    }

    void numeroDeToma()
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Toma"));
        p.plan.nivel = NivelISO::ingenieria;
        Bocina a;
        a.letra = L::a;
        // The second speaker starts as a copy of the first, then gets its own letter and place, so
        // the room has two distinct ones to count.
        Bocina b = a;
        b.letra = L::b;
        b.x = 3;
        p.recintos.front().bocinas = {a, b};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerPantallaDeToma(PantallaDeToma::sonando(2, L::b, 0.5, 2));
        Sonando s(e);
        // The expected number fits two speakers that take turns over three rounds: a, b, a, b, a,
        // b. Speaker b in round 2 is then the fourth of six.
        QVERIFY(s.textoDeToma().startsWith(QStringLiteral("toma 4 de 6")));
    }

    void lecturaEnVivo_data()
    {
        QTest::addColumn<double>("punto");
        QTest::addColumn<bool>("leePunto");
        QTest::newRow("1.1 kHz is near 1 kHz") << 1100.0 << true;
        QTest::newRow("1.2 kHz is not") << 1200.0 << false;
    }
    void lecturaEnVivo()
    {
        QFETCH(double, punto);
        QFETCH(bool, leePunto);
        const std::vector<std::pair<double, double>> curva{{100, -30}, {300, -28}, {500, -26}, {punto, -20}};
        // The pointer is placed at 1000 Hz by the chart's own mapping, so the test does not depend
        // on where that frequency falls at a width of 720.
        const double x = BarridoEnVivo::x(1000, 720);
        const auto l = BarridoEnVivo::leer(QPointF(x, 50), QSizeF(720, 164), curva);
        QVERIFY(l);
        QCOMPARE(l->texto.contains(QStringLiteral("todavía sin oír")), !leePunto);
        // With no point close enough the read-out stays exactly where the pointer is. When a point
        // is read, the line moves to that point, so the two positions must differ.
        QCOMPARE(l->x == x, !leePunto);
        // A pointer at 39 lies outside the plotted area and gives no read-out, even though the
        // curve has points.
        QVERIFY(!BarridoEnVivo::leer(QPointF(39, 50), QSizeF(720, 164), curva));
    }

    // A unit is written once, after the last number of the bands that share it. Bands 0, 3, 4 and
    // 5 therefore read "63, 500 Hz, 1 y 2 kHz", with the "y" kept for the last band of the whole
    // list.
    void bandas_data()
    {
        QTest::addColumn<std::vector<int>>("bandas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("hertz") << std::vector<int>{0, 1} << "63 y 125 Hz";
        QTest::newRow("three") << std::vector<int>{0, 1, 2} << "63, 125 y 250 Hz";
        QTest::newRow("kilohertz") << std::vector<int>{6, 7} << "4 y 8 kHz";
        QTest::newRow("one") << std::vector<int>{7} << "8 kHz";
        QTest::newRow("mixed") << std::vector<int>{3, 4} << "500 Hz y 1 kHz";
        QTest::newRow("two of each") << std::vector<int>{0, 3, 4, 5} << "63, 500 Hz, 1 y 2 kHz";
    }
    void bandas()
    {
        QFETCH(std::vector<int>, bandas);
        QFETCH(QString, texto);
        QCOMPARE(listaDeBandas(bandas), texto);
    }

    void rechazosAgrupados()
    {
        // All eight bands start out valid, and those left so must not appear among the rejections.
        std::vector<Banda> b(8, banda(true, 50, 0.5));
        b[0] = banda(false, 28, std::nullopt, QStringLiteral("margen de 28 dB · pide 35"));
        b[1] = banda(false, 30, std::nullopt, QStringLiteral("margen de 30 dB · pide 35"));
        // This band is not valid but gives no reason and has margin enough. It must be left out,
        // which is why two entries are expected and not three.
        b[2] = banda(false, 50);
        b[7] = banda(false, 50, std::nullopt, QStringLiteral("la respuesta es muy corta"));
        const auto r = rechazos(b, 35);
        QCOMPARE(r.size(), size_t(2));
        // The first two bands carry different texts, with 28 and 30 dB, yet they are joined under
        // one sentence that states just the required 35. Otherwise every margin would make an
        // entry of its own.
        QCOMPARE(r[0], std::pair(QStringLiteral("63 y 125 Hz"), QStringLiteral("falta margen sobre el ruido (pide 35 dB)")));
        QCOMPARE(r[1], std::pair(QStringLiteral("8 kHz"), QStringLiteral("la respuesta es muy corta")));
    }

    void medio()
    {
        // Two of the five bands must not count: the fourth is valid but has no T20, and the fifth
        // has one but is not valid. The mean is (0.4 + 0.5 + 0.6) / 3 = 0.50. Including the 3.0
        // would give about 1.13.
        const std::vector<Banda> b{banda(true, 50, 0.4), banda(true, 50, 0.5), banda(true, 50, 0.6), banda(true, 50),
                                   banda(false, 20, 3.0)};
        QCOMPARE(TomaTerminada::medio(b, &Banda::t20), QStringLiteral("0.50 s"));
        // No band here carries a T30, so there is nothing to average and the result is a dash
        // instead of a division by zero.
        QCOMPARE(TomaTerminada::medio(b, &Banda::t30), QStringLiteral("—"));
    }

    // The scale labels stand at their values, not spread evenly.
    void rotulosDelMedidor_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("x");
        QTest::newRow("-60 kept off the left end") << -60.0 << 8.0;
        QTest::newRow("-24") << -24.0 << 180.0;
        QTest::newRow("-12") << -12.0 << 240.0;
        QTest::newRow("-6") << -6.0 << 270.0;
        QTest::newRow("0 kept off the right end") << 0.0 << 296.0;
    }
    void rotulosDelMedidor()
    {
        QFETCH(double, v);
        QFETCH(double, x);
        QCOMPARE(xDeRotuloDelMedidor(v, 300), x);
    }

    void falla()
    {
        EstudioFacade e;
        VentanaDeToma ventana(e);
        ventana.show();
        e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("no hay salida")));
        auto* card = qobject_cast<FallaDeToma*>(ventana.pantalla());
        QVERIFY(card);
        PULSAR(card->revisar());
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
        // The first click has already replaced the failure state, so it is set again to try the
        // other button.
        e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("no hay salida")));
        // The card is fetched again because the earlier pointer belongs to a screen the window has
        // since given up.
        card = qobject_cast<FallaDeToma*>(ventana.pantalla());
        PULSAR(card->cerrar());
        QVERIFY(!e.pantallaDeToma());
    }
};

QTEST_MAIN(Tomas)
#include "tst_tomas.moc"
