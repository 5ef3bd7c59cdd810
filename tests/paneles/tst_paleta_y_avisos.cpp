// The search palette and the notice stack of the study window: keys, clicks and the
// pointer on the real widgets, checked on the study model.

#include "Banco.h"

#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Paneles/PaletaDeBusqueda.h"
#include "Pantallas/Paneles/PanelCapas.h"
#include "Pantallas/Paneles/PilaDeAvisos.h"
#include "Pantallas/Paneles/Renglones.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "tests/PinturasDe.h"
#include "tests/Pulsar.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

using Banco::asentar;

// Drives the search palette and the notice stack with key and mouse events and reads the outcome
// mainly from the study model. The first cases build one screen on a model through Banco::Con; the
// later ones open the whole VentanaEstudio, where repaints behind the palette, clicks through a
// leaving notice and the stack's place among the other bars can be judged. Control runs both ways:
// calls on the model must show up in the widgets, and events on the widgets must reach the model.
// Layout and repaints come through the event loop, so asentar runs it between a step and its
// check, and animated parts are waited for.
Q_DECLARE_METATYPE(Aviso::Tono)

namespace {

// A palette open over a project, at a window's size.
struct Paleta : Banco::Con<PaletaDeBusqueda> {
    // The base has already built and shown the palette when the search is opened through the
    // model; asentar then lets the rows settle before a case reads them.
    Paleta() : Banco::Con<PaletaDeBusqueda>(Banco::proyecto(), {900, 700})
    {
        modelo->abrirBuscar();
        asentar();
    }
    // Titles share the list with the results and are told apart by the prefix of their key. The
    // "vacio" row has no such prefix, so a search that finds nothing still gives one entry here.
    QStringList filas() const
    {
        QStringList lista;
        for (const QString& c : vista->lista()->claves())
            if (!c.startsWith(QLatin1String("titulo:")))
                lista << c;
        return lista;
    }
    // The index into the model's results is the same numbering that resultadoElegido and
    // PaletaDeBusqueda::clave use, titles not counted. It is -1 when the result is not there, so
    // callers check it before building a key from it.
    int posicionDe(const QString& id) const
    {
        const auto r = modelo->resultadosDeBusqueda();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].id == id)
                return int(i);
        return -1;
    }
};

// An action is written as its text, a flag and an identifier. The button made for it carries the
// identifier as its object name, which is how the cases find it.
Aviso aviso(const QString& titulo, std::vector<Aviso::Accion> acciones = {}, const QString& cuerpo = {})
{
    Aviso a;
    a.titulo = titulo;
    a.cuerpo = cuerpo;
    a.acciones = std::move(acciones);
    return a;
}

} // namespace

class PruebaPaletaYAvisos : public QObject {
    Q_OBJECT

private slots:
    // Set before any widget is built, so that the way numbers are written does not depend on the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void escribirYEnterCorreElComando();
    void unClicEnUnRenglonLoCorre();
    void lasFlechasDanLaVuelta();
    void elPunteroEligeYEscribirVuelveAlPrimero();
    void sinResultadosDiceDondeBusco();
    void losGruposSinResultadosNoTienenTitulo();
    void unClicFueraCierraSinCorrerNada();
    void escCierra();

    void cuatroAvisosEmpujanAlMasViejo();
    void cerrarYAccionesDeUnAviso();
    void unAvisoSinCuerpoNiAcciones();
    void tonos_data();
    void tonos();

    void enLaVentanaDelEstudio();
    void escribirEnLaPaletaNoRepintaLaVentana();
    void unaTeclaQueDejaLaTarjetaNoRepintaSuSombra();
    void unAvisoCerradoSaleDeslizandose();
    void losAvisosDejanLasBarrasYLosPasos_data();
    void losAvisosDejanLasBarrasYLosPasos();
};

