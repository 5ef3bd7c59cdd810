// The study window's frame from the keyboard alone: Tab and Shift+Tab from the canvas
// reach the frame's controls in the window's reading order, each shows the focus ring,
// and Space does what a click does.

#include "Banco.h"

#include "Pantallas/Estudio/BarraDeActividad.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/CajaDeHerramientas.h"
#include "Pantallas/Estudio/ColumnaDePanel.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "Pantallas/Aislamiento/DosRecintos.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Plano/ControlesDeVista.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Estudio/Pintura.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "tests/Pulsar.h"
#include "tests/Visible.h"
#include "tests/estudio/Analizable.h"
#include "../plano/Sala.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

#include <functional>
#include <map>

namespace {

// Where a widget lies in the window's reading order.
enum class Region { barraSuperior, pestanas, opciones, herramientas, columnaIzquierda, lienzo, columnaDerecha, pasos, actividad, estado, otra };

Region regionDe(VentanaEstudio& v, QWidget* w)
{
    const std::pair<QWidget*, Region> regiones[] = {
        {v.barraSuperior(), Region::barraSuperior}, {v.pestanas(), Region::pestanas},
        {v.barraDeOpciones(), Region::opciones},    {v.caja(), Region::herramientas},
        {v.columnaIzquierda(), Region::columnaIzquierda}, {v.lienzo(), Region::lienzo},
        {v.columnaDerecha()->pasos(), Region::pasos}, {v.columnaDerecha(), Region::columnaDerecha},
        {v.barraDeActividad(), Region::actividad},  {v.barraDeEstado(), Region::estado},
    };
    for (const auto& [raiz, region] : regiones)
        if (raiz && (raiz == w || raiz->isAncestorOf(w)))
            return region;
    return Region::otra;
}

// The canvas holds the focus as a click on it leaves it.
void enfocarElLienzo(Banco& b)
{
    Plano* plano = visible<Plano>(b.ventana->lienzo());
    QVERIFY(plano);
    plano->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(plano->hasFocus());
}

void tab(bool adelante)
{
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, Qt::Key_Tab, adelante ? Qt::NoModifier : Qt::ShiftModifier);
}

// The design view with its plan on show.
LienzoDiseno* enElDiseno(Banco& b)
{
    b.m().ponerVista(Vista::diseno);
    b.m().ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::plano);
    LienzoDiseno* lienzo = nullptr;
    for (int i = 0; i < 100 && !(lienzo && lienzo->plano() && lienzo->plano()->isVisible()); ++i) {
        QTest::qWait(20);
        lienzo = visible<LienzoDiseno>(b.ventana->lienzo());
    }
    return lienzo;
}

// Tab from the tool box's last stop (the place bar's where no tools show), as a person
// comes to the canvas, until `objetivo` holds the focus; false when it never does.
bool alcanzarConTab(Banco& b, QWidget* objetivo)
{
    QWidget* ultima = nullptr;
    for (QWidget* raiz : {static_cast<QWidget*>(b.ventana->barraDeOpciones()), static_cast<QWidget*>(b.ventana->caja())})
        for (QWidget* w = b.ventana->nextInFocusChain(); w && w != b.ventana.get(); w = w->nextInFocusChain())
            if (raiz->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                ultima = w;
    if (!ultima)
        return false;
    ultima->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 60 && QApplication::focusWidget() && QApplication::focusWidget() != objetivo; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return objetivo->hasFocus();
}

// An insulation sample open and active in the view given.
void abrirAislamiento(Banco& b, const Proyecto& proyecto, Vista vista)
{
    b.m().abrir(proyecto, std::nullopt);
    b.m().ponerActivoID(b.m().abiertos().back().proyecto.id);
    b.m().ponerVista(vista);
}

// The plan test room with a sweep set to analyse.
Proyecto salaConBarrido()
{
    Proyecto p = Sala::proyecto();
    p.barridos = {Analizable::barrido({Analizable::medida(1, Bocina::Letra::a), Analizable::medida(1, Bocina::Letra::b)})};
    return p;
}

// What the window shows on the screen over `w`, as its last paints left it.
QImage enLaPantalla(QWidget* w)
{
    const QPoint esquina = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()->grabWindow(w->window()->winId(), esquina.x(), esquina.y(), w->width(), w->height()).toImage();
}

// A control of the frame, which way Tab reaches it from the canvas, and (found in a fresh
// window) the control with a test of whether Space has done its click's work.
struct Control {
    bool adelante = true;
    std::function<std::pair<QWidget*, std::function<bool()>>(Banco&)> preparar;
};

// A state of the study window, brought about as a person does.
struct Estado {
    std::function<void(Banco&)> preparar;
};

} // namespace

Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(Proyecto)
Q_DECLARE_METATYPE(Estado)
Q_DECLARE_METATYPE(std::function<int(const Proyecto&)>)

