/*
 * Builds one tree of menu entries inside a hidden drop-down menu and offers it through the brand
 * menu and, where the desktop has a global menu, through a menu bar sharing the same actions.
 * Entries hold no window or study pointer: they call the `ventanas` function when triggered, so
 * they keep working as windows come and go and mostly do nothing when it gives null. Checkable
 * entries work the other way too, reading the study's state each time their menu is about to open.
 * Undo and redo go to the focused text field first and to the study after it.
 */
#include "App/Menus.h"

#include "App/Ventanas.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/MenuDeLaMarca.h"
#include "Pantallas/Medicion/Mezcladora.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString tr_(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

// Read by two loops in `armar`, the show/hide entries and the ones that move a panel to its own
// window, so a panel added here appears in both, in this order.
const Panel::Caso panelesDelMenu[] = {Panel::proyecto, Panel::capas, Panel::biblioteca, Panel::historial};

// Qt on Linux puts a menu bar on the desktop only through the global menu's registrar on
// the session bus, as it checks when it makes one.
bool hayMenuGlobal()
{
    if (QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar))
        return false;
    // The interface is null when there is no session bus connection, which counts as having no
    // global menu.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("com.canonical.AppMenu.Registrar"));
}

} // namespace

Menus::Menus(std::function<Ventanas*()> ventanas, QObject* padre)
    : QObject(padre), ventanas(std::move(ventanas)), desplegable_(std::make_unique<QMenu>())
{
    // The tree must be complete before the bar is made: `addActions` below copies the list of
    // top-level menus as it stands at that moment.
    armar();
    // The bar is made only where the desktop can show it: elsewhere it is a window nobody
    // shows, and making it loaded every image plugin (for its extension button's icon)
    // before the first frame.
    if (hayMenuGlobal()) {
        barra_ = std::make_unique<QMenuBar>();
        barra_->addActions(desplegable_->actions());
    }
    // With no bar made this passes false; a bar that exists but did not become native counts as
    // absent too.
    MenuDeLaMarca::ponerEnElEscritorio(barra_ && barra_->isNativeMenuBar());
    QMenu* menu = desplegable_.get();
    MenuDeLaMarca::poner([menu] { return menu; });
}

Menus::~Menus()
{
    // The function registered in the constructor captures a raw pointer to `desplegable_`, so it
    // is replaced with an empty one before that menu is destroyed.
    MenuDeLaMarca::poner({});
}

QList<QAction*> Menus::acciones() const
{
    return acciones_;
}

QAction* Menus::accion(const QString& titulo) const
{
    // The search goes through the submenus as well and compares the text as shown, already
    // translated. Texts can repeat: "Bandas" is both a submenu and an entry for moving the bands
    // out, and the first one found is returned.
    const QList<QAction*> todas = desplegable_->findChildren<QAction*>();
    for (QAction* a : todas)
        if (a->text() == titulo)
            return a;
    return nullptr;
}

QAction* Menus::agregar(QMenu* menu, const QString& titulo, const QKeySequence& tecla, std::function<void()> hacer)
{
    QAction* a = menu->addAction(titulo);
    a->setShortcut(tecla);
    // Every window carries the commands, and the floating ones (panels, card, bands) as well:
    // a command answers in whichever window of the program is active.
    a->setShortcutContext(Qt::ApplicationShortcut);
    connect(a, &QAction::triggered, this, [hacer = std::move(hacer)] { hacer(); });
    // Only entries with a key are listed in `acciones()`; one without, such as those that move a
    // panel out, is reached through the menu alone.
    if (!tecla.isEmpty())
        acciones_ << a;
    return a;
}

QAction* Menus::marcar(QMenu* menu, const QString& titulo, std::function<bool()> leer, std::function<void(bool)> hacer)
{
    QAction* a = menu->addAction(titulo);
    a->setCheckable(true);
    // The mark is refreshed when the menu opens, not when the state changes. `setChecked` does not
    // emit `triggered`, so refreshing never runs `hacer`.
    connect(menu, &QMenu::aboutToShow, a, [a, leer] { a->setChecked(leer()); });
    // Qt has already flipped the mark when `triggered` arrives, so `marcado` is the state the user
    // is asking for.
    connect(a, &QAction::triggered, this, [hacer = std::move(hacer)](bool marcado) { hacer(marcado); });
    return a;
}