void PruebaPaletaYAvisos::escribirYEnterCorreElComando()
{
    Paleta b;
    // A counter and not a flag, so that a command run twice by one Return fails as well.
    int ajustes = 0;
    EstudioFacade::Encargos encargos;
    encargos.abrirAjustes = [&ajustes] { ++ajustes; };
    b.modelo->ponerEncargos(encargos);
    // Opening the palette puts the typing in its field: with its window in front, the field
    // holds the keyboard.
    b.vista->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.vista.get()));
    QTRY_VERIFY(b.vista->campo()->hasFocus());
    QTest::keyClicks(b.vista->campo(), QStringLiteral("preferencias"));
    asentar();
    QCOMPARE(b.modelo->textoDeBusqueda(), QStringLiteral("preferencias"));
    // The place is looked up, not assumed to be the first, since the same text may match other
    // results too.
    const int posicion = b.posicionDe(QStringLiteral("a-aj"));
    QVERIFY(posicion >= 0);
    // Down moves one result at a time and wraps at the end, so the wanted one is reached from any
    // start. The check above matters: with -1 this loop would never end.
    while (b.modelo->resultadoElegido() != posicion)
        QTest::keyClick(b.vista->campo(), Qt::Key_Down);
    QTest::keyClick(b.vista->campo(), Qt::Key_Return);
    asentar();
    QCOMPARE(ajustes, 1);
    QVERIFY(!b.modelo->mostrandoBuscar());
}

void PruebaPaletaYAvisos::unClicEnUnRenglonLoCorre()
{
    Paleta b;
    QTest::keyClicks(b.vista->campo(), QStringLiteral("precios"));
    asentar();
    const int posicion = b.posicionDe(QStringLiteral("a-cat"));
    QVERIFY(posicion >= 0);
    // The click is aimed at the rectangle the list gives for the row's key, because a row is
    // painted by the list and is no widget that could be clicked by itself.
    const auto rect = b.vista->lista()->rectDe(PaletaDeBusqueda::clave(posicion));
    QVERIFY(rect);
    PULSAR_EN(b.vista->lista(), rect->center().toPoint());
    asentar();
    QVERIFY(b.modelo->mostrandoCatalogo());
    QVERIFY(!b.modelo->mostrandoBuscar());
}

void PruebaPaletaYAvisos::lasFlechasDanLaVuelta()
{
    Paleta b;
    const int n = int(b.modelo->resultadosDeBusqueda().size());
    // With a single result, wrapping round could not be told from staying in place.
    QVERIFY(n > 1);
    QCOMPARE(b.filas().size(), n);
    // The first result is chosen on opening, so Up goes from 0 to the last and Down from there
    // back to 0. With eight results that is 0, 7, 0.
    QTest::keyClick(b.vista->campo(), Qt::Key_Up);
    QCOMPARE(b.modelo->resultadoElegido(), n - 1);
    QTest::keyClick(b.vista->campo(), Qt::Key_Down);
    QCOMPARE(b.modelo->resultadoElegido(), 0);
    // The selected row is scrolled into view.
    QTest::keyClick(b.vista->campo(), Qt::Key_Up);
    asentar();
    const auto rect = b.vista->lista()->rectDe(PaletaDeBusqueda::clave(n - 1));
    QVERIFY(rect);
    // Mapped from the list to the viewport, which takes the scroll position into account; a last
    // row still below the fold would give a y beyond the viewport's height.
    const QPoint abajo = b.vista->lista()->mapTo(b.vista->desplazable()->viewport(), rect->bottomLeft().toPoint());
    QVERIFY(abajo.y() <= b.vista->desplazable()->viewport()->height());
}