class PruebaTeclado : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With a tool in hand, Return or Space on the plan puts down what a click at the middle
    // of the plan would; the history gets one step for it.
    void unaTeclaEnElPlanoPoneLoQueUnClic_data()
    {
        QTest::addColumn<int>("vista");
        QTest::addColumn<int>("herramienta");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<std::function<int(const Proyecto&)>>("cuenta");
        const std::function<int(const Proyecto&)> bocinas = [](const Proyecto& p) { return int(p.recinto().bocinas.size()); };
        const std::function<int(const Proyecto&)> aberturas = [](const Proyecto& p) { return int(p.recinto().aberturas.size()); };
        const std::function<int(const Proyecto&)> escucha = [](const Proyecto& p) { return p.recinto().escucha ? 1 : 0; };
        const std::function<int(const Proyecto&)> piezas = [](const Proyecto& p) {
            int n = 0;
            for (const Version& v : p.versiones)
                n += int(v.piezas.size());
            return n;
        };
        QTest::newRow("bocina, Retorno") << int(Vista::recinto) << int(Herramienta::bocina) << int(Qt::Key_Return) << bocinas;
        QTest::newRow("abertura, Espacio") << int(Vista::recinto) << int(Herramienta::abertura) << int(Qt::Key_Space) << aberturas;
        QTest::newRow("escucha, Retorno") << int(Vista::recinto) << int(Herramienta::escucha) << int(Qt::Key_Return) << escucha;
        QTest::newRow("pieza, Espacio") << int(Vista::diseno) << int(Herramienta::pieza) << int(Qt::Key_Space) << piezas;
    }
    void unaTeclaEnElPlanoPoneLoQueUnClic()
    {
        QFETCH(int, vista);
        QFETCH(int, herramienta);
        QFETCH(int, tecla);
        QFETCH(std::function<int(const Proyecto&)>, cuenta);
        Banco b(false);
        Proyecto sala = Sala::proyecto();
        sala.recinto().bocinas.clear();
        sala.recinto().escucha.reset();
        sala.recinto().aberturas.clear();
        b.m().abrir(sala, std::nullopt);
        if (Vista::Caso(vista) == Vista::diseno)
            QVERIFY(enElDiseno(b));
        else
            b.m().ponerVista(Vista::Caso(vista));
        b.m().ponerHerramienta(Herramienta::Caso(herramienta));
        QTest::qWait(50);
        Plano* plano = visible<Plano>(b.ventana->lienzo());
        QVERIFY(plano);
        plano->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(plano->hasFocus());
        const int antes = cuenta(*b.m().proyecto());
        QTest::keyClick(plano, Qt::Key(tecla));
        QCOMPARE(cuenta(*b.m().proyecto()), antes + 1);
        // A modifier makes it some other key's business.
        QTest::keyClick(plano, Qt::Key(tecla), Qt::ControlModifier);
        QCOMPARE(cuenta(*b.m().proyecto()), antes + 1);
    }

    // The arrows go over the objects a click on the plan selects, forward and back, and
    // round at either end.
    void lasFlechasEligenLoDelPlano_data()
    {
        QTest::addColumn<int>("vista");
        QTest::newRow("recinto") << int(Vista::recinto);
        QTest::newRow("medición") << int(Vista::medicion);
        QTest::newRow("diseño") << int(Vista::diseno);
    }
    void lasFlechasEligenLoDelPlano()
    {
        QFETCH(int, vista);
        Banco b(false);
        const Proyecto sala = Sala::conPosiciones(3);
        b.m().abrir(sala, std::nullopt);
        const bool diseno = Vista::Caso(vista) == Vista::diseno;
        if (diseno) {
            QVERIFY(enElDiseno(b));
            for (double x : {0.2, 0.5, 0.8})
                b.m().soltarPieza({x * 5, 0.1});
            QVERIFY(b.m().versionActiva() && b.m().versionActiva()->piezas.size() >= 2);
        } else {
            b.m().ponerVista(Vista::Caso(vista));
        }
        b.m().ponerHerramienta(Herramienta::elegir);
        b.m().ponerSeleccion(EstudioFacade::Seleccion{});
        QTest::qWait(50);
        Plano* plano = visible<Plano>(b.ventana->lienzo());
        QVERIFY(plano);
        plano->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(plano->hasFocus());
        using Seleccion = EstudioFacade::Seleccion;
        const auto elegido = [&]() -> QString {
            if (diseno)
                return b.m().piezaElegida() ? b.m().piezaElegida()->toString() : QString();
            const Seleccion s = b.m().seleccion();
            return QStringLiteral("%1 %2 %3 %4 %5").arg(int(s.caso)).arg(s.cara, s.id.toString()).arg(s.indice).arg(int(s.letra));
        };
        QStringList vistos;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(plano, Qt::Key_Right);
            const QString ahora = elegido();
            QVERIFY2(!ahora.isEmpty(), "the arrow selected nothing");
            if (!diseno)
                QVERIFY(b.m().seleccion().caso != Seleccion::Caso::ninguna);
            if (vistos.contains(ahora))
                break;
            vistos << ahora;
        }
        QVERIFY2(vistos.size() >= 2, qPrintable(vistos.join(QLatin1Char('|'))));
        // Round the end, the first again; back from it, the last.
        QCOMPARE(elegido(), vistos.front());
        QTest::keyClick(plano, Qt::Key_Left);
        QCOMPARE(elegido(), vistos.back());
        QTest::keyClick(plano, Qt::Key_Up);
        QCOMPARE(elegido(), vistos.at(vistos.size() - 2));
        if (Vista::Caso(vista) == Vista::medicion)
            QCOMPARE(vistos.size(), 3);
        if (Vista::Caso(vista) == Vista::recinto) {
            // Every wall of the room is one of them, after the loudspeakers and openings.
            const Proyecto& p = *b.m().proyecto();
            QVERIFY(vistos.size() >= int(p.recinto().vertices.size() + p.recinto().bocinas.size()));
        }
    }

    void cadaControlDelMarcoSeAlcanzaYSePulsaConTeclas_data()
    {
        QTest::addColumn<Control>("control");
        using Hallado = std::pair<QWidget*, std::function<bool()>>;
        QTest::newRow("herramienta") << Control{false, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            for (int h = 0; h < Herramienta::cuantas; ++h)
                if (TeclaDeZona* t = b.ventana->caja()->teclaDe(h); t && Herramienta(Herramienta::Caso(h)) != m.herramienta())
                    return {t, [&m, h] { return m.herramienta() == Herramienta(Herramienta::Caso(h)); }};
            return {};
        }};
        QTest::newRow("pestaña de proyecto") << Control{false, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            const QUuid otro = m.abiertos()[1].proyecto.id;
            return {b.ventana->pestanas()->teclaDe(PestanasDeProyecto::pestana(1)), [&m, otro] { return m.activoID() == otro; }};
        }};
        QTest::newRow("cerrar una pestaña") << Control{false, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            return {b.ventana->pestanas()->teclaDe(PestanasDeProyecto::cierre(2)), [&m] { return m.abiertos().size() == 2; }};
        }};
        QTest::newRow("pestaña de panel") << Control{true, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            auto* pestanas = visible<PestanasDePanel>(b.ventana->columnaDerecha());
            if (!pestanas)
                return {};
            for (Panel p : m.pestanasEnColumna())
                if (p != m.pestanaDerecha())
                    return {pestanas->teclaDe(int(Panel::Caso(p))), [&m, p] { return m.pestanaDerecha() == p; }};
            return {};
        }};
        QTest::newRow("acción de un paso") << Control{true, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            const Vista vista = m.vista();
            const Proyecto proyecto = *m.proyecto();
            for (Boton* boton : b.ventana->columnaDerecha()->pasos()->findChildren<Boton*>())
                if (boton->isVisible())
                    return {boton, [&m, vista, proyecto] { return m.vista() != vista || *m.proyecto() != proyecto; }};
            return {};
        }};
        QTest::newRow("pestaña del lienzo de diseño") << Control{false, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            LienzoDiseno* lienzo = enElDiseno(b);
            if (!lienzo)
                return {};
            return {lienzo->barra()->teclaDe(int(EstudioFacade::PestanaDeDiseno::comparar)),
                    [&m] { return m.pestanaDeDiseno() == EstudioFacade::PestanaDeDiseno::comparar; }};
        }};
        QTest::newRow("acercar el plano") << Control{true, [](Banco& b) -> Hallado {
            EstudioFacade& m = b.m();
            LienzoDiseno* lienzo = enElDiseno(b);
            if (!lienzo)
                return {};
            const double antes = m.zoomDelPlano();
            return {lienzo->plano()->controlesDeVista()->teclaDe(int(ControlesDeVista::Boton::acercar)),
                    [&m, antes] { return m.zoomDelPlano() > antes; }};
        }};
        QTest::newRow("micrófono de la barra de estado") << Control{true, [](Banco& b) -> Hallado {
            return {b.ventana->barraDeEstado()->teclaDe(BarraDeEstado::microfono),
                    [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }};
        }};
    }

    void cadaControlDelMarcoSeAlcanzaYSePulsaConTeclas()
    {
        QFETCH(Control, control);
        Banco b;
        const auto [objetivo, hecho] = control.preparar(b);
        QVERIFY2(objetivo && objetivo->isVisible(), "the control is not shown");
        QVERIFY2(!hecho(), "already done before the key");
        enfocarElLienzo(b);
        for (int i = 0; i < 400 && QApplication::focusWidget() != objetivo; ++i) {
            tab(control.adelante);
            QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->window() == b.ventana.get(),
                     "the focus left the window");
        }
        QVERIFY2(objetivo->hasFocus(), "Tab never reached it");
        QVERIFY(qobject_cast<Pulsable*>(objetivo));
        if (auto* tecla = qobject_cast<TeclaDeZona*>(objetivo))
            QVERIFY2(tecla->conAnillo(), "the key stop holds the focus without its ring");
        QVERIFY2(!objetivo->accessibleName().isEmpty(), "no accessible name");
        // The ring shows on the control while it holds the focus and goes with it.
        VentanaEstudio* v = b.ventana.get();
        const QRect donde(objetivo->mapTo(v, QPoint(0, 0)), objetivo->size());
        const QImage conFoco = v->grab(donde).toImage();
        enfocarElLienzo(b);
        const QImage sinFoco = v->grab(donde).toImage();
        QVERIFY2(conFoco != sinFoco, "no ring drawn");
        objetivo->setFocus(Qt::TabFocusReason);
        QVERIFY(objetivo->hasFocus());
        QTest::keyClick(objetivo, Qt::Key_Space);
        QTRY_VERIFY2(hecho(), "Space did nothing");
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    }

    // A key on a panel tab shows that panel and leaves the focus on its tab, with the
    // ring, so that the next key goes on from there.
    void unaTeclaEnUnaPestanaDePanelDejaElFocoEnElla_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Espacio") << int(Qt::Key_Space);
        QTest::newRow("Retorno") << int(Qt::Key_Return);
    }
    void unaTeclaEnUnaPestanaDePanelDejaElFocoEnElla()
    {
        QFETCH(int, tecla);
        Banco b;
        EstudioFacade& m = b.m();
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        for (Panel p : m.pestanasEnColumna()) {
            if (p == m.pestanaDerecha())
                continue;
            auto* tira = visible<PestanasDePanel>(b.ventana->columnaDerecha());
            QVERIFY(tira);
            TeclaDeZona* pestana = tira->teclaDe(int(Panel::Caso(p)));
            QVERIFY(pestana);
            const QString nombre = pestana->accessibleName();
            pestana->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pestana, Qt::Key(tecla));
            QCOMPARE(m.pestanaDerecha(), p);
            QTRY_VERIFY2(qobject_cast<TeclaDeZona*>(QApplication::focusWidget())
                             && QApplication::focusWidget()->accessibleName() == nombre,
                         qPrintable(QStringLiteral("the focus went to %1 %2")
                                        .arg(QApplication::focusWidget() ? Pulsar::nombreDe(QApplication::focusWidget())
                                                                         : QStringLiteral("nothing"),
                                             QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                                                         : QString())));
            QVERIFY(static_cast<TeclaDeZona*>(QApplication::focusWidget())->conAnillo());
            // Tab and back again come to the same tab.
            QWidget* enElla = QApplication::focusWidget();
            tab(true);
            tab(false);
            QCOMPARE(QApplication::focusWidget(), enElla);
        }
    }

    // A panel shown for the first time by a key on its tab comes in the Tab order right
    // after the tab strip, in its column, not after the rest of the window.
    void elPanelNuevoVieneTrasSuPestana_data()
    {
        QTest::addColumn<int>("panel");
        Banco b;
        for (Panel p : b.m().pestanasEnColumna())
            if (p != b.m().pestanaDerecha())
                QTest::newRow(qPrintable(p.nombre())) << int(Panel::Caso(p));
    }
    void elPanelNuevoVieneTrasSuPestana()
    {
        QFETCH(int, panel);
        Banco b;
        EstudioFacade& m = b.m();
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        auto* tira = visible<PestanasDePanel>(b.ventana->columnaDerecha());
        QVERIFY(tira);
        TeclaDeZona* pestana = tira->teclaDe(panel);
        QVERIFY(pestana);
        pestana->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pestana, Qt::Key_Space);
        QCOMPARE(m.pestanaDerecha(), std::optional<Panel>(Panel(Panel::Caso(panel))));
        QTest::qWait(50);
        // On from the strip's last tab: the panel's own stops come next.
        auto* ahora = visible<PestanasDePanel>(b.ventana->columnaDerecha());
        QWidget* ultima = nullptr;
        for (QWidget* w = ahora->nextInFocusChain(); w != ahora; w = w->nextInFocusChain())
            if (ahora->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible())
                ultima = w;
        QVERIFY(ultima);
        ultima->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ultima, Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        // Its content's first stop; the steps' first where the panel has none.
        QWidget* contenido = b.ventana->columnaDerecha()->columna()->contenido(Panel(Panel::Caso(panel)));
        QVERIFY(contenido);
        QWidget* esperado = Foco::primeroEn(contenido);
        if (!esperado)
            esperado = Foco::primeroEn(b.ventana->columnaDerecha()->pasos());
        QVERIFY2(foco == esperado,
                 qPrintable(QStringLiteral("after the panel's tabs came %1 «%2»").arg(Pulsar::nombreDe(foco), foco->accessibleName())));
    }

    // In the design canvas's tab list and in the plan's zoom bar the arrows move the focus
    // to the neighbouring stop, ring and all, and choose nothing; Space then acts there and
    // the focus stays where it was.
    void lasFlechasVanALaParadaVecina_data()
    {
        QTest::addColumn<bool>("pestanas");
        QTest::newRow("pestañas del lienzo") << true;
        QTest::newRow("barra del zoom") << false;
    }
    void lasFlechasVanALaParadaVecina()
    {
        QFETCH(bool, pestanas);
        Banco b;
        EstudioFacade& m = b.m();
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        LienzoDiseno* lienzo = enElDiseno(b);
        QVERIFY(lienzo);
        Tablero* tablero = pestanas ? static_cast<Tablero*>(lienzo->barra())
                                    : static_cast<Tablero*>(lienzo->plano()->controlesDeVista());
        // Tabs: Plano, Comparar, Antes y después. Zoom: out, read-out, in, fit.
        const std::vector<int> ids = pestanas ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1, 2, 3};
        std::vector<TeclaDeZona*> paradas;
        for (int id : ids) {
            paradas.push_back(tablero->teclaDe(id));
            QVERIFY2(paradas.back() && paradas.back()->isVisible(), "a part of the strip is no stop");
            QVERIFY2(!paradas.back()->accessibleName().isEmpty(), "a stop with no name");
        }
        paradas.front()->setFocus(Qt::TabFocusReason);
        QVERIFY(paradas.front()->hasFocus());
        const double zoom = m.zoomDelPlano();
        const auto llegaA = [&](Qt::Key tecla, TeclaDeZona* destino) {
            QTest::keyClick(QApplication::focusWidget(), tecla);
            return QApplication::focusWidget() == destino && destino->conAnillo();
        };
        QVERIFY2(llegaA(Qt::Key_Right, paradas[1]), "Right did not move to the next stop");
        QVERIFY2(llegaA(Qt::Key_End, paradas.back()), "End did not move to the last stop");
        QVERIFY2(llegaA(Qt::Key_Right, paradas.back()), "Right went past the last stop");
        QVERIFY2(llegaA(Qt::Key_Home, paradas.front()), "Home did not move to the first stop");
        QVERIFY2(llegaA(Qt::Key_Left, paradas.front()), "Left went past the first stop");
        const int actua = pestanas ? 1 : 2;  // Comparar; zoom in
        for (int i = 0; i < actua; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(m.pestanaDeDiseno(), EstudioFacade::PestanaDeDiseno::plano);
        QCOMPARE(m.zoomDelPlano(), zoom);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        if (pestanas)
            QCOMPARE(m.pestanaDeDiseno(), EstudioFacade::PestanaDeDiseno::comparar);
        else
            QVERIFY(m.zoomDelPlano() > zoom);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(paradas[size_t(actua)]));
        QVERIFY(paradas[size_t(actua)]->conAnillo());
        if (pestanas) {
            QAccessibleInterface* elegida = QAccessible::queryAccessibleInterface(paradas[1]);
            QVERIFY(elegida);
            QCOMPARE(elegida->role(), QAccessible::PageTab);
            QVERIFY(elegida->state().selected);
            QVERIFY(!QAccessible::queryAccessibleInterface(paradas[0])->state().selected);
            QCOMPARE(QAccessible::queryAccessibleInterface(tablero)->role(), QAccessible::PageTabList);
        }
    }

    // A card docked over the canvas comes right after the canvas's own stops (the plan and
    // its zoom bar, the curves, the design's tabs) in the Tab order, in every view that
    // docks one; Shift+Tab from it goes back there.
    void laTarjetaVieneTrasElPlano_data()
    {
        QTest::addColumn<Estado>("estado");
        QTest::newRow("recinto, una abertura") << Estado{[](Banco& b) {
            EstudioFacade& m = b.m();
            m.ponerVista(Vista::recinto);
            m.ponerSeleccion(EstudioFacade::Seleccion::deAbertura(m.proyecto()->recinto().aberturas.front().id));
        }};
        QTest::newRow("medición, una posición") << Estado{[](Banco& b) {
            b.m().ponerVista(Vista::medicion);
            b.m().ponerSeleccion(EstudioFacade::Seleccion::dePosicion(1));
        }};
        for (const auto pestana : {EstudioFacade::PestanaDeDiseno::plano, EstudioFacade::PestanaDeDiseno::comparar,
                                   EstudioFacade::PestanaDeDiseno::antesYDespues})
            QTest::newRow(qPrintable(QStringLiteral("diseño, ") + BarraDeDiseno::nombre(pestana))) << Estado{[pestana](Banco& b) {
                // Another view first: the design canvas is made as a person comes to it.
                b.m().ponerVista(Vista::analisis);
                QTest::qWait(50);
                b.m().ponerVista(Vista::diseno);
                b.m().ponerPestanaDeDiseno(pestana);
            }};
        QTest::newRow("diseño, vuelta de otra pestaña") << Estado{[](Banco& b) {
            b.m().ponerVista(Vista::diseno);
            b.m().ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::comparar);
            QTest::qWait(50);
            b.m().ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::plano);
        }};
        // The insulation canvas docks its own card; its plan is where the two rooms show.
        QTest::newRow("aislamiento, diseño") << Estado{[](Banco& b) {
            b.m().abrir(EjemplosPro::aereo(), std::nullopt);
            b.m().ponerActivoID(b.m().abiertos().back().proyecto.id);
            b.m().ponerVista(Vista::diseno);
            b.m().ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::elemento));
        }};
    }

    void laTarjetaVieneTrasElPlano()
    {
        QFETCH(Estado, estado);
        Banco b;
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        estado.preparar(b);
        QTest::qWait(150);
        QWidget* lienzo = b.ventana->lienzo();
        CascaronDeTarjeta* tarjeta = nullptr;
        for (CascaronDeTarjeta* t : b.ventana->findChildren<CascaronDeTarjeta*>())
            if (t->isVisible())
                tarjeta = t;
        QVERIFY2(tarjeta, "no card shows");
        const auto enElLienzo = [lienzo, tarjeta](QWidget* w) {
            return w && lienzo->isAncestorOf(w) && !tarjeta->isAncestorOf(w);
        };
        // The canvas's first stop in the window's chain, as a click on it leaves the focus.
        QWidget* primera = nullptr;
        for (QWidget* w = b.ventana->nextInFocusChain(); w && w != b.ventana.get() && !primera; w = w->nextInFocusChain())
            if (enElLienzo(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                primera = w;
        QVERIFY2(primera, "the canvas has no stop");
        primera->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), primera);
        for (int i = 0; i < 40 && enElLienzo(QApplication::focusWidget()); ++i)
            tab(true);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        QVERIFY2(tarjeta->isAncestorOf(foco), qPrintable(QStringLiteral("after the canvas came %1 «%2» in %3")
                                                            .arg(Pulsar::nombreDe(foco), foco->accessibleName(),
                                                                 Pulsar::nombreDe(foco->parentWidget()))));
        tab(false);
        foco = QApplication::focusWidget();
        QVERIFY2(enElLienzo(foco), qPrintable(QStringLiteral("before the card came %1").arg(foco ? Pulsar::nombreDe(foco) : QString())));
    }

    // Every step's row is a stop, the ones below the list's shown part too: Tab, or the
    // arrows within the list, reach the last one, which scrolls into sight and acts on a key.
    void cadaPasoSeAlcanzaYSeMuestra_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<bool>("flechas");
        QTest::addColumn<int>("tecla");
        QTest::newRow("1180 × 760, Tab, Retorno") << QSize(1180, 760) << false << int(Qt::Key_Return);
        QTest::newRow("1180 × 760, flechas, Espacio") << QSize(1180, 760) << true << int(Qt::Key_Space);
        QTest::newRow("1040 × 640, Tab, Espacio") << QSize(1040, 640) << false << int(Qt::Key_Space);
        QTest::newRow("1040 × 640, flechas, Retorno") << QSize(1040, 640) << true << int(Qt::Key_Return);
    }
    void cadaPasoSeAlcanzaYSeMuestra()
    {
        QFETCH(QSize, tamano);
        QFETCH(bool, flechas);
        QFETCH(int, tecla);
        Banco b;
        EstudioFacade& m = b.m();
        b.ventana->resize(tamano);
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        m.ponerVista(Vista::diseno);
        // The band mixer open under the canvas, as the samples start: the steps get less room.
        m.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::abierta);
        QTest::qWait(100);
        PasosDelProyecto* pasos = b.ventana->columnaDerecha()->pasos();
        QVERIFY(pasos->isVisible());
        const int ultimo = int(m.pasos().size()) - 1;
        const Vista destino = m.pasos().back().paso.vista;
        QVERIFY(destino != m.vista());
        // As the window starts, the last row lies below the list's shown part.
        QTRY_VERIFY2(pasos->zona(PasosDelProyecto::renglon(ultimo)).height() < 30,
                 qPrintable(QStringLiteral("the last row already shows (%1 of a list %2 high)")
                                .arg(pasos->zona(PasosDelProyecto::renglon(ultimo)).height())
                                .arg(pasos->height())));
        const auto foco = [] { return qobject_cast<TeclaDeZona*>(QApplication::focusWidget()); };
        const int desde = flechas ? PasosDelProyecto::renglon(0) : PasosDelProyecto::cabeza;
        TeclaDeZona* inicio = pasos->teclaDe(desde);
        QVERIFY(inicio && inicio->isVisible());
        inicio->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(inicio->hasFocus());
        for (int i = 0; i < 40 && !(foco() && foco()->parentWidget() == pasos && foco()->id() == PasosDelProyecto::renglon(ultimo)); ++i) {
            QTest::keyClick(QApplication::focusWidget(), flechas ? Qt::Key_Down : Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() && (QApplication::focusWidget() == pasos || pasos->isAncestorOf(QApplication::focusWidget())),
                     qPrintable(QStringLiteral("the focus left the steps for %1")
                                    .arg(QApplication::focusWidget() ? Pulsar::nombreDe(QApplication::focusWidget()) : QString())));
        }
        TeclaDeZona* fila = foco();
        QVERIFY2(fila && fila->id() == PasosDelProyecto::renglon(ultimo), "the last step's row was never reached");
        QVERIFY(fila->conAnillo());
        // Whole inside the rows' part of the list, under its header.
        const QRect visible(0, 30, pasos->width(), pasos->height() - 30);
        QVERIFY2(visible.contains(fila->geometry()),
                 qPrintable(QStringLiteral("the row lies at %1, %2 (%3 high) in a list %4 high")
                                .arg(fila->x()).arg(fila->y()).arg(fila->height()).arg(pasos->height())));
        QCOMPARE(pasos->zona(PasosDelProyecto::renglon(ultimo)).toAlignedRect(), fila->geometry());
        QTest::keyClick(fila, Qt::Key(tecla));
        QTRY_COMPARE(m.vista(), destino);
    }

    // A step's action with the focus, pushed out of the list's shown part: hiding it moves
    // the focus to the next stop, which scrolls its own row into sight while the list is
    // still laying out its rows (the old list crashed there). Each row keeps one action,
    // and the focus stays in the list.
    void unaAccionEnfocadaQueSeEscondeDejaUnaPorFila()
    {
        Banco b;
        EstudioFacade& m = b.m();
        b.ventana->resize(1040, 640);
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        m.ponerVista(Vista::diseno);
        m.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::tira);
        QTest::qWait(100);
        PasosDelProyecto* pasos = b.ventana->columnaDerecha()->pasos();
        QVERIFY(pasos->isVisible());
        const auto visibles = [pasos] {
            std::vector<Boton*> r;
            for (auto* boton : pasos->findChildren<Boton*>(QStringLiteral("accion del paso")))
                if (boton->isVisible())
                    r.push_back(boton);
            return r;
        };
        QTRY_VERIFY(!visibles().empty());
        QPointer<Boton> enfocado = visibles().front();
        enfocado->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(enfocado->hasFocus());
        // The frame gives the list less room: the action's row still shows, the action
        // itself falls below the list's bottom edge.
        const int fila = enfocado->property("fila").toInt();
        const QRectF renglon = pasos->zona(PasosDelProyecto::renglon(fila));
        QVERIFY(renglon.bottom() < enfocado->y());
        pasos->setFixedHeight(int(renglon.bottom()) + 4);
        QTest::qWait(100);
        std::map<int, int> porFila;
        for (Boton* boton : visibles())
            ++porFila[boton->property("fila").toInt()];
        for (const auto& [otra, cuantas] : porFila)
            QVERIFY2(cuantas == 1, qPrintable(QStringLiteral("row %1 shows %2 actions").arg(otra).arg(cuantas)));
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(foco && (foco == pasos || pasos->isAncestorOf(foco)),
                 qPrintable(QStringLiteral("the focus left the steps for %1").arg(foco ? Pulsar::nombreDe(foco) : QString())));
    }

    // The two rooms of an insulation job: Tab reaches them, a screen reader reads a list of
    // two named by their titles, the arrows make the other room active as a click does, and
    // Return opens the active room's plan as a double click does.
    void losDosRecintosSeEligenConTeclas_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<int>("haciaElSegundo");
        QTest::addColumn<int>("haciaElPrimero");
        QTest::newRow("aéreo, lado a lado") << EjemplosPro::aereo() << int(Qt::Key_Right) << int(Qt::Key_Left);
        QTest::newRow("impacto, uno sobre otro") << EjemplosPro::impacto() << int(Qt::Key_Down) << int(Qt::Key_Up);
    }
    void losDosRecintosSeEligenConTeclas()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(int, haciaElSegundo);
        QFETCH(int, haciaElPrimero);
        Banco b;
        EstudioFacade& m = b.m();
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        abrirAislamiento(b, proyecto, Vista::recinto);
        m.ponerVerLosDosRecintos(true);
        m.elegirRecinto(0);
        DosRecintos* dos = nullptr;
        QTRY_VERIFY((dos = visible<DosRecintos>(b.ventana->lienzo())));
        QVERIFY2(alcanzarConTab(b, dos), "Tab never reaches the two rooms");
        QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(dos);
        QCOMPARE(lista->role(), QAccessible::List);
        QCOMPARE(lista->childCount(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(lista->child(i)->text(QAccessible::Name), dos->tituloDe(i));
        QVERIFY(lista->child(0)->state().selected);
        const QImage sinRing = dos->grab().toImage();
        QTest::keyClick(dos, Qt::Key(haciaElSegundo));
        QCOMPARE(m.proyecto()->recintoActivo, 1);
        QVERIFY(lista->child(1)->state().selected && !lista->child(0)->state().selected);
        QVERIFY2(dos->grab().toImage() != sinRing, "the active room does not change on screen");
        QTest::keyClick(dos, Qt::Key(haciaElPrimero));
        QCOMPARE(m.proyecto()->recintoActivo, 0);
        QTest::keyClick(dos, Qt::Key_Return);
        QCOMPARE(m.proyecto()->recintoActivo, 0);
        QVERIFY(!m.verLosDosRecintos());
        QTRY_VERIFY(visible<Plano>(b.ventana->lienzo()));
    }

    // The insulation charts: Tab reaches the chart, a screen reader reads a chart named by
    // its title with the read-out as its value, and the arrows move the read-out from band
    // to band as the pointer does.
    void lasGraficasDeAislamientoSeLeenConTeclas_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<int>("vista");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("aéreo, niveles por banda") << EjemplosPro::aereo() << int(Vista::medicion) << QStringLiteral("Diferencia por banda");
        QTest::newRow("aéreo, resultado") << EjemplosPro::aereo() << int(Vista::analisis) << QStringLiteral("D por banda · corregido");
        QTest::newRow("oficina, recorrido") << EjemplosPro::oficina() << int(Vista::analisis) << QStringLiteral("STI a lo largo del recorrido");
    }
    void lasGraficasDeAislamientoSeLeenConTeclas()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(int, vista);
        QFETCH(QString, titulo);
        Banco b;
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        abrirAislamiento(b, proyecto, Vista(Vista::Caso(vista)));
        LienzoDeGrafica* grafica = nullptr;
        QTRY_VERIFY((grafica = visible<LienzoDeGrafica>(b.ventana->lienzo())));
        QVERIFY2(alcanzarConTab(b, grafica), "Tab never reaches the chart");
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(grafica);
        QCOMPARE(i->role(), QAccessible::Chart);
        QCOMPARE(i->text(QAccessible::Name), Idioma::traducir(titulo));
        // Come by Tab, it reads its first reading at once.
        const auto primera = grafica->lecturaActual();
        QVERIFY2(primera, "no read-out shows");
        QVERIFY(!i->text(QAccessible::Value).isEmpty());
        QTest::keyClick(grafica, Qt::Key_Right);
        const auto segunda = grafica->lecturaActual();
        QVERIFY(segunda && segunda->x > primera->x && segunda->texto != primera->texto);
        QTest::keyClick(grafica, Qt::Key_Left);
        QCOMPARE(grafica->lecturaActual()->x, primera->x);
        QTest::keyClick(grafica, Qt::Key_End);
        const auto ultima = grafica->lecturaActual();
        QVERIFY(ultima && ultima->x > segunda->x);
        QTest::keyClick(grafica, Qt::Key_Right);
        QCOMPARE(grafica->lecturaActual()->x, ultima->x);
    }

    // The analysis charts of a measured room read the same way, through the chart kit: a
    // Tab stop that wears the focus ring, named by the title over it, whose read-out keys
    // move and a screen reader reads as its value.
    void lasGraficasDelAnalisisSeLeenConTeclas_data()
    {
        using Pestana = EstudioFacade::PestanaDeAnalisis;
        QTest::addColumn<int>("pestana");
        const std::pair<const char*, Pestana> pestanas[] = {{"claridad", Pestana::claridad}, {"modos", Pestana::modos}};
        for (const auto& [nombre, pestana] : pestanas)
            QTest::newRow(nombre) << int(pestana);
    }
    void lasGraficasDelAnalisisSeLeenConTeclas()
    {
        QFETCH(int, pestana);
        Banco b(false);
        QVERIFY(QTest::qWaitForWindowActive(b.ventana.get()));
        abrirAislamiento(b, salaConBarrido(), Vista::analisis);
        b.m().ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis(pestana));
        QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(b.m()).quieto(), 30000);
        LienzoDeGrafica* grafica = nullptr;
        QTRY_VERIFY((grafica = visible<LienzoDeGrafica>(b.ventana->lienzo())));
        auto* columna = qobject_cast<Grafica*>(grafica->parentWidget());
        QVERIFY(columna);
        QTest::qWait(200);
        const QImage antes = enLaPantalla(grafica);

        QVERIFY2(alcanzarConTab(b, grafica), "Tab never reaches the chart");
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(grafica);
        QCOMPARE(i->role(), QAccessible::Chart);
        QVERIFY(!columna->cabecera()->titulo().isEmpty());
        QCOMPARE(i->text(QAccessible::Name), columna->cabecera()->titulo());
        const auto primera = grafica->lecturaActual();
        QVERIFY2(primera, "no read-out shows");
        const QString valor = i->text(QAccessible::Value);
        QVERIFY(!valor.isEmpty());
        // The ring runs along the chart's edges, on the screen.
        QTest::qWait(50);
        const QImage conFoco = enLaPantalla(grafica);
        int cambiados = 0;
        for (int x = 0; x < grafica->width(); ++x)
            for (int y = 0; y < 6; ++y)
                cambiados += conFoco.pixel(x, y) != antes.pixel(x, y) ? 1 : 0;
        QVERIFY2(cambiados > grafica->width() / 2, "no ring along the top edge");

        QTest::keyClick(grafica, Qt::Key_Right);
        const auto segunda = grafica->lecturaActual();
        QVERIFY(segunda && segunda->x > primera->x);
        QVERIFY(!i->text(QAccessible::Value).isEmpty());
        QTest::keyClick(grafica, Qt::Key_Left);
        QCOMPARE(grafica->lecturaActual()->x, primera->x);
        QCOMPARE(i->text(QAccessible::Value), valor);
        QTest::keyClick(grafica, Qt::Key_End);
        const auto ultima = grafica->lecturaActual();
        QVERIFY(ultima && ultima->x > segunda->x);
        QTest::keyClick(grafica, Qt::Key_Right);
        QCOMPARE(grafica->lecturaActual()->x, ultima->x);
        QTest::keyClick(grafica, Qt::Key_Home);
        QCOMPARE(grafica->lecturaActual()->x, primera->x);

        // Leaving it, ring and read-out go with the focus.
        tab(false);
        QVERIFY(!grafica->hasFocus());
        QVERIFY(!grafica->lecturaActual());
        // Unless the chart was laid out again meanwhile (on a busy machine a late answer of
        // the model may do so while this waits), the screen shows it as before.
        QTRY_VERIFY(grafica->size() != antes.size() || enLaPantalla(grafica) == antes);
    }

    // One full round of Tab from the canvas passes the window's regions in reading order,
    // each once: panels, steps, activity, status, then around to the top bar, the project
    // tabs, the place bar, the tools and back to the canvas. Shift+Tab goes the other way.
    void elTabuladorSigueElOrdenDeLaVentana_data()
    {
        QTest::addColumn<bool>("adelante");
        QTest::newRow("Tab") << true;
        QTest::newRow("Mayús+Tab") << false;
    }

    void elTabuladorSigueElOrdenDeLaVentana()
    {
        QFETCH(bool, adelante);
        Banco b;
        enfocarElLienzo(b);
        // One whole round, from the first stop after the canvas back to it.
        tab(adelante);
        QWidget* primero = QApplication::focusWidget();
        QVERIFY(primero);
        std::vector<Region> recorrido;
        if (regionDe(*b.ventana, primero) != Region::otra)
            recorrido.push_back(regionDe(*b.ventana, primero));
        for (int i = 0; i < 400; ++i) {
            tab(adelante);
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            if (foco == primero)
                break;
            // Stops outside the frame (the window itself, the notices, the mixer when it
            // shows) are not the frame's order.
            const Region r = regionDe(*b.ventana, foco);
            if (r != Region::otra && (recorrido.empty() || recorrido.back() != r))
                recorrido.push_back(r);
        }
        QCOMPARE(QApplication::focusWidget(), primero);
        if (!adelante)
            std::reverse(recorrido.begin(), recorrido.end());
        // From after the canvas round to it: each region once, in the window's order.
        std::vector<Region> esperado;
        for (Region r : {Region::columnaDerecha, Region::pasos, Region::actividad, Region::estado, Region::barraSuperior,
                         Region::pestanas, Region::opciones, Region::herramientas, Region::columnaIzquierda})
            if (std::find(recorrido.begin(), recorrido.end(), r) != recorrido.end())
                esperado.push_back(r);
        // The canvas's own stops may come on either side of the round's ends.
        std::vector<Region> sinLienzo;
        for (Region r : recorrido)
            if (r != Region::lienzo)
                sinLienzo.push_back(r);
        QStringList dicho;
        for (Region r : recorrido)
            dicho << QString::number(int(r));
        QVERIFY2(sinLienzo == esperado, qPrintable(dicho.join(QLatin1Char(' '))));
        for (Region r : {Region::barraSuperior, Region::pestanas, Region::herramientas, Region::columnaDerecha,
                         Region::pasos, Region::estado})
            QVERIFY2(std::find(recorrido.begin(), recorrido.end(), r) != recorrido.end(),
                     qPrintable(QStringLiteral("region %1 never reached").arg(int(r))));
    }
};

QTEST_MAIN(PruebaTeclado)
#include "tst_estudio_teclado.moc"