void Menus::deshacer(bool rehacer)
{
    // This may be null; the casts below then give null and the command reaches the study.
    QWidget* foco = QApplication::focusWidget();
    // A field takes the command only if it has something to undo or redo. With the focus in an
    // untouched field, Ctrl+Z undoes the last step in the study instead.
    if (auto* linea = qobject_cast<QLineEdit*>(foco); linea && (rehacer ? linea->isRedoAvailable() : linea->isUndoAvailable())) {
        rehacer ? linea->redo() : linea->undo();
        return;
    }
    QTextDocument* documento = nullptr;
    if (auto* texto = qobject_cast<QTextEdit*>(foco))
        documento = texto->document();
    else if (auto* plano = qobject_cast<QPlainTextEdit*>(foco))
        documento = plano->document();
    if (documento && (rehacer ? documento->isRedoAvailable() : documento->isUndoAvailable())) {
        rehacer ? documento->redo() : documento->undo();
        return;
    }
    if (Ventanas* v = ventanas())
        rehacer ? v->estudio().rehacer() : v->estudio().deshacer();
}

void Menus::armar()
{
    // Each command reads the controller when it acts.
    const auto con = [this](std::function<void(Ventanas&)> hacer) {
        return [this, hacer = std::move(hacer)] {
            if (Ventanas* v = ventanas())
                hacer(*v);
        };
    };
    // Gives null when there is no `Ventanas`, so callers test it before each use.
    const auto estudio = [this]() -> EstudioFacade* {
        Ventanas* v = ventanas();
        return v ? &v->estudio() : nullptr;
    };

    QMenu* app = desplegable_->addMenu(QStringLiteral("Quilvano"));
    agregar(app, tr_("Ajustes…"), QKeySequence(QStringLiteral("Ctrl+,")), con([](Ventanas& v) { v.abrirAjustes(); }));
    app->addSeparator();
    agregar(app, tr_("Salir"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] {
        Ventanas* v = ventanas();
        // With no `Ventanas` there is nobody to ask and the event loop ends at once; otherwise
        // `puedeSalir` can hold the exit back.
        if (!v || v->puedeSalir())
            QCoreApplication::exit(0);
    });

    QMenu* archivo = desplegable_->addMenu(tr_("Archivo"));
    // The start model cannot start a new project yet; the start window is where it will.
    agregar(archivo, tr_("Proyecto nuevo…"), QKeySequence(QStringLiteral("Ctrl+N")), con([](Ventanas& v) {
        v.abrirInicio();
        v.inicio().empezarNuevo();
    }));
    agregar(archivo, tr_("Abrir…"), QKeySequence(QStringLiteral("Ctrl+O")), con([](Ventanas& v) { v.pedirArchivo(); }));
    agregar(archivo, tr_("Recientes"), QKeySequence(QStringLiteral("Ctrl+Shift+O")), con([](Ventanas& v) { v.abrirInicio(); }));
    archivo->addSeparator();
    agregar(archivo, tr_("Exportar…"), QKeySequence(QStringLiteral("Ctrl+E")), con([](Ventanas& v) {
                // Without an active project there is nothing to export, so the command leads to
                // the start window.
                if (!v.estudio().activo()) {
                    v.abrirInicio();
                    return;
                }
                v.abrirEstudio();
                v.estudio().exportar();
            }));
    agregar(archivo, tr_("Guardar"), QKeySequence(QStringLiteral("Ctrl+S")), con([](Ventanas& v) { v.estudio().guardarAhora(true, true); }));
    agregar(archivo, tr_("Guardar una versión…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
            con([](Ventanas& v) { v.guardarVersionConNombre(); }));
    agregar(archivo, tr_("Cerrar"), QKeySequence(QStringLiteral("Ctrl+W")), [this] {
        Ventanas* v = ventanas();
        // Ctrl+W closes the active project's tab while the study is in front; in any other case it
        // closes the active window.
        if (v && v->estudioAlFrente() && v->estudio().activoID()) {
            v->estudio().cerrarPestana(*v->estudio().activoID());
            return;
        }
        if (QWidget* ventana = QApplication::activeWindow())
            ventana->close();
    });

    QMenu* edicion = desplegable_->addMenu(tr_("Edición"));
    agregar(edicion, tr_("Deshacer"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { deshacer(false); });
    agregar(edicion, tr_("Rehacer"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [this] { deshacer(true); });
    edicion->addSeparator();
    agregar(edicion, tr_("Buscar…"), QKeySequence(QStringLiteral("Ctrl+K")), con([](Ventanas& v) {
                v.abrirEstudio();
                v.estudio().abrirBuscar();
            }));

    QMenu* ver = desplegable_->addMenu(tr_("Ver"));
    const std::pair<Vista::Caso, const char*> vistas[] = {{Vista::recinto, "Recinto"},   {Vista::medicion, "Medición"},
                                                          {Vista::analisis, "Análisis"}, {Vista::diseno, "Diseño"},
                                                          {Vista::salidas, "Salidas"}};
    // The keys follow the order of the table: "Recinto" gets Ctrl+1 and "Salidas" Ctrl+5.
    // Reordering the rows changes the shortcuts.
    int n = 1;
    for (const auto& [vista, titulo] : vistas)
        agregar(ver, tr_(titulo), QKeySequence(QStringLiteral("Ctrl+%1").arg(n++)),
                con([vista = vista](Ventanas& v) { v.estudio().irAlPaso(Vista(vista)); }));
    ver->addSeparator();
    for (const Panel::Caso panel : panelesDelMenu)
        marcar(
            ver, Panel(panel).nombre(),
            [estudio, panel] { return estudio() && estudio()->panelVisible(panel); },
            [this, panel](bool mostrar) {
                if (Ventanas* v = ventanas()) {
                    v->abrirEstudio();
                    v->estudio().mostrarPanel(panel, mostrar);
                }
            });
    // With no study this entry and the next two read as checked, while the panels above read as
    // unchecked.
    marcar(
        ver, tr_("Tarjeta de lo elegido"), [estudio] { return !estudio() || estudio()->tarjetaVisible(); },
        [estudio](bool m) {
            if (estudio())
                estudio()->mostrarTarjeta(m);
        });
    // The entry says "shown" and the study stores "folded", so the value is negated both when read
    // and when set.
    marcar(
        ver, tr_("Pasos"), [estudio] { return !estudio() || !estudio()->pasosPlegados(); },
        [estudio](bool m) {
            if (estudio())
                estudio()->ponerPasosPlegados(!m);
        });
    marcar(
        ver, tr_("Caja de herramientas"), [estudio] { return !estudio() || estudio()->cajaAbierta(); },
        [estudio](bool m) {
            if (estudio())
                estudio()->ponerCajaAbierta(m);
        });
    using M = EstudioFacade::EstadoDeMezcladora;
    QMenu* bandas = ver->addMenu(tr_("Bandas"));
    // A `QActionGroup` is exclusive by default: choosing one state unchecks the others, and
    // choosing the checked one again leaves it checked. That is why the handlers ignore their bool
    // and set their own `estado`.
    auto* grupo = new QActionGroup(bandas);
    const std::pair<M, const char*> estados[] = {{M::abierta, "Abiertas"}, {M::tira, "Plegadas en su tira"}, {M::suelta, "En su ventana"}};
    for (const auto& [estado, titulo] : estados) {
        // With no study, "Abiertas" is the one marked.
        QAction* a = marcar(
            bandas, tr_(titulo), [estudio, estado = estado] { return estudio() ? estudio()->estadoDeMezcladora() == estado : estado == M::abierta; },
            [estudio, estado = estado](bool) {
                if (estudio())
                    estudio()->ponerMezcladora(estado);
            });
        grupo->addAction(a);
    }
    agregar(ver, tr_("Abrir o plegar las bandas"), QKeySequence(QStringLiteral("Ctrl+J")), [estudio] {
        if (EstudioFacade* e = estudio())
            Mezcladora::alternar(*e);
    });
    QMenu* sacar = ver->addMenu(tr_("Sacar a su ventana"));
    for (const Panel::Caso panel : panelesDelMenu)
        agregar(sacar, Idioma::traducir(Panel(panel).nombre()), {}, [estudio, panel] {
            if (estudio())
                estudio()->soltarPanel(panel);
        });
    agregar(sacar, tr_("Bandas"), {}, [estudio] {
        if (estudio())
            estudio()->ponerMezcladora(M::suelta);
    });
    agregar(ver, tr_("Regresar todo a la ventana"), QKeySequence(QStringLiteral("Ctrl+Alt+0")), con([](Ventanas& v) {
                v.abrirEstudio();
                v.estudio().regresarTodoALaVentana();
            }));
    ver->addSeparator();
    agregar(ver, tr_("Acercar"), QKeySequence(QStringLiteral("Ctrl++")), [estudio] {
        // This factor and the 0.8 of "Alejar" are reciprocals (1.25 × 0.8 = 1); change them
        // together so that one step in and one step out still cancel.
        if (estudio())
            estudio()->acercar(1.25, std::nullopt, QSizeF(0, 0));
    });
    agregar(ver, tr_("Alejar"), QKeySequence(QStringLiteral("Ctrl+-")), [estudio] {
        if (estudio())
            estudio()->acercar(0.8, std::nullopt, QSizeF(0, 0));
    });
    agregar(ver, tr_("Encuadrar el recinto"), QKeySequence(QStringLiteral("Ctrl+0")), [estudio] {
        if (estudio())
            estudio()->encuadrar();
    });
}