void PruebaPaletaYAvisos::elPunteroEligeYEscribirVuelveAlPrimero()
{
    Paleta b;
    // The third result, not the first: that one is chosen on opening, and pointing at it would
    // change nothing.
    const auto rect = b.vista->lista()->rectDe(PaletaDeBusqueda::clave(2));
    QVERIFY(rect);
    QTest::mouseMove(b.vista->lista(), rect->center().toPoint());
    asentar();
    QCOMPARE(b.modelo->resultadoElegido(), 2);
    // The keys go on from the row the pointer chose, from 2 to 3. Typing then changes the results,
    // and the choice goes back to 0.
    QTest::keyClick(b.vista->campo(), Qt::Key_Down);
    QCOMPARE(b.modelo->resultadoElegido(), 3);
    QTest::keyClicks(b.vista->campo(), QStringLiteral("a"));
    QCOMPARE(b.modelo->resultadoElegido(), 0);
}

void PruebaPaletaYAvisos::sinResultadosDiceDondeBusco()
{
    Paleta b;
    QTest::keyClicks(b.vista->campo(), QStringLiteral("zzqqxx"));
    asentar();
    // A search that finds nothing leaves a single row with this key and no titles.
    QCOMPARE(b.vista->lista()->claves(), QStringList{QStringLiteral("vacio")});
    // Widening the search to all projects keeps the typed text, so the same words are looked for
    // again without typing.
    PULSAR(b.vista->ambito());
    asentar();
    QVERIFY(b.modelo->buscarEnTodos());
    QCOMPARE(b.modelo->textoDeBusqueda(), QStringLiteral("zzqqxx"));
    QCOMPARE(b.vista->lista()->claves(), QStringList{QStringLiteral("vacio")});
    // Return with nothing to run leaves the palette open.
    QTest::keyClick(b.vista->campo(), Qt::Key_Return);
    QVERIFY(b.modelo->mostrandoBuscar());
}

void PruebaPaletaYAvisos::losGruposSinResultadosNoTienenTitulo()
{
    Paleta b;
    // The raw keys and not filas(), which leaves out the titles this case is about.
    const QStringList claves = b.vista->lista()->claves();
    QVERIFY(claves.contains(QStringLiteral("titulo:Acciones")));
    QVERIFY(!claves.contains(QStringLiteral("titulo:En el catálogo")));
    // Headers come before their rows, in group order.
    QVERIFY(claves.indexOf(QStringLiteral("titulo:Acciones")) > claves.indexOf(QStringLiteral("titulo:En este proyecto")));
}

void PruebaPaletaYAvisos::unClicFueraCierraSinCorrerNada()
{
    Paleta b;
    // Moves the choice away from the first result, so that finding it at 0 after reopening shows a
    // real reset.
    QTest::keyClick(b.vista->campo(), Qt::Key_Down);
    const QRect tarjeta = b.vista->tarjeta()->geometry();
    // Twenty pixels to the left of the card and twenty below it: on the palette's own surface, not
    // on its card.
    PULSAR_EN(b.vista.get(), QPoint(tarjeta.left() - 20, tarjeta.bottom() + 20));
    asentar();
    QVERIFY(!b.modelo->mostrandoBuscar());
    QVERIFY(!b.modelo->mostrandoCatalogo());
    QCOMPARE(Vista::Caso(b.modelo->vista()), Vista::Caso(Vista::recinto));
    // Opening again starts afresh: the choice and the typed text of the last time are not kept.
    b.modelo->abrirBuscar();
    asentar();
    QCOMPARE(b.modelo->resultadoElegido(), 0);
    QVERIFY(b.vista->campo()->text().isEmpty());
}

void PruebaPaletaYAvisos::escCierra()
{
    Paleta b;
    QTest::keyClick(b.vista->campo(), Qt::Key_Escape);
    // Read straight after the key, with no asentar between, so the search has to close while the
    // key is being handled.
    QVERIFY(!b.modelo->mostrandoBuscar());
}

