// The analysis canvas and its graphs, driven as a user drives them, offscreen: the tabs
// set the study model's tab, the graphs' pickers write the study model, and what a graph
// draws from its cache equals the study model's own analysis.

#include "tests/estudio/Analizable.h"
#include "tests/graficas/TextosPintados.h"

#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "Nucleo/Analisis/Analisis.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/GraficaCascada.h"
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Pantallas/Analisis/GraficaComparar.h"
#include "Dominio/Comun/Bandas.h"
#include "Pantallas/Analisis/GraficaDecaimiento.h"
#include "Pantallas/Analisis/GraficaModos.h"
#include "Pantallas/Analisis/GraficaReflexiones.h"
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Analisis/MapaSTI.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Primario.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThreadPool>

using namespace Analizable;
using L = Bocina::Letra;
using Pestana = EstudioFacade::PestanaDeAnalisis;

// Runs the analysis graphs against a real EstudioFacade and checks three things: what a click or
// key writes to it, what a graph shows or paints, and the pure functions that place axes, labels
// and colours. Tests that need figures open a package built by `medido`, ask a graph for its data,
// wait with `cuandoEste` or `esperarDatos`, and then compare with the facade or with numbers
// written in the rows. Data arrives from worker threads through the event loop, so a first ask may
// come back empty and a comparison has to follow the wait. The metatypes declared here let the
// data functions use these types as columns.
Q_DECLARE_METATYPE(Pestana)
Q_DECLARE_METATYPE(UsoDelCuarto)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// A measured project with two sweep sets whose takes have real responses in the package.
struct Medido {
    // The project as built in memory; `paquete` is what the tests open, so a change made to `p`
    // after `medido` returns does not reach them.
    Proyecto p;
    QString paquete;
};

// Builds the fixture most graph tests share: an older sweep with two takes at position 1, and a
// newer one with loudspeakers a and b at positions 1 and 2. The counts matter elsewhere:
// `comparar` expects 4 takes in the current sweep, and position 3 must stay without takes for
// `tomaIlegibleDiceElMotivo`. The temporary folder is shared by the whole class, so each caller
// passes a name of its own.
Medido medido(const QTemporaryDir& carpeta, const QString& nombre)
{
    Medido m{sala(nombre), {}};
    // The older sweep carries 0.9 and 0.8 in its bands, unlike the newer one, which takes the
    // helper's defaults.
    Barrido antes = barrido({medida(1, L::a, Bandas8(8, 0.9)), medida(1, L::b, Bandas8(8, 0.8))}, false);
    // Six days separate the two sweeps, so their order in time is fixed; `comparar` expects the
    // second one's legend key to read "anterior" for the first.
    antes.fecha = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
    Barrido despues = barrido({medida(1, L::a), medida(1, L::b), medida(2, L::a), medida(2, L::b)}, true);
    despues.fecha = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    // The takes of the newer sweep get a T30 equal to their T20, so figures based on either agree.
    for (Toma& t : despues.tomas)
        t.t30 = t.t20;
    m.p.barridos = {antes, despues};
    // The 0.5 is the reverberation the written audio carries: `decaimientoDeUnaBanda` analyses a
    // response from such a package and expects a T20 within 0.1 of it.
    m.paquete = conAudio(carpeta, m.p, nombre, 0.5);
    return m;
}

// Asks until the graph's cache answers (the first ask starts the work).
template <class F>
auto cuandoEste(F pedir)
{
    // Works for a callable whose result tests false until the answer is in, such as an optional.
    // After 20 s it gives back the last, still empty result instead of failing, so callers wrap it
    // in QVERIFY or check the value before using it.
    QElapsedTimer reloj;
    reloj.start();
    auto r = pedir();
    while (!r && reloj.elapsed() < 20000) {
        // qWait runs the event loop while it waits; a plain sleep would keep the worker's queued
        // answer from being delivered, and the loop would run to its limit.
        QTest::qWait(20);
        r = pedir();
    }
    return r;
}

// Brings both sources of figures to rest: the graphs' own cache, and then the facade's reading of
// take files. Tests call it before comparing the two, and many also call it last, so that
// background work has ended before their local facade is destroyed.
void esperarDatos(EstudioFacade& e)
{
    // Inside a helper this macro returns from the helper alone: after a timeout the test counts as
    // failed, but the calling function still goes on to its next line.
    QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(e).quieto(), 20000);
    // The study model reads the take files on a worker too, once asked for them.
    e.claridadDelBarrido();
    // The results of these two asks are dropped; they are made for the work they start, which the
    // next line waits for.
    e.respuestaEnAnalisis(24);
    // The order matters: first the pool's tasks finish, then the answers they posted to this
    // thread are delivered. Handling events before the wait could miss an answer posted a moment
    // later.
    Medicion::hilosDeFondo().waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// What the graph's chart says, as its paint draws it.
QStringList textosDe(const GraficaDeAnalisis& grafica)
{
    // The recording device has the size of the real chart, so the layout, and with it which texts
    // find room, is the one the user would see.
    const QSize tamano = grafica.lienzo()->size();
    TextosPintados textos(tamano);
    QPainter p(&textos);
    grafica.lienzo()->pintarEn(p, tamano);
    // The painter is closed before the list is read and before the device it paints on goes out of
    // scope.
    p.end();
    return textos.textos();
}

// Gives the graph on show as the type asked for, or null when the canvas is showing another kind,
// so QVERIFY on the result also checks which graph it is. The canvas keeps ownership.
template <class G>
G* graficaDe(LienzoAnalisis& lienzo)
{
    return qobject_cast<G*>(lienzo.grafica());
}

// Reads the keys' captions in the order they are shown, so a comparison checks order and number as
// well as wording.
QStringList nombresDe(const Teclas* teclas)
{
    QStringList nombres;
    for (const Opcion& o : teclas->opciones())
        nombres << o.nombre;
    return nombres;
}

// The point is in the coordinates of the row of keys, which is the widget PULSAR_EN is given along
// with it.
QPoint centroDeTecla(const Teclas* teclas, int indice)
{
    return teclas->rectDeTecla(indice).center().toPoint();
}

} // namespace

