// The background-noise chart and canvas: reference curves and scale, the read-out per
// band, and the canvas's texts and start button driven through the study model.

#include "tests/estudio/Entorno.h"
#include "tests/estudio/TomaDePrueba.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Medicion/AvisoDeRuido.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "Pantallas/Medicion/GraficaDeRuido.h"
#include "Pantallas/Medicion/LienzoDeRuido.h"
#include "tests/Pulsar.h"
#include "Herramientas/RevisionDeTextos.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Checks the noise chart's calculations on hand-built inputs, then renders the real widgets and
// drives them through an EstudioFacade. The calculation tests fill an Entrada with measurements
// from the ruido helper and call ncs, rango or leer without a window. The canvas and warning tests
// put measurements into a Proyecto, open it in a facade, build the widget over that facade, then
// click or advance a take and compare both the widget and the model. The folder prepared in
// initTestCase is shared by the whole run, while a test that needs a facade builds its own. Column
// names in the _data tables must match the QFETCH variables, because Qt looks the values up by
// name.
Q_DECLARE_METATYPE(std::vector<double>)

using Entrada = GraficaDeRuido::Entrada;
using Condicion = RuidoDeFondo::Condicion;

namespace {

// Without levels, the measurement takes the reference curve of its own rating, so ruido(38) lies
// exactly on the NC-38 curve. Levels given by the caller are stored as they are and not checked
// against nc, so a test that needs both to agree passes CurvasNC::nc(dB) as the rating.
RuidoDeFondo ruido(qint64 nc, Condicion condicion = Condicion::conClima, std::vector<double> dB = {})
{
    RuidoDeFondo r;
    r.nc = nc;
    r.condicion = condicion;
    r.dB = dB.empty() ? CurvasNC::curva(int(nc)) : std::move(dB);
    return r;
}

// Counts the paint events of one widget while it lives.
class PinturasDe : public QObject {
public:
    // The filter watches the widget without owning it. Qt drops the filter when this object is
    // destroyed, so the counter may go out of scope before the widget does.
    explicit PinturasDe(QWidget* w) : w_(w) { w->installEventFilter(this); }
    int cuantas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Checking the receiver keeps the count to this one widget should the filter ever be
        // installed on another object too.
        if (objeto == w_ && evento->type() == QEvent::Paint)
            ++cuantas;
        // Returning false lets the event go on to the widget, so counting does not stop it from
        // painting.
        return false;
    }

private:
    QWidget* w_;
};

} // namespace