void PruebaPaletaYAvisos::cuatroAvisosEmpujanAlMasViejo()
{
    Banco::Con<PilaDeAvisos> b(Banco::proyecto(), {420, 800});
    // Three notices fill the stack. A fourth pushes out the oldest, and the cards stay in order of
    // arrival with the newest last.
    for (const char* t : {"uno", "dos", "tres"})
        b.modelo->avisar(aviso(QString::fromUtf8(t)), false);
    asentar();
    QCOMPARE(b.vista->tarjetas().size(), 3);
    b.modelo->avisar(aviso(QStringLiteral("cuatro")), false);
    asentar();
    QStringList titulos;
    for (TarjetaDeAviso* t : b.vista->tarjetas())
        titulos << t->aviso().titulo;
    QCOMPARE(titulos, (QStringList{QStringLiteral("dos"), QStringLiteral("tres"), QStringLiteral("cuatro")}));
    // The same title again: one card, now at the bottom.
    b.modelo->avisar(aviso(QStringLiteral("dos")), false);
    asentar();
    QCOMPARE(b.vista->tarjetas().size(), 3);
    QCOMPARE(b.vista->tarjetas().last()->aviso().titulo, QStringLiteral("dos"));
    // Three cards must ask for more than 150 pixels, so the size hint follows the cards shown.
    QVERIFY(b.vista->sizeHint().height() > 3 * 50);
}

void PruebaPaletaYAvisos::cerrarYAccionesDeUnAviso()
{
    Banco::Con<PilaDeAvisos> b(Banco::proyecto(), {420, 800});
    // The first action closes the notice by its identifier. The second has an identifier with no
    // task behind it here, and the notice raised further down shows that pressing such a button
    // closes the notice too.
    b.modelo->avisar(aviso(QStringLiteral("con botones"),
                           {{QStringLiteral("Listo"), false, QStringLiteral("cerrar")},
                            {QStringLiteral("Otra"), true, QStringLiteral("desconocida")}}),
                     false);
    b.modelo->avisar(aviso(QStringLiteral("segundo")), false);
    asentar();
    // Cards are listed oldest first, so this is the notice with the buttons.
    TarjetaDeAviso* primera = b.vista->tarjetas().first();
    // The notice slides in from the right: its button is reached once it has arrived.
    ESPERAR_Y_PULSAR(primera->findChild<Boton*>(QStringLiteral("cerrar")));
    asentar();
    QCOMPARE(b.modelo->avisos().size(), size_t(1));
    QCOMPARE(b.modelo->avisos().front().titulo, QStringLiteral("segundo"));

    b.modelo->avisar(aviso(QStringLiteral("otra vez"), {{QStringLiteral("Otra"), true, QStringLiteral("desconocida")}}), false);
    asentar();
    ESPERAR_Y_PULSAR(b.vista->tarjetas().last()->findChild<Boton*>(QStringLiteral("desconocida")));
    asentar();
    // Two notices stood before the press, "segundo" and "otra vez"; one is left.
    QCOMPARE(b.modelo->avisos().size(), size_t(1));
    // The card's closing cross goes by the same object name as an action identified as "cerrar".
    // The type given to findChild is what picks the cross.
    ESPERAR_Y_PULSAR(b.vista->tarjetas().first()->findChild<BotonDeCierre*>(QStringLiteral("cerrar")));
    asentar();
    QVERIFY(b.modelo->avisos().empty());
    QVERIFY(b.vista->tarjetas().isEmpty());
    // With no notices left the stack asks for no height.
    QCOMPARE(b.vista->sizeHint().height(), 0);
}