// Each private slot is a test that QtTest calls, once per row where a slot with the same name and
// `_data` exists. Each test makes its own facade and graphs; what they share is the temporary
// folder and the application-wide appearance, so package names must differ and a changed theme has
// to be put back.
class GraficasAnalisis : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        // Without a valid folder no package can be written; a failure in initTestCase makes QtTest
        // skip the remaining tests.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Pairs each tab with the class name its graph must report through the meta-object. The names
    // are plain strings, so renaming a graph class means changing its row here. QtTest stores the
    // literals as QString, which matches the column.
    void pestanas_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<QString>("clase");
        QTest::newRow("Decaimiento") << Pestana::decaimiento << "GraficaDecaimiento";
        QTest::newRow("Claridad") << Pestana::claridad << "GraficaClaridad";
        QTest::newRow("STI") << Pestana::sti << "MapaSTI";
        QTest::newRow("Cascada") << Pestana::cascada << "GraficaCascada";
        QTest::newRow("Respuesta") << Pestana::respuesta << "GraficaRespuesta";
        QTest::newRow("Modos") << Pestana::modos << "GraficaModos";
        QTest::newRow("Reflexiones") << Pestana::reflexiones << "GraficaReflexiones";
        QTest::newRow("Comparar") << Pestana::comparar << "GraficaComparar";
    }
    // Clicks one tab and follows the effect through: the facade's tab, the class of the graph on
    // show, and the marks on the whole row of tabs.
    void pestanas()
    {
        QFETCH(Pestana, pestana);
        QFETCH(QString, clase);
        EstudioFacade e;
        const Medido m = medido(carpeta, QStringLiteral("Pestanas") + clase);
        e.abrirArchivo(m.paquete);
        // Starts on a different tab from the one under test, so the click has something to change:
        // the STI row starts on the cascade and the other rows start on STI.
        e.ponerPestanaDeAnalisis(pestana == Pestana::sti ? Pestana::cascada : Pestana::sti);
        LienzoAnalisis lienzo(e);
        lienzo.resize(1180, 760);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));

        // The tabs are found by object name, which is the facade's own text value for that tab. A
        // null here means the name and the value have drifted apart.
        PestanaDeAnalisis* tecla = lienzo.findChild<PestanaDeAnalisis*>(EstudioFacade::valor(pestana));
        QVERIFY(tecla);
        PULSAR(tecla);
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(pestana));
        QCOMPARE(QString::fromLatin1(lienzo.grafica()->metaObject()->className()), clase);
        QVERIFY(tecla->marcada());
        // Exactly one tab may be marked, so the old one must lose its mark when the new one gains
        // it.
        for (auto* otra : lienzo.pestanas())
            QCOMPARE(otra->marcada(), otra == tecla);

        // Choosing it again changes nothing, not even the graph's own state.
        QWidget* antes = lienzo.grafica();
        // Comparing the pointers shows that the second click kept the same widget; a rebuilt graph
        // of the same class would pass a check by class name but lose its own choices.
        PULSAR(tecla);
        QCOMPARE(lienzo.grafica(), antes);
        esperarDatos(e);
    }

    // With no tab stored, the canvas falls back to the decay graph, but marks no tab, since
    // nothing has been chosen. The fallback is the canvas's, and the facade's value stays empty
    // until a click.
    void sinPestanaMuestraElDecaimiento()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("SinPestana")).paquete);
        QVERIFY(!e.pestanaDeAnalisis());
        LienzoAnalisis lienzo(e);
        lienzo.resize(900, 600);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        QVERIFY(graficaDe<GraficaDecaimiento>(lienzo));
        for (auto* p : lienzo.pestanas())
            QVERIFY(!p->marcada());
        QWidget* antes = lienzo.grafica();
        // The first tab is that of the graph already on show: clicking it turns the fallback into
        // a choice, which marks the tab and leaves the widget as it was.
        PULSAR(lienzo.pestanas().front());
        QVERIFY(lienzo.pestanas().front()->marcada());
        QCOMPARE(lienzo.grafica(), antes);
        esperarDatos(e);
    }

    // A graph's own choices start over whenever the canvas shows it anew.
    void estadoPropioEmpiezaDeNuevo()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Estado")).paquete);
        e.ponerPestanaDeAnalisis(Pestana::respuesta);
        LienzoAnalisis lienzo(e);
        lienzo.resize(900, 600);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        auto* g = graficaDe<GraficaRespuesta>(lienzo);
        auto* teclas = g->findChild<Teclas*>();
        QCOMPARE(nombresDe(teclas), (QStringList{"1/3 oct", "1/6 oct", "1/24 oct"}));
        // Key 2 is "1/24 oct", so the fraction becomes 24; the Left key below then moves to key 1,
        // "1/6 oct", and the fraction to 6.
        PULSAR_EN(teclas, centroDeTecla(teclas, 2));
        QCOMPARE(g->fraccion(), 24.0);
        QCOMPARE(teclas->indiceElegido(), 2);
        // The keyboard moves the choice as the pointer does.
        QTest::keyClick(teclas, Qt::Key_Left);
        QCOMPARE(g->fraccion(), 6.0);
        QCOMPARE(teclas->indiceElegido(), 1);
        e.ponerPestanaDeAnalisis(Pestana::modos);
        e.ponerPestanaDeAnalisis(Pestana::respuesta);
        // The graph is asked for again after the tab changes instead of trusting `g`. The value is
        // back at 3, the first key's 1/3 octave, although 6 was chosen before leaving.
        QCOMPARE(graficaDe<GraficaRespuesta>(lienzo)->fraccion(), 3.0);
        esperarDatos(e);
    }

    // Every graph with keys of its own: a choice made there is gone when its tab comes back.
    void cadaEleccionPropiaEmpiezaDeNuevo_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::newRow("Cascada") << Pestana::cascada;
        QTest::newRow("Respuesta") << Pestana::respuesta;
        QTest::newRow("Modos") << Pestana::modos;
        QTest::newRow("Reflexiones") << Pestana::reflexiones;
        QTest::newRow("Comparar") << Pestana::comparar;
    }
    // Picks another key, leaves the tab and returns, and expects the key that was chosen at first.
    // The starting index is read from the widget, so the test holds whatever each graph's default
    // is.
    void cadaEleccionPropiaEmpiezaDeNuevo()
    {
        QFETCH(Pestana, pestana);
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Propia") + EstudioFacade::valor(pestana)).paquete);
        e.ponerPestanaDeAnalisis(pestana);
        LienzoAnalisis lienzo(e);
        lienzo.resize(1180, 760);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        auto* teclas = lienzo.grafica()->findChild<Teclas*>();
        QVERIFY(teclas);
        const int inicial = teclas->indiceElegido();
        // Any key other than the starting one will do: from 0 it goes to 1, and from any other
        // index to 0.
        const int otra = inicial == 0 ? 1 : 0;
        PULSAR_EN(teclas, teclas->rectDeTecla(otra).center().toPoint());
        QCOMPARE(teclas->indiceElegido(), otra);

        // The tab has to change for the graph to be shown anew. Decay is the stopover, with STI in
        // its place should decay itself ever become a row.
        e.ponerPestanaDeAnalisis(pestana == Pestana::decaimiento ? Pestana::sti : Pestana::decaimiento);
        e.ponerPestanaDeAnalisis(pestana);
        // Looked up again because the keys belong to whichever graph the canvas shows now. They
        // must also be visible, so that a hidden leftover with the right index does not pass.
        teclas = lienzo.grafica()->findChild<Teclas*>();
        QVERIFY(teclas && teclas->isVisible());
        QCOMPARE(teclas->indiceElegido(), inicial);
        esperarDatos(e);
    }

    // A graph waits behind another tab without following the model; back on show it says
    // what the model says now.
    void unaGraficaQueVuelveSeAlcanza()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Alcanza")).paquete);
        e.ponerPestanaDeAnalisis(Pestana::modos);
        LienzoAnalisis lienzo(e);
        lienzo.resize(1180, 760);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        auto* modos = graficaDe<GraficaModos>(lienzo);
        QVERIFY(modos);
        // Makes sure the header does not hold "3.40" beforehand; otherwise finding it at the end
        // would prove nothing.
        QVERIFY(!modos->cabecera()->texto().contains(QStringLiteral("3.40")));

        e.ponerPestanaDeAnalisis(Pestana::respuesta);
        QVERIFY(modos->isHidden());
        // The room's height changes while the modes graph is hidden, which is the moment it does
        // not follow the model. The call must report success, or there would be nothing to catch
        // up with.
        QVERIFY(e.cambiarAltoDelRecinto(3.4));
        e.ponerPestanaDeAnalisis(Pestana::modos);
        // It is the same widget as before, so the new text comes from refreshing the old graph and
        // not from building another.
        QCOMPARE(lienzo.grafica(), modos);
        QVERIFY(modos->isVisible());
        QVERIFY2(modos->cabecera()->texto().contains(QStringLiteral("3.40")), qPrintable(modos->cabecera()->texto()));
        esperarDatos(e);
    }

    // Opens a project with one sweep and one take, where the comparison tab lacks something, and
    // checks that the banner shows the facade's own text and goes away on a tab that lacks
    // nothing.
    void avisoDeFalta()
    {
        Proyecto p = sala(QStringLiteral("Uno"));
        p.barridos = {barrido({medida(1, L::a)})};
        EstudioFacade e;
        // The project is opened from memory, with no package path.
        e.abrir(p, std::nullopt);
        e.ponerPestanaDeAnalisis(Pestana::comparar);
        LienzoAnalisis lienzo(e);
        lienzo.resize(900, 600);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        const auto falta = e.faltaEnAnalisis();
        QVERIFY(falta);
        QVERIFY(lienzo.aviso()->isVisible());
        QCOMPARE(lienzo.aviso()->texto(), falta->texto);
        // The banner stays a narrow strip on a 900-wide canvas: at most 636 wide, 620 plus an
        // allowance of 16.
        QVERIFY(lienzo.aviso()->geometry().width() <= 620 + 16);

        // The banner's button does what the lack says: measure again.
        PULSAR(lienzo.aviso()->boton());
        QCOMPARE(e.vista(), Vista(Vista::medicion));

        // The clarity graph has no lack with this same project, so changing the tab alone must
        // hide the banner.
        e.ponerPestanaDeAnalisis(Pestana::claridad);
        QVERIFY(!e.faltaEnAnalisis());
        QVERIFY(!lienzo.aviso()->isVisible());
    }

    // The loudspeaker picker of the graphs' headers: with "all" on the response, without it
    // on the modes, where the first loudspeaker stands in for "all".
    void elegirBocina_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<int>("elegida");
        QTest::newRow("with the all option") << Pestana::respuesta << QStringList{"Izq", "Der", "Las dos"} << 2;
        QTest::newRow("without it") << Pestana::modos << QStringList{"Izq", "Der"} << 0;
    }
    // Checks the picker in both directions: what it shows for the facade's value, and what a click
    // and the Home key write back.
    void elegirBocina()
    {
        QFETCH(Pestana, pestana);
        QFETCH(QStringList, nombres);
        QFETCH(int, elegida);
        Proyecto p = sala(QStringLiteral("Bocinas"));
        p.barridos = {barrido({medida(1, L::a), medida(1, L::b)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // The first member set to true stands for "all"; a choice made through the picker below
        // comes back with false and the letter of its loudspeaker.
        e.ponerBocinaEnAnalisis({true, L::a});
        e.ponerPestanaDeAnalisis(pestana);
        LienzoAnalisis lienzo(e);
        lienzo.resize(1100, 700);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        auto* g = qobject_cast<GraficaDeAnalisis*>(lienzo.grafica());
        QVERIFY(g && g->teclasDeBocina());
        Teclas* picker = g->teclasDeBocina();
        QCOMPARE(nombresDe(picker), nombres);
        QCOMPARE(picker->indiceElegido(), elegida);
        // Index 1 is "Der" in both rows, so the same click and the same expected letter b serve
        // with and without the "all" key.
        PULSAR_EN(picker, centroDeTecla(picker, 1));
        QCOMPARE(e.bocinaEnAnalisis(), (EstudioFacade::CualBocina{false, L::b}));
        QCOMPARE(picker->indiceElegido(), 1);
        // Home goes to the first key, "Izq", and must write the facade just as a click does, not
        // merely move the mark.
        QTest::keyClick(picker, Qt::Key_Home);
        QCOMPARE(e.bocinaEnAnalisis(), (EstudioFacade::CualBocina{false, L::a}));
        QCOMPARE(picker->indiceElegido(), 0);
        esperarDatos(e);
    }

    // The keys are "Todas" and "1 kHz", and a band outside those two gets a key of its own at the
    // end while it is chosen. Band indices climb by octaves: 1 is 125 Hz, 2 is 250 Hz and 4 is 1
    // kHz.
    void teclasDeBanda_data()
    {
        QTest::addColumn<std::optional<int>>("banda");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<int>("elegida");
        QTest::newRow("all bands") << std::optional<int>() << QStringList{"Todas", "1 kHz"} << 0;
        QTest::newRow("1 kHz") << std::optional(4) << QStringList{"Todas", "1 kHz"} << 1;
        QTest::newRow("125 Hz") << std::optional(1) << QStringList{"Todas", "1 kHz", "125 Hz"} << 2;
    }
    void teclasDeBanda()
    {
        QFETCH(std::optional<int>, banda);
        EstudioFacade e;
        // The band is set before the graph is built, so the test covers the keys as the
        // constructor leaves them; no project or window is needed.
        e.ponerBandaEnAnalisis(banda);
        GraficaDecaimiento g(e);
        QFETCH(QStringList, nombres);
        QFETCH(int, elegida);
        QCOMPARE(nombresDe(g.teclasDeBanda()), nombres);
        QCOMPARE(g.teclasDeBanda()->indiceElegido(), elegida);
    }

    // The legend's band keys are reached with Tab, one stop each, named for the band, and
    // Space on one does what its click does.
    void unaClaveDelDecaimientoPorTeclado()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Teclado")).paquete);
        // No band means all bands, the state in which the legend has one key per band.
        e.ponerBandaEnAnalisis(std::nullopt);
        e.ponerPosicionEnAnalisis(1);
        GraficaDecaimiento g(e);
        g.resize(1180, 760);
        g.show();
        // Key presses go to the focus widget, and focus needs an active window; exposure alone is
        // not enough.
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Waits for the decay data, so the legend is tested in its final state and not while the
        // graph is still calculating.
        QVERIFY(cuandoEste([&] { return g.datosActuales(); }));
        FilaDeClaves* leyenda = g.leyenda();
        g.teclasDeBanda()->setFocus(Qt::TabFocusReason);
        // Tabs on until the legend has the focus, with a limit of 20 presses so that a legend out
        // of the focus chain fails the comparison below instead of looping for ever.
        for (int i = 0; i < 20 && QApplication::focusWidget() != leyenda; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), leyenda);
        // Coming in with Tab lands on key 0. Three more Tabs reach key 3 and Shift+Tab steps back
        // to 2, which is 250 Hz; the accessible name changes with the key that has the focus.
        QCOMPARE(leyenda->claveConFoco(), 0);
        QTest::keyClick(leyenda, Qt::Key_Tab);
        QTest::keyClick(leyenda, Qt::Key_Tab);
        QTest::keyClick(leyenda, Qt::Key_Tab);
        QTest::keyClick(leyenda, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(leyenda->claveConFoco(), 2);
        QCOMPARE(leyenda->accessibleName(), QStringLiteral("250 Hz"));
        QTest::keyClick(leyenda, Qt::Key_Space);
        QCOMPARE(e.bandaEnAnalisis(), std::optional(2));
        // Past the last key Tab leaves the row.
        e.ponerBandaEnAnalisis(std::nullopt);
        // Choosing all bands again brings back the full row of keys; pending events are handled
        // first so that the legend has caught up before it takes the focus.
        QApplication::processEvents();
        // The focus is moved away first: giving it to a widget that already has it causes no
        // focus-in, and the Backtab reason on the next line would go unnoticed.
        g.teclasDeBanda()->setFocus(Qt::TabFocusReason);
        leyenda->setFocus(Qt::BacktabFocusReason);
        // Entering backwards starts at the last key, so one further Tab has to leave the legend.
        QCOMPARE(leyenda->claveConFoco(), int(Bandas::cuantas) - 1);
        QTest::keyClick(leyenda, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != leyenda);
    }

    // Clicking a band's key in the all-bands legend shows that band alone with its T20;
    // its ranges are those of the take's own analysis.
    void decaimientoDeUnaBanda()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Decae")).paquete);
        e.ponerBandaEnAnalisis(std::nullopt);
        e.ponerPosicionEnAnalisis(1);
        GraficaDecaimiento g(e);
        g.resize(1180, 760);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(cuandoEste([&] { return g.datosActuales(); }));
        // With all bands on show the data holds one decay per band, eight here; after the click
        // below it holds a single one.
        QCOMPARE(g.datosActuales()->bandas.size(), size_t(8));
        QCOMPARE(g.leyenda()->claves()[2].texto, QStringLiteral("250 Hz"));
        // Key 2 is the 250 Hz one, and the click writes band 2 to the facade, the same effect as
        // Space in the keyboard test.
        PULSAR_EN(g.leyenda(), g.leyenda()->rectDe(2).center());
        QCOMPARE(e.bandaEnAnalisis(), std::optional(2));
        // The choice of band is part of what is asked for, so the data has to be waited for again
        // before its size is read.
        const auto datos = cuandoEste([&] { return g.datosActuales(); });
        QVERIFY(datos);
        QCOMPARE(datos->bandas.size(), size_t(1));
        QCOMPARE(g.leyenda()->claves()[0].texto, QStringLiteral("caída medida"));

        // The same numbers as the band analysed straight from the take's response.
        const auto tomas = e.tomasDeUnaBocina();
        // The study model reads the take files on a worker: asked once, they are in when it is done.
        e.irs(tomas);
        Medicion::hilosDeFondo().waitForDone();
        QCoreApplication::sendPostedEvents();
        const auto irs = e.irs(tomas);
        QVERIFY(!irs.empty());
        const auto respuesta = irs.front();
        // Repeats the analysis outside the graph: the first take's response is filtered to the 250
        // Hz octave at 48 kHz and then analysed with the default requirements. Band, rate and
        // requirements must match the graph's own, or the ranges would differ for reasons that
        // have nothing to do with drawing.
        const auto banda = Decaimiento::analizarBanda(DSP::octava(respuesta, 250, 48000), 250, 48000,
                                                      Decaimiento::Exigencia{});
        QCOMPARE(datos->bandas[0].analisis.t20, banda.t20);
        QCOMPARE(datos->bandas[0].analisis.t30, banda.t30);
        QVERIFY(banda.t20);
        // Also ties the figure to the fixture: two equal but wrong results would pass the
        // comparisons above, while the audio was written for 0.5.
        QVERIFY(std::abs(*banda.t20 - 0.5) < 0.1);

        // The read-out reads the Schroeder curve under the pointer.
        const QRectF r = GraficaDecaimiento::plot(g.lienzo()->size());
        // Puts the pointer 0.1 / 1.4, about 7 %, of the way across the plot, where the curve has
        // values, and at mid height.
        QTest::mouseMove(g.lienzo(), QPointF(r.left() + r.width() * 0.1 / 1.4, r.center().y()).toPoint());
        QTRY_VERIFY(g.lienzo()->lecturaActual());
        const auto lectura = *g.lienzo()->lecturaActual();
        QVERIFY2(lectura.texto.contains(QStringLiteral("250 Hz ")), qPrintable(lectura.texto));
    }

    // Takes whose audio the reader refuses are not "no takes at this position": the decay
    // and response graphs say why the take could not be read.
    void tomaIlegibleDiceElMotivo_data()
    {
        QTest::addColumn<QByteArray>("tipo"); // what every take's audio is replaced by
        QTest::addColumn<QString>("motivo");
        QTest::newRow("cabecera hostil") << QByteArray("basura") << "No se pudo leer el audio «audio/";
        QTest::newRow("sin muestras") << QByteArray("vacio") << "no tiene muestras";
        QTest::newRow("NaN") << QByteArray("nan") << "tiene muestras que no son números";
    }
    // Replaces the audio of a good package before opening it, so the takes exist in the project
    // but give no response. Both graphs must then paint the reason, and only at a position without
    // takes may they say there are none.
    void tomaIlegibleDiceElMotivo()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(QString, motivo);
        const Medido m = medido(carpeta, QStringLiteral("Ilegible-") + QString::fromLatin1(tipo));
        QDir audio(m.paquete + QStringLiteral("/audio"));
        for (const QString& nombre : audio.entryList(QDir::Files)) {
            const QString ruta = audio.filePath(nombre);
            QVERIFY(QFile::remove(ruta));
            if (tipo == "basura") {
                QFile f(ruta);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // The file starts with the letters "caff" and goes on with 64 bytes of 0xff, so it
                // looks like the right kind of file at first and fails further in.
                f.write(QByteArray("caff") + QByteArray(64, '\xff'));
            } else {
                // These two are written by the normal writer, so the file itself is well formed:
                // 4800 samples that are not numbers, or no samples at all.
                const std::vector<float> muestras = tipo == "nan" ? std::vector<float>(4800, std::nanf("")) : std::vector<float>{};
                QVERIFY(escribirCaf(ruta, muestras, 48000));
            }
        }
        EstudioFacade e;
        e.abrirArchivo(m.paquete);
        e.ponerPosicionEnAnalisis(1);
        // The takes must be there; otherwise the graphs would be right to say there are none, and
        // the test would prove nothing.
        QVERIFY(!e.tomasDeUnaBocina().empty());
        GraficaDecaimiento g(e);
        g.resize(1180, 760);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const auto datos = cuandoEste([&] { return g.datosActuales(); });
        // An answer has arrived and says that there is no response; that is different from no
        // answer yet, which would leave `datos` empty.
        QVERIFY(datos && !datos->hayRespuesta);
        GraficaRespuesta respuesta(e);
        respuesta.resize(1180, 760);
        respuesta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&respuesta));
        const auto curva = cuandoEste([&] { return GraficaRespuesta::pedir(e, respuesta.fraccion()); });
        // Three levels are checked in turn: the cache has answered, the answer holds a curve
        // object, and that object has no main curve.
        QVERIFY(curva && *curva && !(*curva)->principal);
        // Matches the fixed opening and a fragment of the reason within the same text, since the
        // full message can include a file name that varies.
        const auto diceElMotivo = [&](const QStringList& textos) {
            return std::any_of(textos.begin(), textos.end(), [&](const QString& t) {
                return t.startsWith(QStringLiteral("No se pudo leer la toma: ")) && t.contains(motivo);
            });
        };
        // The casts give both pointers one type, which the braced list needs in order to be
        // deduced.
        for (const GraficaDeAnalisis* grafica : {static_cast<GraficaDeAnalisis*>(&g), static_cast<GraficaDeAnalisis*>(&respuesta)}) {
            const QStringList textos = textosDe(*grafica);
            QVERIFY2(diceElMotivo(textos), qPrintable(QString::fromLatin1(grafica->metaObject()->className()) + QLatin1Char(' ') + textos.join(u'|')));
            QVERIFY(!textos.contains(QStringLiteral("Sin tomas en esta posición")));
        }
        // Without takes at the position they still say so.
        e.ponerPosicionEnAnalisis(3);
        QVERIFY(cuandoEste([&] { return g.datosActuales(); }));
        QVERIFY(cuandoEste([&] { return GraficaRespuesta::pedir(e, respuesta.fraccion()); }));
        for (const GraficaDeAnalisis* grafica : {static_cast<GraficaDeAnalisis*>(&g), static_cast<GraficaDeAnalisis*>(&respuesta)})
            QVERIFY2(textosDe(*grafica).contains(QStringLiteral("Sin tomas en esta posición")),
                     qPrintable(textosDe(*grafica).join(u'|')));
    }

    // What each graph shows equals the study model's own figures.
    void claridadYSti()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Claro")).paquete);
        GraficaClaridad claridad(e);
        MapaSTI mapa(e);
        // This first ask is made to start the work; its result is not used.
        claridad.valores();
        // While the figures are worked out the map knows it, and says so rather than
        // "no takes".
        bool calculando = false;
        QVERIFY(mapa.medidos(&calculando).empty());
        QVERIFY(calculando);
        esperarDatos(e);
        // The flag is written on each call, so the same variable goes from true to false once the
        // work is done.
        mapa.medidos(&calculando);
        QVERIFY(!calculando);
        const auto delModelo = e.claridadDelBarrido();
        const auto valores = claridad.valores();
        for (size_t i = 0; i < valores.size(); ++i)
            QCOMPARE(valores[i], Resultados::valor(delModelo[i], e.parametroEnClaridad()));
        // Band 4, 1 kHz, must hold a value; otherwise the loop above could pass by comparing
        // empties with empties.
        QVERIFY(valores[4]);
        const auto sti = e.stiPorPosicion();
        const auto medidos = mapa.medidos();
        // The sizes are compared first because the loop indexes both lists with the same counter.
        QCOMPARE(medidos.size(), sti.size());
        for (size_t i = 0; i < sti.size(); ++i) {
            QCOMPARE(medidos[i].numero, sti[i].posicion);
            QCOMPARE(medidos[i].sti, sti[i].sti);
        }
    }

    // While a graph's data is worked out it says so, never an empty state that claims
    // there are no takes or no loudspeaker; once the data is in, that word is gone.
    void mientrasSeCalculaLoDice_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::newRow("Decaimiento") << Pestana::decaimiento;
        QTest::newRow("Claridad") << Pestana::claridad;
        QTest::newRow("Cascada") << Pestana::cascada;
        QTest::newRow("Respuesta") << Pestana::respuesta;
        QTest::newRow("Modos") << Pestana::modos;
        QTest::newRow("Reflexiones") << Pestana::reflexiones;
    }
    void mientrasSeCalculaLoDice()
    {
        QFETCH(Pestana, pestana);
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Calcula ") + EstudioFacade::valor(pestana)).paquete);
        e.ponerPosicionEnAnalisis(1);
        // Declared after the facade and therefore destroyed before it, as the graph keeps using
        // the facade it was built with.
        std::unique_ptr<GraficaDeAnalisis> g;
        switch (pestana) {
        case Pestana::decaimiento: g = std::make_unique<GraficaDecaimiento>(e); break;
        case Pestana::claridad: g = std::make_unique<GraficaClaridad>(e); break;
        case Pestana::cascada: g = std::make_unique<GraficaCascada>(e); break;
        case Pestana::respuesta: g = std::make_unique<GraficaRespuesta>(e); break;
        case Pestana::modos: g = std::make_unique<GraficaModos>(e); break;
        // The last row, reflections, falls to the default. A row added for another tab needs its
        // own case, or it would silently test the reflections graph.
        default: g = std::make_unique<GraficaReflexiones>(e); break;
        }
        g->resize(1180, 760);
        // Shown (which lays it out) but no event handled yet: the first paint asks for the
        // data, and the worker's answer can only come through the event loop.
        g->show();
        // Paints directly, without the event loop, so this is the moment the data is first asked
        // for and the answer cannot have arrived.
        const QStringList antes = textosDe(*g);
        QVERIFY2(antes.contains(QStringLiteral("Calculando…")), qPrintable(antes.join(u'|')));
        for (const QString& t : antes)
            QVERIFY2(!t.startsWith(QStringLiteral("Sin ")), qPrintable(t));
        esperarDatos(e);
        // The condition paints the chart again on each try, so it reads the current state and not
        // the texts recorded before.
        QTRY_VERIFY_WITH_TIMEOUT(!textosDe(*g).contains(QStringLiteral("Calculando…")), 20000);
        for (const QString& t : textosDe(*g))
            QVERIFY2(!t.startsWith(QStringLiteral("Sin ")), qPrintable(t));
    }

    // Each graph is asked once to start its work, then all are waited for together, and finally
    // each answer is compared with the facade's own for the same position and fraction.
    void respuestaModosYReflexiones()
    {
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Curvas")).paquete);
        e.ponerPosicionEnAnalisis(1);
        GraficaRespuesta::pedir(e, 3);
        GraficaModos modos(e);
        modos.picos();
        GraficaReflexiones reflexiones(e);
        reflexiones.datos();
        esperarDatos(e);
        // The same fraction, 3, is used as in the first ask; another would be a different request
        // with no answer waiting.
        QCOMPARE(*GraficaRespuesta::pedir(e, 3), e.respuestaEnAnalisis(3));
        QCOMPARE(modos.picos(), e.picosConModo());
        const auto delModelo = e.reflexionesEnAnalisis();
        // Requires a curve with values, so that the equality below is not one between two empty
        // results.
        QVERIFY(delModelo && !delModelo->etc.empty());
        QCOMPARE(reflexiones.datos()->etc, delModelo->etc);
        QCOMPARE(reflexiones.datos()->calculadas, delModelo->calculadas);
    }

    // A short, narrow graph (the window at its smallest beside a docked card) shows its
    // explanation whole and its header keys unsqueezed, and the canvas keeps some height.
    void cabeceraEnteraEnUnaGraficaBaja_data()
    {
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("holgada") << Pestana::reflexiones << QSize(700, 460);
        QTest::newRow("ventana mínima junto a la tarjeta") << Pestana::reflexiones << QSize(347, 258);
        QTest::newRow("más angosta") << Pestana::reflexiones << QSize(300, 280);
        QTest::newRow("teclas más anchas que la cabecera") << Pestana::respuesta << QSize(347, 258);
    }
    void cabeceraEnteraEnUnaGraficaBaja()
    {
        QFETCH(Pestana, pestana);
        QFETCH(QSize, tamano);
        EstudioFacade e;
        e.abrirArchivo(medido(carpeta, QStringLiteral("Baja")).paquete);
        e.ponerPestanaDeAnalisis(pestana);
        // Placed by its host, as the analysis canvas does: a window would grow to its layout's minimum.
        QWidget anfitrion;
        anfitrion.resize(tamano);
        // The graph is created with the host as its parent, which deletes it; the reference is
        // there only so that both kinds can go through the same checks.
        Grafica& g = pestana == Pestana::respuesta ? static_cast<Grafica&>(*new GraficaRespuesta(e, &anfitrion))
                                                   : *new GraficaReflexiones(e, &anfitrion);
        g.setGeometry(QRect(QPoint(), tamano));
        anfitrion.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anfitrion));
        QCoreApplication::processEvents();
        // Confirms the layout did not enlarge the graph; at a bigger size the checks below would
        // no longer be about the tight case.
        QCOMPARE(g.size(), tamano);
        const QString texto = g.cabecera()->texto();
        // The explanation has no name to be found by, so it is the label whose text equals the
        // header's own.
        QLabel* explicacion = nullptr;
        for (QLabel* l : g.cabecera()->findChildren<QLabel*>())
            if (l->text() == texto)
                explicacion = l;
        QVERIFY(explicacion);
        // A wrapped label needs more height as it gets narrower; being at least as tall as its
        // height for the present width means no line is cut off.
        QVERIFY2(explicacion->height() >= explicacion->heightForWidth(explicacion->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(explicacion->height()).arg(explicacion->heightForWidth(explicacion->width()))));
        // Keys must keep their natural width and also lie within the header, so neither squeezing
        // them nor letting them run over the edge passes.
        for (Teclas* t : g.cabecera()->findChildren<Teclas*>()) {
            QVERIFY(t->width() >= t->sizeHint().width());
            QVERIFY(g.cabecera()->rect().contains(t->geometry()));
        }
        QVERIFY(g.lienzo()->height() >= 72);
        // QRect's bottom() is the last row inside the rectangle, so a strict "less than" is enough
        // to keep chart and legend from sharing a row.
        QVERIFY(g.lienzo()->geometry().bottom() < g.leyenda()->geometry().top());
        QVERIFY(g.leyenda()->geometry().bottom() <= g.height());
    }

    void comparar()
    {
        EstudioFacade e;
        const Medido m = medido(carpeta, QStringLiteral("Compara"));
        e.abrirArchivo(m.paquete);
        GraficaComparar g(e);
        // From here on the local `medido` hides the function of that name, which is why the
        // package is made first.
        const auto medido = e.medido();
        QVERIFY(medido);
        const auto valores = GraficaComparar::valores(e.barridoEnAnalisis(), 0);
        // The bars must be the facade's averaged T20 band by band, not figures worked out a second
        // time in some other way.
        for (size_t i = 0; i < valores.size(); ++i)
            QCOMPARE(valores[i], medido->t20[i]);
        const auto claves = g.leyenda()->claves();
        // Four takes are two positions by two loudspeakers in the newer sweep; the second key
        // belongs to the older one.
        QVERIFY2(claves[0].texto.endsWith(QStringLiteral(" · 4 tomas")), qPrintable(claves[0].texto));
        QVERIFY2(claves[1].texto.contains(QStringLiteral("anterior")), qPrintable(claves[1].texto));
    }

    // The rows fit a tenth of headroom over the largest value with a floor of 1.0: 2.0 gives 2.2
    // and 3.0 gives 3.3, while 0.4 would give 0.44 and stays at 1.0.
    void topeDeComparar_data()
    {
        QTest::addColumn<double>("mayor");
        QTest::addColumn<double>("tope");
        QTest::newRow("short means") << 0.4 << 1.0;
        QTest::newRow("2 s") << 2.0 << 2.2;
        QTest::newRow("3 s") << 3.0 << 3.3;
    }
    void topeDeComparar()
    {
        QFETCH(double, mayor);
        QFETCH(double, tope);
        // The second series is eight empty values, so the top must come from the first alone and
        // missing bands must not disturb it.
        const std::vector<std::optional<double>> a{0.3, mayor}, b(8);
        QVERIFY(std::abs(GraficaComparar::tope(a, b, Objetivo{0.3, 0.05}) - tope) < 1e-9);
    }

    // C80 stands at -6 to 15 and widens when a value falls outside: -8.2 takes the foot down to
    // -9, while 3.1 leaves the top at 15. D50 keeps 0 to 1, and Ts, in milliseconds, starts at 0
    // and reaches 240 for a value of 230. The parameter travels as an int because its enum has no
    // metatype declared here.
    void ejeDeClaridad_data()
    {
        QTest::addColumn<int>("parametro");
        QTest::addColumn<double>("bajo");
        QTest::addColumn<double>("alto");
        QTest::addColumn<double>("y0");
        QTest::addColumn<double>("y1");
        QTest::newRow("C80 widened") << int(Claridad::Parametro::c80) << -8.2 << 3.1 << -9.0 << 15.0;
        QTest::newRow("C80 default") << int(Claridad::Parametro::c80) << 2.0 << 5.0 << -6.0 << 15.0;
        QTest::newRow("D50") << int(Claridad::Parametro::d50) << 0.31 << 0.74 << 0.0 << 1.0;
        QTest::newRow("Ts in ms") << int(Claridad::Parametro::ts) << 45.0 << 230.0 << 0.0 << 240.0;
    }
    void ejeDeClaridad()
    {
        QFETCH(int, parametro);
        QFETCH(double, bajo);
        QFETCH(double, alto);
        QFETCH(double, y0);
        QFETCH(double, y1);
        // The empty value in the middle stands for a band without a figure, which the axis has to
        // skip.
        const auto eje = GraficaClaridad::eje(Claridad::Parametro(parametro), {bajo, std::nullopt, alto});
        QCOMPARE(eje.y0, y0);
        QCOMPARE(eje.y1, y1);
    }

    // The ends go outward to tens within limits: -35 gives -40 and 12 gives 20; -75 stops at -60
    // while 48 gives 50; and a narrow -10 to 5 is still shown from -30 to 20.
    void rangoDeRespuesta_data()
    {
        QTest::addColumn<double>("bajo");
        QTest::addColumn<double>("alto");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("-35 … +12") << -35.0 << 12.0 << -40.0 << 20.0;
        QTest::newRow("-75 … +48") << -75.0 << 48.0 << -60.0 << 50.0;
        QTest::newRow("-10 … +5") << -10.0 << 5.0 << -30.0 << 20.0;
    }
    void rangoDeRespuesta()
    {
        QFETCH(double, bajo);
        QFETCH(double, alto);
        Resultados::CurvaDeRespuesta c;
        c.f = {100, 200, 300};
        // The NaN between the two levels must not reach the range: it marks a point without a
        // level, and comparisons with it are false.
        c.principal = std::vector<double>{bajo, NAN, alto};
        QFETCH(double, lo);
        QFETCH(double, hi);
        QCOMPARE(GraficaRespuesta::rango(c), std::pair(lo, hi));
    }

    // Fixes the geometry for an 800 by 400 chart with 16 slices. The numbers hang together:
    // sixteen steps of 6.5 are 104, and 24 + 104 gives the 128 where the front begins.
    void proyeccionDeCascada()
    {
        const auto p = GraficaCascada::proyeccion(QSizeF(800, 400), 16);
        QCOMPARE(p.dx, 9.0);
        QCOMPARE(p.dy, 6.5);
        QCOMPARE(p.base, QRectF(40, 24, 566, 232));
        QCOMPARE(p.frente.topLeft(), QPointF(40, 128));
        QCOMPARE(GraficaCascada::proyeccion(QSizeF(800, 400), 2).a, 1.0);
    }

    // The zones' names and the Schroeder label of the response read clear of its curve, at
    // sizes from the smallest window's graph up: a flat curve leaves them at the top of
    // their zones, a peak up to the top of the plot moves the bass name, a curve swinging
    // over the whole height sends every name to the strip above the plot.
    void rotulosLibresDeCurvas_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QSize>("tamano");
        for (const char* forma : {"plana", "pico en los graves", "de arriba abajo"})
            for (const QSize tamano : {QSize(480, 170), QSize(760, 360), QSize(1100, 520)})
                QTest::addRow("%s %dx%d", forma, tamano.width(), tamano.height()) << QString::fromLatin1(forma) << tamano;
    }
    void rotulosLibresDeCurvas()
    {
        QFETCH(QString, forma);
        QFETCH(QSize, tamano);
        Resultados::CurvaDeRespuesta curva;
        std::vector<double> niveles;
        // 220 points evenly spaced on a logarithmic axis: i = 0 gives 20 Hz and i = 219 gives 20 ×
        // 1000 = 20000 Hz, the two ends of the axis used below.
        for (int i = 0; i < 220; ++i) {
            const double f = 20 * std::pow(1000.0, i / 219.0);
            curva.f.push_back(f);
            if (forma == QLatin1String("plana"))
                niveles.push_back(0);
            else if (forma == QLatin1String("pico en los graves"))
                niveles.push_back(27 * std::exp(-std::pow(std::log2(f / 90), 2) * 4));
            else
                niveles.push_back(i % 2 ? 100.0 : -100.0);  // clamped to the top and the foot
        }
        curva.principal = niveles;
        const GraficaRespuesta::Curva c(curva);
        // 180 Hz lies within the bass zone, 20 to 250, so the label of this mark competes for room
        // with the name "graves".
        const double schroeder = 180;
        const auto rotulos = GraficaRespuesta::colocar(c, tamano, schroeder, Cifras::rotuloDeSchroeder(schroeder, false));
        const QRectF r = GraficaRespuesta::plot(tamano);
        const auto [lo, hi] = GraficaRespuesta::rango(c);
        // Rebuilds the drawn line with the same plot, frequency limits and range the placement
        // uses; with other axes the crossing checks would be about another line. The curve has no
        // gaps, so it must come out as a single piece.
        const QList<QPolygonF> lineas = curvaEnEjes(Ejes::log(r, 20, 20000, lo, hi), curva.f, niveles).toSubpathPolygons();
        QCOMPARE(lineas.size(), 1);
        const QPolygonF& linea = lineas.front();
        const std::pair<const char*, std::pair<double, double>> zonas[] = {
            {"graves", {20, 250}}, {"medios", {250, 4000}}, {"agudos", {4000, 20000}}};
        QCOMPARE(rotulos.zonas.size(), size_t(3));
        const Ejes e = Ejes::log(r, 20, 20000, lo, hi);
        for (size_t i = 0; i < 3; ++i) {
            const auto& caja = rotulos.zonas[i];
            QVERIFY2(caja, zonas[i].first);
            // The limit is the whole chart and not the plot, because names may move to the strip
            // above it.
            QVERIFY(QRectF(QPointF(0, 0), QSizeF(tamano)).contains(*caja));
            QVERIFY2(!TextoDeGrafica::cruza(linea, *caja), zonas[i].first);
            // The usual place of the name, at the top of its zone. A flat curve must leave the
            // name exactly there, so moving without need also fails.
            const auto arriba = ZonasDeFrecuencia::cajaDelNombre(r, QString::fromLatin1(zonas[i].first),
                                                                 e.x(zonas[i].second.first), e.x(zonas[i].second.second));
            if (forma == QLatin1String("plana"))
                QCOMPARE(*caja, *arriba);
            if (forma == QLatin1String("de arriba abajo"))
                QVERIFY2(caja->bottom() <= r.top(), zonas[i].first);
        }
        // In the short plot the peak runs through the bass name's usual place.
        if (forma == QLatin1String("pico en los graves") && tamano.height() < 200)
            QVERIFY(TextoDeGrafica::cruza(linea, *ZonasDeFrecuencia::cajaDelNombre(r, QStringLiteral("graves"), e.x(20), e.x(250))));
        QVERIFY(rotulos.marca);
        // The swinging curve covers the plot from top to foot, so the mark's label is not required
        // to be clear of it in that case; in all forms it must exist and not overlap a zone's
        // name.
        if (forma != QLatin1String("de arriba abajo"))
            QVERIFY(!TextoDeGrafica::cruza(linea, *rotulos.marca));
        for (const auto& caja : rotulos.zonas)
            QVERIFY(!caja->intersects(*rotulos.marca));
    }

    // Every coloured text a chart draws through `legible` (the zones' names at their
    // opacity, the target's mint, the Schroeder coral, amber marks, the accent's T20) reads
    // at 4.5:1 on every surface a chart lies on, and on a zone's tint, in both themes and
    // with every accent.
    void tintasDeGraficasSeLeen()
    {
        for (const Primario acento : Primario::todos())
            for (const Tema tema : {Tema::claro, Tema::oscuro}) {
                // Colours are read through `actual()` after the appearance is set, so the lists of
                // inks and surfaces are built again for each theme and accent.
                Apariencia::compartida().aplicar(tema, acento);
                const QColor lienzo = Fichas::lienzo().actual();
                std::vector<std::pair<QString, QColor>> tintas{{QStringLiteral("menta"), Fichas::menta().actual()},
                                                               {QStringLiteral("coral"), Fichas::coral().actual()},
                                                               {QStringLiteral("ambar"), Fichas::ambar().actual()},
                                                               {QStringLiteral("acento"), colorDeAcento()}};
                std::vector<std::pair<QString, QColor>> fondos{
                    {QStringLiteral("lienzo"), lienzo},          {QStringLiteral("panel"), Fichas::panel().actual()},
                    {QStringLiteral("region"), Fichas::region().actual()}, {QStringLiteral("inset"), Fichas::inset().actual()},
                    {QStringLiteral("hondo"), Fichas::hondo().actual()}};
                for (const char* zona : {"graves", "medios", "agudos"}) {
                    QColor tinta = ZonasDeFrecuencia::color(QString::fromLatin1(zona));
                    // The tint is copied while the colour is still opaque; then the name's ink
                    // gets 0.75 and the background tint 0.045.
                    QColor tinte = tinta;
                    tinta.setAlphaF(0.75);
                    tinte.setAlphaF(0.045);
                    tintas.emplace_back(QString::fromLatin1(zona), tinta);
                    // The tint is laid over the canvas colour first, since contrast has to be
                    // measured against the colour that is finally seen.
                    fondos.emplace_back(QStringLiteral("tinte de ") + QString::fromLatin1(zona), Contraste::sobre(tinte, lienzo));
                }
                for (const auto& [nombre, tinta] : tintas) {
                    // `legible` is given the ink but not the surface, so one result must do for
                    // all the backgrounds: 7 inks on 8 surfaces, 56 pairs for each theme and
                    // accent.
                    const QColor leida = TextoDeGrafica::legible(tinta);
                    for (const auto& [donde, fondo] : fondos) {
                        const double r = Contraste::razon(leida, fondo);
                        QVERIFY2(r >= Contraste::minimoDeTexto,
                                 qPrintable(QStringLiteral("%1 %2 %3 on %4: %5:1")
                                                .arg(acento.nombre(), tema == Tema::claro ? QStringLiteral("light") : QStringLiteral("dark"),
                                                     nombre, donde)
                                                .arg(r, 0, 'f', 2)));
                    }
                }
            }
        // The appearance is shared by the whole application, so it is put back for the tests that
        // run afterwards.
        Apariencia::compartida().aplicar(Tema::sistema, Primario::violeta);
    }

    // Whether a line crosses a box, and the first free place among candidates.
    void lineasYCajas_data()
    {
        QTest::addColumn<QPolygonF>("linea");
        QTest::addColumn<QRectF>("caja");
        QTest::addColumn<bool>("cruza");
        const QRectF caja(40, 40, 20, 10);
        QTest::newRow("pasa por en medio") << QPolygonF{{0, 45}, {100, 45}} << caja << true;
        QTest::newRow("en diagonal sin punto dentro") << QPolygonF{{30, 30}, {70, 60}} << caja << true;
        QTest::newRow("un punto dentro") << QPolygonF{{0, 0}, {50, 45}} << caja << true;
        QTest::newRow("por encima") << QPolygonF{{0, 30}, {100, 30}} << caja << false;
        QTest::newRow("rodea la esquina") << QPolygonF{{30, 38}, {62, 38}, {62, 60}} << caja << false;
        QTest::newRow("un solo punto fuera") << QPolygonF{{10, 10}} << caja << false;
        QTest::newRow("vacía") << QPolygonF{} << caja << false;
    }
    void lineasYCajas()
    {
        QFETCH(QPolygonF, linea);
        QFETCH(QRectF, caja);
        QFETCH(bool, cruza);
        QCOMPARE(TextoDeGrafica::cruza(linea, caja), cruza);
        // Among candidates the first the line misses, inside the frame, wins.
        const QRectF libre(40, 80, 20, 10), fuera(190, 40, 20, 10);
        const auto elegida = TextoDeGrafica::libreDeLineas({fuera, caja, libre}, QRectF(0, 0, 200, 100), {linea}, {}, 0);
        // When the line crosses the box, the next candidate wins; when it does not, the box itself
        // comes first, and `libre` is not chosen although it is free too.
        QCOMPARE(elegida, std::optional(cruza ? libre : caja));
        // A box taken by another text is no place either.
        QCOMPARE(TextoDeGrafica::libreDeLineas({caja}, QRectF(0, 0, 200, 100), {}, {caja.translated(5, 0)}),
                 std::optional<QRectF>());
    }

    // Peak labels, loudest first, in a 200 × 100 frame; an empty box in `puestos` is a label left out.
    void apilarRotulos_data()
    {
        QTest::addColumn<QList<QRectF>>("pedidos");
        QTest::addColumn<QList<QRectF>>("ocupados");
        QTest::addColumn<QList<QRectF>>("puestos");
        const QRectF a(50, 60, 40, 10);
        QTest::newRow("apartados, cada uno en su lugar")
            << QList<QRectF>{a, {120, 60, 40, 10}} << QList<QRectF>{} << QList<QRectF>{a, {120, 60, 40, 10}};
        QTest::newRow("el más débil sube sobre el otro")
            << QList<QRectF>{a, {70, 62, 40, 10}} << QList<QRectF>{} << QList<QRectF>{a, {70, 48, 40, 10}};
        QTest::newRow("el tercero sube sobre los dos")
            << QList<QRectF>{a, {70, 62, 40, 10}, {60, 55, 40, 10}} << QList<QRectF>{}
            << QList<QRectF>{a, {70, 48, 40, 10}, {60, 36, 40, 10}};
        QTest::newRow("más cerca que la separación se aparta")
            << QList<QRectF>{a, {91, 60, 40, 10}} << QList<QRectF>{} << QList<QRectF>{a, {91, 48, 40, 10}};
        QTest::newRow("sin lugar arriba se queda fuera")
            << QList<QRectF>{{50, 5, 40, 10}, {60, 8, 40, 10}} << QList<QRectF>{}
            << QList<QRectF>{{50, 5, 40, 10}, QRectF()};
        QTest::newRow("esquiva otro texto")
            << QList<QRectF>{a} << QList<QRectF>{{40, 65, 30, 10}} << QList<QRectF>{{50, 53, 40, 10}};
        QTest::newRow("fuera del marco no se pone")
            << QList<QRectF>{{180, 60, 40, 10}, a} << QList<QRectF>{} << QList<QRectF>{QRectF(), a};
    }
    void apilarRotulos()
    {
        QFETCH(QList<QRectF>, pedidos);
        QFETCH(QList<QRectF>, ocupados);
        QFETCH(QList<QRectF>, puestos);
        const auto r = TextoDeGrafica::apilar({pedidos.begin(), pedidos.end()}, QRectF(0, 0, 200, 100),
                                              {ocupados.begin(), ocupados.end()});
        // One result per label asked for, in the same order, with left-out labels as empty values;
        // without this a caller could not tell which box belongs to which peak.
        QCOMPARE(r.size(), size_t(puestos.size()));
        for (qsizetype i = 0; i < puestos.size(); ++i)
            QCOMPARE(r[size_t(i)].value_or(QRectF()), puestos[i]);
    }

    // The edges belong to the better side: exactly 0.60 in a classroom and 0.50 in a restaurant
    // are green, and exactly 0.30 is amber. The same 0.51 that is green for the restaurant would
    // be amber for the classroom.
    void sti_data()
    {
        QTest::addColumn<UsoDelCuarto>("uso");
        QTest::addColumn<double>("sti");
        QTest::addColumn<QString>("color");
        // Just below, at and just above each edge: the room's required STI, then 0.30.
        QTest::newRow("aula 0.59") << UsoDelCuarto::aula << 0.59 << "ambar";
        QTest::newRow("aula 0.60") << UsoDelCuarto::aula << 0.60 << "verde";
        QTest::newRow("aula 0.61") << UsoDelCuarto::aula << 0.61 << "verde";
        QTest::newRow("restaurante 0.49") << UsoDelCuarto::restaurante << 0.49 << "ambar";
        QTest::newRow("restaurante 0.50") << UsoDelCuarto::restaurante << 0.50 << "verde";
        QTest::newRow("restaurante 0.51") << UsoDelCuarto::restaurante << 0.51 << "verde";
        QTest::newRow("0.29") << UsoDelCuarto::aula << 0.29 << "rojo";
        QTest::newRow("0.30") << UsoDelCuarto::aula << 0.30 << "ambar";
        QTest::newRow("0.31") << UsoDelCuarto::aula << 0.31 << "ambar";
    }
    void sti()
    {
        QFETCH(UsoDelCuarto, uso);
        QFETCH(double, sti);
        QFETCH(QString, color);
        Proyecto p = sala(QStringLiteral("Sti"));
        p.uso = uso;
        EstudioFacade e;
        // The project has no sweeps added here; the colour depends on the value passed in and on
        // the room's use.
        e.abrir(p, std::nullopt);
        MapaSTI mapa(e);
        // The expected colours are looked up when the test runs and not written in the rows, since
        // they change with the theme.
        const QColor esperado = color == QLatin1String("verde")   ? Fichas::verde().actual()
                                : color == QLatin1String("ambar") ? Fichas::ambar().actual()
                                                                  : Fichas::rojo().actual();
        QCOMPARE(mapa.color(sti), esperado);
    }

    // Pairs of values on either side of the edges 0.30, 0.45, 0.60 and 0.75; each edge already
    // takes the better word.
    void calidadDelSti_data()
    {
        QTest::addColumn<double>("sti");
        QTest::addColumn<QString>("palabra");
        QTest::newRow("0.74") << 0.74 << "bueno";
        QTest::newRow("0.75") << 0.75 << "excelente";
        QTest::newRow("0.59") << 0.59 << "regular";
        QTest::newRow("0.60") << 0.60 << "bueno";
        QTest::newRow("0.44") << 0.44 << "pobre";
        QTest::newRow("0.45") << 0.45 << "regular";
        QTest::newRow("0.29") << 0.29 << "malo";
        QTest::newRow("0.30") << 0.30 << "pobre";
    }
    void calidadDelSti()
    {
        QFETCH(double, sti);
        QFETCH(QString, palabra);
        QCOMPARE(MapaSTI::calidad(sti), palabra);
    }

    // The energy-time curve's values lie one whole-sample block apart; drawing them 0.1 ms
    // apart would stretch time by a fifth at 48 kHz. A reflection 10 ms after the direct
    // sound must read 10 ms on the axis at both rates.
    void tiempoDeLaCurvaDeEnergia_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("paso");
        QTest::newRow("44.1 kHz") << 44100.0 << 4 / 44.1;
        QTest::newRow("48 kHz") << 48000.0 << 4 / 48.0;
    }
    void tiempoDeLaCurvaDeEnergia()
    {
        QFETCH(double, fs);
        QFETCH(double, paso);
        QVERIFY(std::abs(GraficaReflexiones::msPorValor(fs) - paso) < 1e-12);

        std::vector<float> ir(size_t(fs * 0.3), 0.0f);
        // The direct sound sits 50 ms into the response, so the test also relies on the curve
        // being counted from the direct sound and not from the first sample.
        const size_t directo = size_t(fs * 0.05);
        ir[directo] = 1.0f;
        // At 48 kHz the reflection comes 480 samples later, which is 120 values of the curve. Read
        // at 0.1 ms each they would give 12 ms instead of 10.
        ir[directo + size_t(std::lround(fs * 0.010))] = 0.5f;
        const auto etc = Analisis::energiaTiempo(Resultados::alDirecto(ir, fs), fs, 200);
        QVERIFY(etc.size() > 200);
        // The loudest value near 10 ms after the direct sound.
        size_t pico = 0;
        for (size_t i = 0; i < etc.size(); ++i) {
            const double t = GraficaReflexiones::tiempoDelValor(i, fs);
            // The window from 5 to 15 ms keeps the louder direct sound out of the search. Index 0
            // can mean "none yet" because its time lies before the window.
            if (t > 5 && t < 15 && (pico == 0 || etc[i] > etc[pico]))
                pico = i;
        }
        // The tolerance is wider than one step of the curve and far narrower than the 2 ms error a
        // fixed 0.1 ms step would bring at 48 kHz.
        QVERIFY2(std::abs(GraficaReflexiones::tiempoDelValor(pico, fs) - 10) < 0.15,
                 qPrintable(QString::number(GraficaReflexiones::tiempoDelValor(pico, fs))));
        // Going from index to time and back must give the same index, so that the read-out under
        // the pointer names the value drawn there.
        QCOMPARE(GraficaReflexiones::valorEn(GraficaReflexiones::tiempoDelValor(pico, fs), fs), (long long)pico);
    }

    // Labels of reflections close in time are stacked: 10, 10.5 and 11 ms take floors 0, 1 and 2,
    // while 30 ms has room again on floor 0. The second half shows that at 12 ms a level of -15 dB
    // counts as early and strong, and -20 dB does not.
    void pisosDeReflexiones()
    {
        std::vector<Acustica::Reflexion> r(4);
        r[0].retrasoMS = 10, r[1].retrasoMS = 10.5, r[2].retrasoMS = 11, r[3].retrasoMS = 30;
        QCOMPARE(GraficaReflexiones::pisos(r, 600, 40), (std::vector<int>{0, 1, 2, 0}));
        Acustica::Reflexion x;
        x.retrasoMS = 12, x.nivelDB = -15;
        QVERIFY(GraficaReflexiones::prontoYFuerte(x));
        x.nivelDB = -20;
        QVERIFY(!GraficaReflexiones::prontoYFuerte(x));
    }
};

// Makes the main function, with the application object the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(GraficasAnalisis)
#include "tst_graficas_analisis.moc"