class Ruido : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        // A temporary folder that could not be created would make the later file checks fail for
        // the wrong reason, so the run stops here instead.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // The expected curves are the pair that encloses the measured ratings. NC42 falls between 40
    // and 50, and 35 and 38 share the pair 30 and 40. The top pair is 60 and 65, which also serves
    // NC70 although that rating lies above it. With nothing measured the pair is 30 and 40.
    void curvasDeReferencia_data()
    {
        QTest::addColumn<QList<qint64>>("medidas");
        QTest::addColumn<QList<int>>("curvas");
        QTest::newRow("none") << QList<qint64>{} << QList<int>{30, 40};
        QTest::newRow("NC42") << QList<qint64>{42} << QList<int>{40, 50};
        QTest::newRow("NC35 and NC38") << QList<qint64>{35, 38} << QList<int>{30, 40};
        QTest::newRow("NC63") << QList<qint64>{63} << QList<int>{60, 65};
        QTest::newRow("NC70") << QList<qint64>{70} << QList<int>{60, 65};
        QTest::newRow("NC17") << QList<qint64>{17} << QList<int>{10, 20};
    }
    void curvasDeReferencia()
    {
        QFETCH(QList<qint64>, medidas);
        QFETCH(QList<int>, curvas);
        Entrada e;
        // The first rating fills the slot for the climate on and a second one the slot for it off.
        // The empty row leaves both unset, which is how the default pair is reached.
        if (!medidas.empty())
            e.con = ruido(medidas[0]);
        if (medidas.size() > 1)
            e.sin = ruido(medidas[1], Condicion::sinClima);
        const auto ncs = GraficaDeRuido::ncs(e);
        // The result is copied into a QList so that it has the type of the expected column, and
        // the order of the curves counts as well as their values.
        QCOMPARE(QList<int>(ncs.begin(), ncs.end()), curvas);
    }

    // The scale runs from 15 to 75 dB until a level needs more room. A 90 dB band raises the top
    // to 95, while the bottom stays at 15 even though the quietest band is 35.
    void rango_data()
    {
        QTest::addColumn<std::vector<double>>("niveles");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("nothing measured") << std::vector<double>{} << 15.0 << 75.0;
        QTest::newRow("90 dB at 63 Hz") << std::vector<double>{90, 60, 50, 45, 40, 38, 36, 35} << 15.0 << 95.0;
    }
    void rango()
    {
        QFETCH(std::vector<double>, niveles);
        Entrada e;
        // The rating is worked out from the same levels, so the input is consistent in the way a
        // real measurement would be.
        if (!niveles.empty())
            e.con = ruido(CurvasNC::nc(niveles), Condicion::conClima, niveles);
        QFETCH(double, lo);
        QFETCH(double, hi);
        // The two limits are compared as a pair, which uses plain equality and not the tolerance
        // QCOMPARE applies to a lone double. Both limits must therefore come out as exact numbers.
        QCOMPARE(GraficaDeRuido::rango(e), std::pair(lo, hi));
    }

    // At a width of 774 the bands stand 100 apart, from 30 to 730. A pointer at 100 is (100 - 30)
    // / 100 = 0.7 of a step along, so it reads band 1, whose line is at 130. On the left a pointer
    // may stray 20 beyond the first band: 10 still reads 63 Hz and 9 reads nothing. A linea of -1
    // marks the rows that expect no read-out.
    void lectura_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("linea");
        QTest::addColumn<QString>("primera");
        QTest::newRow("0.7 rounds to band 1") << 100.0 << 130.0 << "**125 Hz** · graves";
        QTest::newRow("left limit") << 10.0 << 30.0 << "**63 Hz** · graves";
        QTest::newRow("too far left") << 9.0 << -1.0 << "";
        QTest::newRow("too far right") << 751.0 << -1.0 << "";
    }
    void lectura()
    {
        QFETCH(double, x);
        QFETCH(double, linea);
        QFETCH(QString, primera);
        const auto l = GraficaDeRuido::leer(Entrada{}, QPointF(x, 100), QSizeF(774, 400));
        // A negative linea means that leer must return nothing, so both outcomes share one check
        // and the early return below keeps the empty optional from being dereferenced.
        QCOMPARE(l.has_value(), linea >= 0);
        if (!l)
            return;
        QCOMPARE(l->x, linea);
        // Just the first line names the band. The lines after it depend on what the chart holds,
        // which lecturaConMedida covers.
        QCOMPARE(l->texto.split(QLatin1Char('\n')).front(), primera);
    }

    void lecturaConMedida()
    {
        Entrada e;
        std::vector<double> dB{60, 52, 45, 40, 38.26, 35, 33, 31};
        e.con = ruido(35, Condicion::conClima, dB);
        // Band 4 of 0 to 7 stands at 30 + 700 × 4 / 7 = 430, so the pointer is exactly on the 1
        // kHz line and no rounding to a neighbour is involved.
        const double x = 30 + 700.0 * 4 / 7;
        const auto l = GraficaDeRuido::leer(e, QPointF(x, 50), QSizeF(774, 400));
        QVERIFY(l);
        QStringList lineas = l->texto.split(QLatin1Char('\n'));
        // The level of 38.26 dB must be shown with one decimal, as 38.3. The third line then gives
        // what a reference curve allows in that band, and for a rating of 35 the first of the pair
        // is NC-30.
        QCOMPARE(lineas.mid(0, 2), (QStringList{"**1 kHz** · medios", "con clima 38.3 dB"}));
        QVERIFY(lineas[2].startsWith(QStringLiteral("NC-30 permite ")));
    }

    // Whatever the chart holds and however small it is drawn, its texts keep off its
    // curves and points, as the layout check's recorder sees them: each where none runs,
    // or on a plate that hides no more than a few points of one.
    void textosFueraDeLasCurvas_data()
    {
        QTest::addColumn<QString>("contenido");
        QTest::addColumn<QSize>("tamano");
        // The smallest the study window gives the chart, with and without its caption row,
        // and a roomy one.
        for (const QSize t : {QSize(391, 104), QSize(391, 134), QSize(531, 200), QSize(531, 260)})
            for (const char* c : {"vacío", "escuchando sin niveles", "escuchando en vivo", "medido con y sin clima"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2×%3").arg(QLatin1String(c)).arg(t.width()).arg(t.height())))
                    << QString::fromUtf8(c) << t;
    }
    void textosFueraDeLasCurvas()
    {
        QFETCH(QString, contenido);
        QFETCH(QSize, tamano);
        Entrada e;
        if (contenido == QLatin1String("vacío"))
            e.vacio = QStringLiteral("Todavía no se mide");
        // The prefix matches both listening rows. The live one therefore carries this message and
        // the levels set just below, the fullest case for a chart that is still listening.
        if (contenido.startsWith(QLatin1String("escuchando")))
            e.escuchando = QStringLiteral("Escuchando · 12 de 30 s · no toques nada");
        if (contenido == QLatin1String("escuchando en vivo"))
            e.vivo = std::vector<double>{56, 52, 55, 49, 47, 51, 44, 38};
        // Two measurements draw two measured curves together with the reference ones, which leaves
        // the least free room for the texts.
        if (contenido == QLatin1String("medido con y sin clima")) {
            e.con = ruido(45, Condicion::conClima, {66, 60, 52, 48, 46, 44, 43, 41});
            e.sin = ruido(35, Condicion::sinClima, {58, 50, 44, 38, 36, 34, 33, 30});
        }
        // In a window of its own, as the recorder reads the widgets inside a window.
        QWidget ventana;
        // The chart asks a function for its input instead of holding it. The lambda captures e by
        // value and so does not depend on the local variable, and the window owns the chart as its
        // child.
        auto* g = new GraficaDeRuido([e] { return e; }, &ventana);
        ventana.resize(tamano);
        g->resize(tamano);
        ventana.show();
        // The texts are recorded from a window that is really on screen, so the wait comes before
        // anything is read.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QString ruta = carpeta.filePath(QStringLiteral("revision.jsonl"));
        // The rows share this path. The file is parsed below as a single JSON document, so a
        // record left by the previous row must not remain in it. The result is ignored because on
        // the first row there is nothing to remove.
        QFile::remove(ruta);
        RevisionDeTextos::empezar();
        QVERIFY(RevisionDeTextos::anotar(ventana, QStringLiteral("ruido"), ruta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray textos = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("textos")).toArray();
        // Without this check a chart that recorded no text at all would pass, since the loop below
        // would have nothing to test.
        QVERIFY(!textos.isEmpty());
        // The recorder's array is read as x, y, width and height, the order the QRectF constructor
        // takes.
        const auto rect = [](const QJsonObject& t) {
            const QJsonArray a = t.value(QStringLiteral("rect")).toArray();
            return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
        };
        // The inner loop starts at i + 1, so a pair of texts is compared once and a text is not
        // compared with itself.
        for (qsizetype i = 0; i < textos.size(); ++i) {
            const QJsonObject t = textos[i].toObject();
            const QString texto = t.value(QStringLiteral("texto")).toString();
            // Nor on a plate that hides a stretch of one.
            const QString sobre = t.value(QStringLiteral("sobre")).toString();
            QVERIFY2(sobre.isEmpty(), qPrintable(QStringLiteral("«%1» lies on a %2").arg(texto, sobre)));
            // Nor, moved off a curve, on another text.
            for (qsizetype j = i + 1; j < textos.size(); ++j) {
                // The shared area must be at most half a unit wide or high, so texts that merely
                // touch at an edge pass. An overlap 40 wide and 0.4 high is accepted, one 40 wide
                // and 1 high is not.
                const QRectF comun = rect(t) & rect(textos[j].toObject());
                QVERIFY2(comun.width() <= 0.5 || comun.height() <= 0.5,
                         qPrintable(QStringLiteral("«%1» lies on «%2»").arg(texto, textos[j].toObject().value(QStringLiteral("texto")).toString())));
            }
        }
    }

    // The canvas through the study model: texts, legend and the start button per choice.
    void lienzo_data()
    {
        QTest::addColumn<QList<int>>("medidas");  // conditions measured: 0 on, 1 off
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("vacio");
        QTest::addColumn<QStringList>("claves");
        QTest::newRow("nothing") << QList<int>{} << 2 << "Medir el ruido" << "Todavía no se mide"
                                 << QStringList{"curvas NC de referencia"};
        QTest::newRow("on only, both shown") << QList<int>{0} << 2 << "" << "Todavía no se mide"
                                             << QStringList{"con el clima prendido", "curvas NC de referencia"};
        QTest::newRow("on only, off chosen")
            << QList<int>{0} << 1 << "Apagar el clima y medir"
            << "Sin medición con el clima apagado: «Apagar el clima y repetir» la hace."
            << QStringList{"curvas NC de referencia"};
        QTest::newRow("off only, on chosen")
            << QList<int>{1} << 0 << "Medir con el clima prendido"
            << "Sin medición con el clima prendido: está la de sin clima (elige «Sin clima» o «Las dos»)."
            << QStringList{"curvas NC de referencia"};
        QTest::newRow("both") << QList<int>{0, 1} << 0 << "" << "Todavía no se mide"
                              << QStringList{"con el clima prendido", "curvas NC de referencia"};
    }
    void lienzo()
    {
        QFETCH(QList<int>, medidas);
        QFETCH(int, cual);
        QFETCH(QString, boton);
        QFETCH(QString, vacio);
        QFETCH(QStringList, claves);
        Proyecto p = Entorno::proyecto(QStringLiteral("Ruido"));
        // The measurements go into the project before it is opened, because the canvas sees them
        // through the facade and not through p.
        for (int m : medidas)
            p.ruidos.push_back(ruido(38, m == 0 ? Condicion::conClima : Condicion::sinClima));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        LienzoDeRuido l(e);
        l.resize(900, 600);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        // The choice is made with a real click on the centre of the key, so the key's geometry and
        // its link to the canvas are tested as well as the resulting state.
        PULSAR_EN(l.teclas(), l.teclas()->rectDeTecla(cual).center().toPoint());
        QCOMPARE(l.cual(), cual);
        QCOMPARE(l.entrada().vacio, vacio);
        QStringList textos;
        for (const Clave& c : l.leyenda()->claves())
            textos << c.texto;
        QCOMPARE(textos, claves);
        // Visibility is meaningful here because the canvas has been shown: a child of a hidden
        // window reports false whatever its own setting.
        QCOMPARE(l.boton()->isVisible(), !boton.isEmpty());
        if (!boton.isEmpty())
            QCOMPARE(l.boton()->titulo(), boton);
        // The status follows what the project holds and not the key chosen. With just the
        // climate-on measurement and the key for off, it still reads as measured.
        QCOMPARE(l.estado(), medidas.isEmpty() ? QStringLiteral("sin medir") : QStringLiteral("ahora · 30 s"));
    }

    // Nothing measured: the empty state's text finds a place clear of the reference curves,
    // however short the chart, and the start button hangs just under it, whole inside the
    // chart.
    void botonBajoElVacio_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("the study window's smallest") << QSize(423, 262);
        QTest::newRow("roomy") << QSize(900, 600);
    }
    void botonBajoElVacio()
    {
        QFETCH(QSize, tamano);
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Ruido")), std::nullopt);
        LienzoDeRuido l(e);
        l.resize(tamano);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        // The expected place is worked out again from the same input and the chart's real size, so
        // the test follows the layout instead of fixing coordinates that differ between the two
        // sizes.
        const auto lugar = GraficaDeRuido::lugarDelVacio(l.entrada(), QSizeF(l.grafica()->size()));
        QVERIFY(lugar);
        QVERIFY2(!lugar->conPlaca, "no place clear of the curves");
        const QRect boton = l.boton()->geometry();
        QVERIFY(l.boton()->isVisible());
        // The button may start at the text's lower edge or up to 12 below it. Both positions are
        // read in the chart's coordinates, as the containment check at the end also assumes.
        QVERIFY2(boton.top() >= lugar->caja.bottom() && boton.top() <= lugar->caja.bottom() + 12,
                 qPrintable(QStringLiteral("button at %1, text ends at %2").arg(boton.top()).arg(lugar->caja.bottom())));
        QVERIFY(l.grafica()->rect().contains(boton));
    }

    // The warning names the short bands; with none left (the levels changed while it was
    // open) the sentence names none.
    void aviso_data()
    {
        QTest::addColumn<std::vector<double>>("dB");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::newRow("63 and 125 short") << std::vector<double>{62, 60, 55, 50, 45, 40, 35, 30} << "Hay demasiado ruido para medir"
                                          << "A 63 y 125 Hz no se llega a los 35 dB de margen que pide la norma.";
        QTest::newRow("59 dB is not short") << std::vector<double>{59, 59, 55, 50, 45, 40, 35, 30}
                                            << "Hay demasiado ruido para medir"
                                            << "A  Hz no se llega a los 35 dB de margen que pide la norma.";
        QTest::newRow("8 kHz reads as kilohertz") << std::vector<double>{50, 50, 50, 50, 50, 50, 50, 61}
                                                  << "Hay demasiado ruido para medir"
                                                  << "A 8 kHz no se llega a los 35 dB de margen que pide la norma.";
    }
    void aviso()
    {
        QFETCH(std::vector<double>, dB);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        Proyecto p = Entorno::proyecto(QStringLiteral("Aviso"));
        p.ruidos.push_back(ruido(CurvasNC::nc(dB), Condicion::conClima, dB));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        AvisoDeRuido a(e);
        // The margins depend on how loud the sweep is, so the expected texts hold just at this
        // level. Checking it first makes a changed default show up here and not as a puzzling
        // sentence.
        QCOMPARE(e.tomador().nivelDelBarrido(), -3.0);
        QCOMPARE(a.titulo(), titulo);
        QCOMPARE(a.subtitulo(), subtitulo);
        // One bar per band, short exactly where the margin falls below the minimum.
        QCOMPARE(a.barras().size(), dB.size());
        const auto cortas = a.cortas();
        // The values in cortas are band indexes, and a bar must carry the warning exactly when its
        // own index is among them. This catches a bar wrongly marked as well as one left unmarked.
        for (size_t i = 0; i < dB.size(); ++i)
            QCOMPARE(a.barras()[i]->enAviso(), std::find(cortas.begin(), cortas.end(), int(i)) != cortas.end());
    }

    // The raise is a whole number of decibels, at most 6 in these rows, and the level stops at 0.
    // From -8 the step is 6 and leaves -2. From -2.5 it is 3, which would give 0.5, so the result
    // is held at 0.
    void subir_data()
    {
        QTest::addColumn<double>("antes");
        QTest::addColumn<qint64>("subida");
        QTest::addColumn<double>("despues");
        QTest::newRow("-3") << -3.0 << qint64(3) << 0.0;
        QTest::newRow("-8") << -8.0 << qint64(6) << -2.0;
        QTest::newRow("-2.5") << -2.5 << qint64(3) << 0.0;
    }
    void subir()
    {
        QFETCH(double, antes);
        QFETCH(qint64, subida);
        QFETCH(double, despues);
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Subir")), std::nullopt);
        // The level is set before the warning is built, so the raise it offers is worked out from
        // this value and not from the default.
        e.tomador().setNivelDelBarrido(antes);
        AvisoDeRuido a(e);
        QCOMPARE(a.subida(), subida);
        a.resize(a.sizeHint());
        a.show();
        PULSAR(a.subir());
        QCOMPARE(e.tomador().nivelDelBarrido(), despues);
        // Raising the level also moves the study on to the field screen of position 1, so one
        // click has two effects on the model.
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        // The button stays usable while there is room below 0. From -8 a second raise is possible,
        // from -3 it is not.
        QCOMPARE(a.subir()->isEnabled(), despues < 0);
    }

    // A take started and advancing in front leaves the noise canvas as it is drawn: the
    // chart behind the take window does not repaint. Only the start button, where there is
    // one, hides while the take runs and shows again once it ended.
    void unaTomaDejaElRuidoComoEsta_data()
    {
        QTest::addColumn<bool>("medido");
        QTest::newRow("noise measured") << true;
        QTest::newRow("nothing measured") << false;
    }
    void unaTomaDejaElRuidoComoEsta()
    {
        QFETCH(bool, medido);
        Proyecto p = Entorno::conUnaBocina(QStringLiteral("Ruido y toma"));
        if (medido)
            p.ruidos.push_back(ruido(38));
        EstudioFacade e;
        // The facade takes ownership of the test turns, and the raw pointer kept beside it is what
        // drives the take by hand. It is valid for as long as the facade holds them, and they are
        // installed before the study is opened.
        auto propios = std::make_unique<TurnosDePrueba>();
        TurnosDePrueba* turnos = propios.get();
        e.ponerTurnos(std::move(propios));
        e.abrir(p, std::nullopt);
        LienzoDeRuido l(e);
        l.resize(900, 600);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QCOMPARE(l.boton()->isVisible(), !medido);
        // Showing the canvas can leave paints still queued. They are let through before the
        // counter is attached, so that they are not blamed on the take.
        QTest::qWait(50);
        PinturasDe grafica(l.grafica());

        e.empezarToma(1);
        QVERIFY(turnos->enMarcha);
        QVERIFY(!l.boton()->isVisible());
        // The take moves from 0.1 to 0.5 in five steps. The pause after a step runs the event
        // loop, without which a repaint asked for by the canvas would not be delivered and the
        // count would stay at zero by mistake.
        for (int paso = 1; paso <= 5; ++paso) {
            turnos->avanzar(paso * 0.1);
            QTest::qWait(20);
        }
        // The count applies just to the measured case. With nothing measured the start button
        // hides when the take begins, and uncovering the chart under it may rightly repaint it.
        if (medido)
            QCOMPARE(grafica.cuantas, 0);
        turnos->terminarCon(8);
        // The end of the take is waited for, since the model may still be busy when terminarCon
        // returns. The button is then checked with a retry too, so its return may come a moment
        // later.
        QTRY_VERIFY(!e.midiendoAlgo());
        QTRY_COMPARE(l.boton()->isVisible(), !medido);
    }
};

// The macro writes a main that runs the private slots in order of declaration, pairing a test with
// its _data slot. The moc output is included after it because the Q_OBJECT class is declared in a
// .cpp file and not in a header.
QTEST_MAIN(Ruido)
#include "tst_ruido.moc"