void PruebaPaletaYAvisos::unAvisoSinCuerpoNiAcciones()
{
    Banco::Con<PilaDeAvisos> b(Banco::proyecto(), {420, 800});
    b.modelo->avisar(aviso(QStringLiteral("solo")), false);
    b.modelo->avisar(aviso(QStringLiteral("con cuerpo"), {}, QStringLiteral("Un **texto** largo que debe partirse en "
                                                                           "varias líneas dentro de la tarjeta del aviso.")),
                     false);
    asentar();
    TarjetaDeAviso* sola = b.vista->tarjetas().first();
    // With no body text the widget for it is not made at all, and not merely hidden.
    QVERIFY(!sola->findChild<QWidget*>(QStringLiteral("cuerpo")));
    QVERIFY(sola->findChildren<Boton*>().isEmpty());
    TarjetaDeAviso* larga = b.vista->tarjetas().last();
    QVERIFY(larga->findChild<QWidget*>(QStringLiteral("cuerpo")));
    // A long body does not widen the card; the text wraps at the fixed width, and the card grows
    // in height, which the next check compares.
    QCOMPARE(larga->width(), TarjetaDeAviso::ancho);
    QVERIFY(larga->height() > sola->height());
}

void PruebaPaletaYAvisos::tonos_data()
{
    QTest::addColumn<Aviso::Tono>("tono");
    QTest::addColumn<QString>("icono");
    QTest::newRow("bien") << Aviso::Tono::bien << QStringLiteral("check");
    QTest::newRow("cuidado") << Aviso::Tono::cuidado << QStringLiteral("info");
    QTest::newRow("mal") << Aviso::Tono::mal << QStringLiteral("x");
}

void PruebaPaletaYAvisos::tonos()
{
    QFETCH(Aviso::Tono, tono);
    QFETCH(QString, icono);
    // The icon is asked for by tone alone, so no card or model is needed.
    QCOMPARE(TarjetaDeAviso::iconoDe(tono), icono);
}

void PruebaPaletaYAvisos::enLaVentanaDelEstudio()
{
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    EstudioFacade modelo;
    modelo.abrir(Banco::proyecto(), std::nullopt);
    // Built on the model and declared after it, so the window is destroyed first.
    VentanaEstudio ventana(modelo);
    ventana.resize(1180, 760);
    ventana.show();
    asentar();

    // The palette is the window's dialog while it is open, and it runs what it finds.
    modelo.abrirBuscar();
    asentar();
    // The cast gives null when the window's dialog is missing or is something else, so the next
    // check covers both.
    auto* paleta = qobject_cast<PaletaDeBusqueda*>(ventana.dialogo());
    QVERIFY(paleta);
    QTest::keyClicks(paleta->campo(), QStringLiteral("precios"));
    QTest::keyClick(paleta->campo(), Qt::Key_Return);
    asentar();
    QVERIFY(!modelo.mostrandoBuscar());
    QVERIFY(modelo.mostrandoCatalogo());

    // The layers panel fills its place in the column.
    modelo.tocar(Panel::capas);
    asentar();
    auto* capas = ventana.findChild<PanelCapas*>();
    QVERIFY(capas);
    QVERIFY(capas->isVisible());

    // Notices show in the bottom-right corner.
    modelo.avisar(aviso(QStringLiteral("Guardado")), false);
    asentar();
    auto* pila = ventana.findChild<PilaDeAvisos*>();
    QVERIFY(pila);
    QCOMPARE(pila->tarjetas().size(), 1);
    QVERIFY(pila->isVisible());
    // At 1180 by 760 the stack has to end left of 1140 and above 730, clear of whatever runs along
    // the two edges.
    QVERIFY(pila->geometry().right() < ventana.width() - 40);
    QVERIFY(pila->geometry().bottom() < ventana.height() - 30);
}

namespace {

// The study window at its default size with the palette open over it.
struct PaletaEnElEstudio {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<VentanaEstudio> ventana;
    // Belongs to the window and is not freed here; it is valid only after abrir has returned true
    // and while the window lives.
    PaletaDeBusqueda* paleta = nullptr;

    // Whether the palette came in.
    bool abrir()
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(Banco::proyecto(), std::nullopt);
        ventana = std::make_unique<VentanaEstudio>(*modelo);
        ventana->resize(1180, 760);
        ventana->show();
        // The cases built on this count repaints, and a window that is not on screen yet would
        // give them nothing to count.
        if (!QTest::qWaitForWindowExposed(ventana.get()))
            return false;
        asentar();
        modelo->abrirBuscar();
        paleta = qobject_cast<PaletaDeBusqueda*>(ventana->dialogo());
        // Once the palette has come in, it paints without an effect of its own.
        if (!paleta || !QTest::qWaitFor([this] { return !paleta->graphicsEffect(); }))
            return false;
        asentar();
        return true;
    }
    ~PaletaEnElEstudio()
    {
        // The window was built on the model and has to go before it. The folder, declared first,
        // outlives both.
        ventana.reset();
        modelo.reset();
    }
};

// What the palette itself (its shadow, not its card's parts) repaints outside its card.
class FueraDeLaTarjeta : public QObject {
public:
    // Counts from the moment it is made, so it is made only when the palette is at rest; earlier
    // paints would land in the region. The palette must outlive it, since the destructor still
    // calls it.
    explicit FueraDeLaTarjeta(PaletaDeBusqueda* paleta) : paleta_(paleta) { paleta_->installEventFilter(this); }
    ~FueraDeLaTarjeta() override { paleta_->removeEventFilter(this); }
    // The sum of all pieces seen so far, in the palette's coordinates; empty means that nothing
    // outside the card was painted.
    QRegion region;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The paint region and the card's geometry are both in the palette's coordinates, so they
        // can be subtracted as they are. A repaint that stays inside the card adds nothing.
        if (objeto == paleta_ && evento->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(evento)->region().subtracted(paleta_->tarjeta()->geometry());
        // False lets the palette paint as usual; the filter only looks on.
        return false;
    }

private:
    PaletaDeBusqueda* paleta_;
};

} // namespace

// Typing in the palette repaints the palette: the plan and the status bar behind it, under
// the veil, are not painted again for any key, nor for the caret.
void PruebaPaletaYAvisos::escribirEnLaPaletaNoRepintaLaVentana()
{
    PaletaEnElEstudio e;
    QVERIFY(e.abrir());
    EstudioFacade& modelo = *e.modelo;
    VentanaEstudio& ventana = *e.ventana;
    PaletaDeBusqueda* paleta = e.paleta;

    // The counters are made after abrir has let the opening settle, so the paints it caused behind
    // the palette are not charged to the keys.
    PinturasDe plano(ventana.lienzo());
    PinturasDe barra(ventana.barraDeEstado());
    PinturasDe enLaPaleta(paleta);
    // Each key is sent alone with a pause after it, which gives the repaints it asks for time to
    // happen before the next.
    for (const QChar letra : QStringLiteral("capas")) {
        QTest::keyClick(paleta->campo(), letra.toLatin1());
        QTest::qWait(30);
    }
    QCOMPARE(modelo.textoDeBusqueda(), QStringLiteral("capas"));
    // Without this, the two zeros below would also hold on a window where nothing is painted.
    QVERIFY(enLaPaleta.cuantas > 0);
    QCOMPARE(plano.cuantas, 0);
    QCOMPARE(barra.cuantas, 0);
}

// Keys that leave the results, and so the card, as they were (a blank the search ignores,
// then taken back) repaint the field and the list inside the card; the shadow around it
// and the veil behind are not painted again for them.
void PruebaPaletaYAvisos::unaTeclaQueDejaLaTarjetaNoRepintaSuSombra()
{
    PaletaEnElEstudio e;
    QVERIFY(e.abrir());
    PaletaDeBusqueda* paleta = e.paleta;
    QTest::keyClicks(paleta->campo(), QStringLiteral("capas"));
    asentar();
    // Lets the repaints still due from the typing finish before the counting starts.
    QTest::qWait(100);
    const QRect tarjeta = paleta->tarjeta()->geometry();

    FueraDeLaTarjeta fuera(paleta);
    PinturasDe enLaTarjeta(paleta->tarjeta());
    QTest::keyClick(paleta->campo(), Qt::Key_Space);
    QTest::qWait(30);
    QTest::keyClick(paleta->campo(), Qt::Key_Backspace);
    QTest::qWait(30);
    asentar();
    QCOMPARE(paleta->campo()->text(), QStringLiteral("capas"));
    QCOMPARE(paleta->tarjeta()->geometry(), tarjeta);
    // Shows that the two keys did cause painting inside the card, so an empty region outside it
    // means something.
    QVERIFY(enLaTarjeta.cuantas > 0);
    QVERIFY2(fuera.region.isEmpty(), qPrintable(QStringLiteral("%1 rectangles outside the card, the first %2,%3 %4×%5")
                                                      .arg(fuera.region.rectCount())
                                                      .arg(fuera.region.boundingRect().x())
                                                      .arg(fuera.region.boundingRect().y())
                                                      .arg(fuera.region.boundingRect().width())
                                                      .arg(fuera.region.boundingRect().height())));
}

// A closed notice slides out to the right while it fades; on its way out it is no card of
// the stack, takes no click and hides nothing: the card that moves down into its place is
// clicked through it.
void PruebaPaletaYAvisos::unAvisoCerradoSaleDeslizandose()
{
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    EstudioFacade modelo;
    modelo.abrir(Banco::proyecto(), std::nullopt);
    VentanaEstudio ventana(modelo);
    ventana.resize(1180, 760);
    ventana.show();
    asentar();
    modelo.avisar(aviso(QStringLiteral("primero")), false);
    modelo.avisar(aviso(QStringLiteral("segundo")), false);
    asentar();
    auto* pila = ventana.findChild<PilaDeAvisos*>();
    QVERIFY(pila);
    QCOMPARE(pila->tarjetas().size(), 2);
    TarjetaDeAviso* primera = pila->tarjetas().first();
    TarjetaDeAviso* segunda = pila->tarjetas().last();
    // Both have slid in: the place they stand in is their own.
    QTRY_VERIFY(!primera->graphicsEffect() && !segunda->graphicsEffect());
    PULSAR(segunda->findChild<BotonDeCierre*>(QStringLiteral("cerrar")));
    // Read before asentar, which lets the stack rearrange itself; segunda is not used again after
    // this. The rectangle is in the window's coordinates, the ones the leaving picture is compared
    // in.
    const QRect lugar(segunda->mapTo(&ventana, QPoint(0, 0)), segunda->size());
    asentar();

    QCOMPARE(modelo.avisos().size(), size_t(1));
    QCOMPARE(pila->tarjetas(), QList<TarjetaDeAviso*>{primera});
    QStringList visibles;
    // Searches the whole window and not only the stack, so a closed card still showing somewhere
    // else would be found.
    for (TarjetaDeAviso* t : ventana.findChildren<TarjetaDeAviso*>())
        if (t->isVisible())
            visibles << t->aviso().titulo;
    QCOMPARE(visibles, QStringList{QStringLiteral("primero")});

    // The picture deletes itself from view at the end of its slide, and a QPointer turns null when
    // its object is destroyed, so the waits at the end can test it without touching a dead widget.
    QPointer<QWidget> saliente = ventana.findChild<QWidget*>(QStringLiteral("aviso saliente"));
    QVERIFY(saliente);
    QVERIFY(saliente->isVisible());
    QVERIFY(saliente->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(saliente->size(), lugar.size());
    QCOMPARE(saliente->y(), lugar.y());
    // At or to the right of the old place, since the slide may already have moved it.
    QVERIFY(saliente->x() >= lugar.x());

    // The remaining card now stands where the leaving one stood, under its picture, and
    // its close button is clicked through it.
    QWidget* cierre = primera->findChild<BotonDeCierre*>(QStringLiteral("cerrar"));
    // Compares size as well as position. Both notices have a title and nothing else, so their
    // cards are equally large.
    QCOMPARE(QRect(primera->mapTo(&ventana, QPoint(0, 0)), primera->size()), lugar);
    // Makes sure the picture really lies over the button; otherwise the click below would prove
    // nothing about passing through it.
    QVERIFY(saliente->geometry().intersects(QRect(cierre->mapTo(&ventana, QPoint(0, 0)), cierre->size())));
    PULSAR(cierre);
    asentar();
    QVERIFY(modelo.avisos().empty());
    QVERIFY(pila->tarjetas().isEmpty());
    // It keeps sliding right until it is gone.
    QTRY_VERIFY(!saliente || saliente->x() > lugar.x() + TarjetaDeAviso::ancho / 2);
    // No picture of that name may remain, which also covers one left by the second card closed
    // just above.
    QTRY_VERIFY(ventana.findChildren<QWidget*>(QStringLiteral("aviso saliente")).isEmpty());
}

// Tall notices in a short window: the stack keeps off the window's bars (the search field,
// the tabs, the tool's options) and off the steps list, standing beside the list when the
// column has no room above it.
void PruebaPaletaYAvisos::losAvisosDejanLasBarrasYLosPasos_data()
{
    QTest::addColumn<QSize>("tamano");
    QTest::newRow("por omisión") << QSize(1180, 760);
    QTest::newRow("mínimo") << QSize(1040, 640);
}
// Checks the stack's rectangle against its neighbours, all in the window's coordinates: below the
// options bar, above the bottom edge and clear of the steps list.
void PruebaPaletaYAvisos::losAvisosDejanLasBarrasYLosPasos()
{
    QFETCH(QSize, tamano);
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    EstudioFacade modelo;
    modelo.abrir(Banco::proyecto(), std::nullopt);
    VentanaEstudio ventana(modelo);
    ventana.resize(tamano);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    asentar();
    // A long text and a button on both notices make the stack tall, so that it has to compete for
    // room.
    const QString cuerpo = QStringLiteral("Von NC-28 auf NC-41 an Position 2. Meist ist es eine offene Tür oder die "
                                          "Klimaanlage, die angesprungen ist. **Diese Aufnahme wurde nicht gespeichert.**");
    modelo.avisar(aviso(QStringLiteral("primero"), {{QStringLiteral("Reintentar"), true, QStringLiteral("cerrar")}}, cuerpo),
                  false);
    modelo.avisar(aviso(QStringLiteral("segundo"), {{QStringLiteral("Reintentar"), true, QStringLiteral("cerrar")}}, cuerpo),
                  false);
    asentar();
    auto* pila = ventana.findChild<PilaDeAvisos*>();
    QVERIFY(pila);
    QTRY_COMPARE(pila->tarjetas().size(), 2);
    const QRect suya = pila->geometry();
    // Guards the case itself: a low stack would fit anywhere, and the checks below would pass
    // without proving anything.
    QVERIFY(suya.height() > 200);
    const QWidget* opciones = ventana.barraDeOpciones();
    QVERIFY(opciones->isVisible());
    // Mapping the point at the bar's full height gives the y of its lower edge in the window, the
    // highest place where the stack may start.
    QVERIFY2(suya.top() >= opciones->mapTo(&ventana, QPoint(0, opciones->height())).y(),
             qPrintable(QStringLiteral("la pila empieza en %1").arg(suya.top())));
    QVERIFY(suya.bottom() < ventana.height());
    const auto* pasos = ventana.findChild<PasosDelProyecto*>();
    QVERIFY(pasos && pasos->isVisible());
    // Having no overlap is all that is asked, so a stack above the list and one beside it both
    // pass.
    QVERIFY(!suya.intersects(QRect(pasos->mapTo(&ventana, QPoint(0, 0)), pasos->size())));
}

QTEST_MAIN(PruebaPaletaYAvisos)
#include "tst_paleta_y_avisos.moc"
