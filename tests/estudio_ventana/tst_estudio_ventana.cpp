// The study window's frame as a user meets it: real widgets offscreen, mouse and keys,
// and what the study model holds afterwards.

#include "Banco.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Estudio/BarraDeActividad.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/CajaDeHerramientas.h"
#include "Pantallas/Estudio/ColumnaDePanel.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "Pantallas/Inspector/Lecturas.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Paneles/PanelBiblioteca.h"
#include "Pantallas/Paneles/PanelHistorial.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Plano/ControlesDeVista.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Elision.h"
#include "tests/ComoElBoton.h"
#include "tests/PantallaAmplia.h"
#include "tests/Pulsar.h"
#include "tests/Visible.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QHelpEvent>
#include <QToolTip>

#include <functional>
#include <map>

// Lets QTest::addColumn<Tema> and QFETCH carry a Tema through the data rows of
// laAccionDeUnPasoEsUnBoton. The macro specializes a Qt template, so it has to stay at global
// scope, before the anonymous namespace.
Q_DECLARE_METATYPE(Tema)

namespace {

// Clicks the centre of a zone that a widget paints itself. The zones used here come back as an
// empty rectangle when they are not on show, so that case fails with a message instead of clicking
// at the origin.
void clic(QWidget* w, QRectF r, Qt::MouseButton boton = Qt::LeftButton)
{
    // A failed QVERIFY2 returns from this helper only. The click is skipped and the failure is
    // recorded, but the calling test goes on to its next line.
    QVERIFY2(!r.isEmpty(), "the zone is not there");
    PULSAR_CON(w, boton, Qt::NoModifier, r.center().toPoint());
}

// Takes a zone that the caller knows to exist: there is no emptiness check here as in clic.
void dobleClic(QWidget* w, QRectF r)
{
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, r.center().toPoint());
}

// A small button of the window that its own paint draws: where it is, the state in which
// it has not acted yet, and what it has done once pressed.
struct BotonPintado {
    Vista vista;
    bool medido;  // shown only once the room has a sweep
    // Puts the model in the state where the button can still act. It runs before the key press and
    // again before the click, so it must undo whatever the button did the first time.
    std::function<void(EstudioFacade&)> preparar;
    // Looks the button up in the window at the time of the call and gives null when the widget
    // that holds it is not on show, so the pointer is asked for again after each preparation.
    std::function<QWidget*(QWidget& ventana)> boton;
    // Has to be false right after preparar and true after one press. The test checks both, so a
    // case that starts already done fails.
    std::function<bool(const EstudioFacade&)> hecho;
};

using Mezcla = EstudioFacade::EstadoDeMezcladora;

// The table is built on the first call and kept for the whole run, so references into it stay
// valid. The keys serve twice: as row names of losBotonesPintadosSeAlcanzanConTab and as the way
// back to the case with at().
const std::map<QString, BotonPintado>& botonesPintados()
{
    // Turns a getter of the mixer into a finder for the table. The member pointer is captured by
    // value because the finder lives on in the static map after this function has returned.
    const auto enLaMezcladora = [](BotonDeMezcladora* (Mezcladora::*boton)() const) {
        return [boton](QWidget& v) -> QWidget* {
            auto* m = visible<Mezcladora>(&v);
            return m ? (m->*boton)() : nullptr;
        };
    };
    // The same wrapping for the strip's getters. A separate lambda is needed because a pointer to
    // member belongs to one class.
    const auto enLaTira = [](BotonDeMezcladora* (TiraDeBandas::*boton)() const) {
        return [boton](QWidget& v) -> QWidget* {
            auto* t = visible<TiraDeBandas>(&v);
            return t ? (t->*boton)() : nullptr;
        };
    };
    // Builds the preparation step from the mixer state to start in; quedo below builds the
    // matching check from the state to end in.
    const auto mezcla = [](Mezcla estado) {
        return [estado](EstudioFacade& m) { m.ponerMezcladora(estado); };
    };
    const auto quedo = [](Mezcla estado) {
        return [estado](const EstudioFacade& m) { return m.estadoDeMezcladora() == estado; };
    };
    // Each mixer case pairs a starting state with the widget that is on show in it: the open mixer
    // has its own buttons, while both the folded and the floating state show the strip in the
    // study window. So "regresar la tira" starts from suelta, finds the strip's botonFijar and
    // ends in abierta.
    static const std::map<QString, BotonPintado> casos{
        {QStringLiteral("pestaña de análisis"),
         {Vista::analisis, true, [](EstudioFacade& m) { m.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::decaimiento); },
          [](QWidget& v) -> QWidget* {
              // The analysis tab is found by object name, which is the text value of its case.
              // findChild also returns hidden widgets, so the test checks isVisible itself.
              return v.findChild<PestanaDeAnalisis*>(EstudioFacade::valor(EstudioFacade::PestanaDeAnalisis::claridad));
          },
          [](const EstudioFacade& m) {
              return m.pestanaDeAnalisis() == std::optional(EstudioFacade::PestanaDeAnalisis::claridad);
          }}},
        {QStringLiteral("plegar la mezcladora"),
         {Vista::analisis, false, mezcla(Mezcla::abierta), enLaMezcladora(&Mezcladora::botonPlegar), quedo(Mezcla::tira)}},
        {QStringLiteral("sacar la mezcladora"),
         {Vista::analisis, false, mezcla(Mezcla::abierta), enLaMezcladora(&Mezcladora::botonSoltar), quedo(Mezcla::suelta)}},
        {QStringLiteral("abrir la tira"),
         {Vista::analisis, false, mezcla(Mezcla::tira), enLaTira(&TiraDeBandas::botonAbrir), quedo(Mezcla::abierta)}},
        {QStringLiteral("sacar la tira"),
         {Vista::analisis, false, mezcla(Mezcla::tira), enLaTira(&TiraDeBandas::botonSoltar), quedo(Mezcla::suelta)}},
        {QStringLiteral("regresar la tira"),
         {Vista::analisis, false, mezcla(Mezcla::suelta), enLaTira(&TiraDeBandas::botonFijar), quedo(Mezcla::abierta)}},
        {QStringLiteral("plegar la tarjeta"),
         {Vista::diseno, false, [](EstudioFacade& m) { m.ponerTarjetaPlegada(false); },
          [](QWidget& v) -> QWidget* {
              auto* t = visible<CascaronDeTarjeta>(&v);
              return t ? t->plegador() : nullptr;
          },
          [](const EstudioFacade& m) { return m.tarjetaPlegada(); }}},
    };
    return casos;
}

} // namespace

// Qt Test runs each private slot, once per row where a slot of the same name ending in _data
// supplies rows. Slots that need a window build their own Banco, so model state does not pass from
// one to the next. The theme, the language table, the elision witness and the panels' floating
// windows are shared by the process, so a test that changes the first three has to put them back.
class PruebaVentana : public QObject {
    Q_OBJECT

private slots:
    void laLecturaDeEscalaSigueAlZoom()
    {
        Banco b;
        // The scale is the last text of the option bar, so a text added after it would break this
        // test. constLast also needs the list not to be empty.
        const auto lectura = [&] { return b.ventana->barraDeOpciones()->textos().constLast(); };
        const QString antes = lectura();
        QVERIFY2(antes.contains(QStringLiteral("1:")), qPrintable(antes));
        QVERIFY(!antes.contains(QStringLiteral("1:60")));
        // The zoom goes straight to the model and the reading is taken again with no turn of the
        // event loop in between, so textos() must already follow the model by then.
        b.modelo->acercar(2, std::nullopt, b.ventana->lienzo()->size());
        QVERIFY2(lectura() != antes, qPrintable(lectura()));
    }

    // The tools travel as plain int, which needs no metatype declaration; the test casts them back
    // to Herramienta::Caso.
    void unClicEligeLaHerramienta_data()
    {
        QTest::addColumn<int>("herramienta");
        QTest::newRow("muro") << int(Herramienta::muro);
        QTest::newRow("cota") << int(Herramienta::cota);
        QTest::newRow("mano") << int(Herramienta::mano);
        QTest::newRow("bocina") << int(Herramienta::bocina);
    }

    void unClicEligeLaHerramienta()
    {
        QFETCH(int, herramienta);
        Banco b;
        const Herramienta h{Herramienta::Caso(herramienta)};
        // The loudspeaker's popover is opened first so that the click has something to close. In
        // the "bocina" row the clicked tool is the very one whose popover is open, and the click
        // must close it as well.
        b.m().ponerVariantesAbiertas(Herramienta::bocina);
        clic(b.ventana->caja(), b.ventana->caja()->boton(h));
        QCOMPARE(Herramienta::Caso(b.m().herramienta()), h);
        // Any click closes an open popover.
        QVERIFY(!b.m().variantesAbiertas());
        // Clicking the active tool again keeps it.
        clic(b.ventana->caja(), b.ventana->caja()->boton(h));
        QCOMPARE(Herramienta::Caso(b.m().herramienta()), h);
    }

    void laCajaMuestraLoQueElLienzoPermite()
    {
        // A bench made with false has no project. The toolbox then hides in the starting view,
        // comes back in analysis with the probe alone, and hides again in the outputs view.
        Banco vacio(false);
        QVERIFY(!vacio.ventana->caja()->isVisible());
        vacio.m().ponerVista(Vista::analisis);
        QVERIFY(vacio.ventana->caja()->isVisible());
        // The whole nested list is compared, so an extra tool or an extra empty group fails too.
        QCOMPARE(vacio.ventana->caja()->grupos(), (std::vector<std::vector<Herramienta>>{{Herramienta::sonda}}));
        vacio.m().ponerVista(Vista::salidas);
        QVERIFY(!vacio.ventana->caja()->isVisible());

        Banco b;
        const auto grupos = b.ventana->caja()->grupos();
        QCOMPARE(grupos.size(), size_t(3));
        // The probe is not offered in the starting view, and a tool that is not offered answers
        // with an empty rectangle.
        QVERIFY(b.ventana->caja()->boton(Herramienta::sonda).isEmpty());
    }

    // Walks through one toolbox in sequence: right click, choice of a row, long press, system keys
    // and Esc. Each part relies on the popover state the previous one left, so the blocks cannot
    // be reordered freely.
    void lasVariantesSeAbrenYEligen()
    {
        Banco b;
        CajaDeHerramientas* caja = b.ventana->caja();
        // A right click on a tool without variants does nothing.
        clic(caja, caja->boton(Herramienta::muro), Qt::RightButton);
        QVERIFY(!b.m().variantesAbiertas());

        clic(caja, caja->boton(Herramienta::abertura), Qt::RightButton);
        QCOMPARE(b.m().variantesAbiertas(), std::optional<Herramienta>(Herramienta::abertura));
        // The right click does two things: it opens the popover and it also makes the tool the
        // active one.
        QCOMPARE(Herramienta::Caso(b.m().herramienta()), Herramienta::abertura);
        MenuDeVariantes* menu = caja->menu();
        // The popover appears while the event loop turns, so its visibility is waited for; the
        // model's state above was already right at once.
        QTRY_VERIFY(menu->isVisible());
        // "Puerta", the second row: a fresh door template, and the popover closes.
        Abertura tecleada = b.m().aberturaNueva();
        // Width 2 is typed into the template on purpose. Choosing "Puerta" must replace the whole
        // template, and the 0.9 checked below could not show that if the width had not been moved
        // first.
        tecleada.ancho = 2;
        b.m().ponerAberturaNueva(tecleada);
        // Rows count from zero starting at fila, so fila + 1 is the second one.
        clic(menu, menu->zona(MenuDeVariantes::fila + 1));
        QCOMPARE(b.m().aberturaNueva().tipo, Abertura::Tipo::puerta);
        QCOMPARE(b.m().aberturaNueva().ancho, 0.9);
        QCOMPARE(b.m().aberturaNueva().material, QStringLiteral("puerta-madera"));
        QVERIFY(!b.m().variantesAbiertas());
        QTRY_VERIFY(!menu->isVisible());

        // A long press opens the loudspeaker popover; its release does not close it.
        const QPoint centro = caja->boton(Herramienta::bocina).center().toPoint();
        // Press and release are sent apart because mouseClick would let go before the long press
        // could count. The waiting compare below keeps the event loop turning while the button is
        // held down.
        QTest::mousePress(caja, Qt::LeftButton, Qt::NoModifier, centro);
        QTRY_COMPARE(b.m().variantesAbiertas(), std::optional<Herramienta>(Herramienta::bocina));
        QTest::mouseRelease(caja, Qt::LeftButton, Qt::NoModifier, centro);
        // An ordinary click closes an open popover, as unClicEligeLaHerramienta checks, so the
        // release that ends a long press must not be taken for one.
        QCOMPARE(b.m().variantesAbiertas(), std::optional<Herramienta>(Herramienta::bocina));

        // Choosing a system keeps the popover open; choosing a range closes it.
        Teclas* teclas = menu->teclasDeSistema();
        QVERIFY(teclas->isVisible());
        // The value of these keys is the position of the chosen one: it starts at 0, and pressing
        // key 2 gives SistemaDeBocinas::cincoUno in the room and 2 here.
        QCOMPARE(teclas->valor(), QVariant(0));
        clic(teclas, teclas->rectDeTecla(2));
        QCOMPARE(b.m().proyecto()->recinto().sistema, SistemaDeBocinas::cincoUno);
        QCOMPARE(teclas->valor(), QVariant(2));
        QCOMPARE(b.m().variantesAbiertas(), std::optional<Herramienta>(Herramienta::bocina));
        // The third row is the sub range. A row ends the choice and closes the popover, while the
        // system keys above leave it open so that a range can still be picked.
        clic(menu, menu->zona(MenuDeVariantes::fila + 2));
        QCOMPARE(b.m().rangoEnFoco(), std::optional(Bocina::Rango::sub));
        QVERIFY(!b.m().variantesAbiertas());

        // Esc with no dialog open closes the popover.
        clic(caja, caja->boton(Herramienta::cota), Qt::RightButton);
        QVERIFY(b.m().variantesAbiertas());
        // The key goes to the window and not to the popover, since it is the window that decides
        // what Esc closes.
        QTest::keyClick(b.ventana.get(), Qt::Key_Escape);
        QVERIFY(!b.m().variantesAbiertas());
    }

    // Opens five dialogs at once and closes them one Esc at a time, checking before each key which
    // one is on top.
    void escCierraLosDialogosEnUnSoloOrden()
    {
        Banco b;
        b.m().ponerMostrandoDatos(true);
        // A random id that belongs to no version is enough: the pending request alone brings the
        // dialog up.
        b.m().ponerPidiendoBorrarVersion(QUuid::createUuid());
        b.m().ponerPidiendoBorrarRecinto(true);
        b.m().ponerPidiendoOtraVersion(true);
        b.m().abrirBuscar();
        // This is a fixed precedence, not the reverse of the opening order. Deleting the room was
        // requested before the other version, yet "borrar" comes off before "version"; closing the
        // last opened first would swap the two.
        const QStringList orden{"buscar", "borrar", "version", "borrarVersion", "datos"};
        for (const QString& clave : orden) {
            QCOMPARE(b.ventana->modalEncima(), clave);
            QVERIFY(b.ventana->dialogo());
            // The dialog on screen is checked by its object name besides the key, so the window
            // cannot report one dialog while it shows another.
            QCOMPARE(b.ventana->dialogo()->objectName(), QStringLiteral("dialogo ") + clave);
            QTest::keyClick(b.ventana.get(), Qt::Key_Escape);
        }
        QCOMPARE(b.ventana->modalEncima(), QString());
        QVERIFY(!b.ventana->dialogo());
    }

    void elDialogoDeUnaCaraPerdidaSeCierra()
    {
        Banco b;
        // The id is copied, not referenced, because the face that owns the string is erased below
        // while the lambda is still comparing against it.
        const QString cara = b.m().proyecto()->recinto().caras.front().id;
        // The guide is opened under the face's dialog so that there is something to fall back to
        // once the face is gone.
        b.m().ponerMostrandoGuia(true);
        b.m().ponerCaraEnCatalogo(cara);
        QCOMPARE(b.ventana->modalEncima(), QStringLiteral("cara"));
        // Erasing the face through the model leaves the open dialog with nothing to show. The
        // window must notice by itself, as no key or click follows.
        b.m().cambiarRecinto(std::nullopt, {}, [&](Recinto& r) {
            std::erase_if(r.caras, [&](const Cara& c) { return c.id == cara; });
        });
        QCOMPARE(b.ventana->modalEncima(), QStringLiteral("guia"));
        QCOMPARE(b.ventana->dialogo()->objectName(), QStringLiteral("dialogo guia"));
        // The model must drop the id too; a stale one would leave it asking for the dialog of a
        // face that no longer exists.
        QVERIFY(!b.m().caraEnCatalogo());
    }

    void lasPestanasCambianDeProyecto()
    {
        Banco b;
        PestanasDeProyecto* tiras = b.ventana->pestanas();
        // The order makes every step after the first a real change of tab, and it ends on 1, whose
        // project the location is checked against below. The bench has to open at least three
        // projects.
        for (int i : {2, 0, 1}) {
            clic(tiras, tiras->zona(PestanasDeProyecto::pestana(i)));
            QCOMPARE(b.m().activoID(), std::optional(b.m().abiertos()[size_t(i)].proyecto.id));
            // A single click must not start a rename; that takes a double click, as
            // renombrarEnLaPestana does. The field may not have been created yet, hence the null
            // check first.
            QVERIFY(!tiras->campo() || !tiras->campo()->isVisible());
        }
        // The location is built from the active project's name with its folder and extension, so
        // it follows both a change of tab and a rename.
        QCOMPARE(tiras->ubicacion(), QStringLiteral("~/Quilvano/") + b.m().proyecto()->nombre + QStringLiteral(".qlv"));
    }

    // Switching between projects' tabs makes no picture of a plan's grid: without a
    // background plan the grid is written into the drawing of the layers, which a new
    // transform draws anyway, and no canvas-sized picture is kept for it.
    void volverAUnaPestanaNoRedibujaLaRejilla()
    {
        Banco b;
        PestanasDeProyecto* tiras = b.ventana->pestanas();
        // findChildren also returns planes that are hidden in other views, so the visible one is
        // picked by hand.
        const auto planoVisible = [&]() -> Plano* {
            for (Plano* plano : b.ventana->findChildren<Plano*>())
                if (plano->isVisible())
                    return plano;
            return nullptr;
        };
        const auto aLaPestana = [&](int i) {
            clic(tiras, tiras->zona(PestanasDeProyecto::pestana(i)));
            // Posted events are delivered first and the rest processed after, so that the repaint
            // caused by the new tab has happened before anything is counted.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // Inside a lambda a failed QCOMPARE leaves the lambda only; the failure still counts
            // for the test.
            QCOMPARE(b.m().activoID(), std::optional(b.m().abiertos()[size_t(i)].proyecto.id));
        };
        aLaPestana(0);
        // A QPointer turns null if its widget is destroyed. The comparisons below therefore also
        // prove that the tabs share one plan instead of building another for each project.
        const QPointer<Plano> plano = planoVisible();
        QVERIFY(plano);
        // The counter is read once the first tab is on show, so whatever was drawn while opening
        // the window is not held against the switches.
        const int alEmpezar = plano->debajosDibujados();
        aLaPestana(1);
        QCOMPARE(planoVisible(), plano.data());
        // Kept to prove that the two projects really have different transforms. If they matched,
        // an unchanged counter would say nothing about redrawing.
        const Transformacion deB = plano->transformacion();
        for (int i : {0, 1, 0, 1, 0}) {
            aLaPestana(i);
            QCOMPARE(planoVisible(), plano.data());
        }
        // Six switches lie between the two readings, 1, 0, 1, 0, 1, 0, and the counter must not
        // move by even one.
        QCOMPARE(plano->debajosDibujados(), alEmpezar);
        QVERIFY(!(plano->transformacion() == deB));
    }

    // An empty "queda" stands for "the name stays as it was". A text of spaces alone is refused
    // that way, Esc drops whatever was typed, and outer spaces and tabs are trimmed from a real
    // name.
    void renombrarEnLaPestana_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("queda");
        QTest::newRow("con espacios") << QStringLiteral("  Sala nueva \t") << int(Qt::Key_Return) << QStringLiteral("Sala nueva");
        QTest::newRow("vacío") << QStringLiteral("   ") << int(Qt::Key_Return) << QString();
        QTest::newRow("Esc") << QStringLiteral("Otra") << int(Qt::Key_Escape) << QString();
    }

    void renombrarEnLaPestana()
    {
        QFETCH(QString, tecleado);
        QFETCH(int, tecla);
        QFETCH(QString, queda);
        Banco b;
        PestanasDeProyecto* tiras = b.ventana->pestanas();
        // Taken as a copy before the rename, since abiertos()[1] is what the test changes.
        const QString antes = b.m().abiertos()[1].proyecto.nombre;
        // Project 1 need not be active beforehand: the double click must both switch to its tab
        // and open the field, already filled with the current name.
        dobleClic(tiras, tiras->zona(PestanasDeProyecto::pestana(1)));
        QCOMPARE(b.m().activoID(), std::optional(b.m().abiertos()[1].proyecto.id));
        QVERIFY(tiras->campo() && tiras->campo()->isVisible());
        QCOMPARE(tiras->campo()->text(), antes);
        tiras->campo()->setText(tecleado);
        // The key goes to the field itself, which has to handle Return and Esc before the window's
        // own Esc does.
        QTest::keyClick(tiras->campo(), Qt::Key(tecla));
        QVERIFY(!tiras->campo()->isVisible());
        QCOMPARE(b.m().abiertos()[1].proyecto.nombre, queda.isEmpty() ? antes : queda);
    }

    void elPuntoPintaElProyecto()
    {
        Banco b;
        PestanasDeProyecto* tiras = b.ventana->pestanas();
        clic(tiras, tiras->zona(PestanasDeProyecto::punto(0)));
        // The palette exists only while it is open, so the pointer is tested before its visibility
        // and the whole condition is retried.
        QTRY_VERIFY(tiras->paleta() && tiras->paleta()->isVisible());
        // paleta() is declared with a more general type. The cast is unchecked and relies on the
        // tab row opening a PaletaDeColores here.
        auto* paleta = static_cast<PaletaDeColores*>(tiras->paleta());
        clic(paleta, paleta->zona(3));
        QCOMPARE(b.m().abiertos()[0].proyecto.color, std::optional(ColorDeProyecto::verde));
        // Waits for the pointer to go back to null. Without this the next wait could be met by the
        // old palette on its way out.
        QTRY_VERIFY(!tiras->paleta());
        clic(tiras, tiras->zona(PestanasDeProyecto::punto(0)));
        QTRY_VERIFY(tiras->paleta());
        // The earlier pointer belongs to the palette that has closed, so it is fetched again for
        // the second opening.
        paleta = static_cast<PaletaDeColores*>(tiras->paleta());
        clic(paleta, paleta->zona(PaletaDeColores::sinColor));
        // Choosing no colour clears the optional altogether instead of storing some neutral
        // colour.
        QCOMPARE(b.m().abiertos()[0].proyecto.color, std::nullopt);
    }

    // Follows one panel from its tab to a floating window, back to the tab, out again and closed,
    // checking the model and the window at each stop.
    void elPanelSeSueltaYRegresa()
    {
        Banco b;
        b.m().elegirPestana(Panel::capas);
        ColumnaDePanel* columna = b.ventana->columnaDerecha()->columna();
        // In the right column the head is a row of tabs, while in the left one it is an
        // EncabezadoDePanel. The cast is unchecked, so it fits only the column it is used on.
        auto* cabeza = static_cast<PestanasDePanel*>(columna->cabeza(Panel::capas));
        QVERIFY(cabeza);
        // The column lays the tab row out once the event loop turns, as on screen.
        QTRY_VERIFY(cabeza->width() > 0);
        ESPERAR_PULSABLE(cabeza, cabeza->zona(PestanasDePanel::sacar).center().toPoint());
        clic(cabeza, cabeza->zona(PestanasDePanel::sacar));
        QVERIFY(b.m().panelesSueltos().contains(Panel::capas));
        QVERIFY(VentanaDePaneles::compartida().visible(Panel::capas));
        QWidget* flotante = VentanaDePaneles::compartida().ventana(Panel::capas);
        QVERIFY(flotante);
        QCOMPARE(flotante->size(), QSize(264, 560));
        // donde() speaks of the docked places only: a floating panel counts as cerrado there, and
        // panelesSueltos() is what tells it from a panel that is really closed.
        QCOMPARE(b.m().donde(Panel::capas), EstudioFacade::DondeEsta::cerrado);

        // The pin docks it again as the right column's tab; the window hides.
        QWidget* pin = flotante->findChild<QWidget*>(QStringLiteral("regresar"));
        QVERIFY(pin);
        PULSAR(pin);
        QVERIFY(!b.m().panelesSueltos().contains(Panel::capas));
        QCOMPARE(b.m().donde(Panel::capas), EstudioFacade::DondeEsta::aqui);
        QVERIFY(!VentanaDePaneles::compartida().visible(Panel::capas));

        // Torn off again, the same window comes back; its close leaves the panel nowhere.
        QTRY_VERIFY(cabeza->isVisible() && cabeza->width() > 0);
        ESPERAR_PULSABLE(cabeza, cabeza->zona(PestanasDePanel::sacar).center().toPoint());
        clic(cabeza, cabeza->zona(PestanasDePanel::sacar));
        // The floating window is hidden and shown again, not rebuilt, which is why the pointer
        // taken at the first tear-off can still be used for the search below.
        QCOMPARE(VentanaDePaneles::compartida().ventana(Panel::capas), flotante);
        QWidget* cierre = nullptr;
        // The close button is looked for by its tooltip. That works because the text is the
        // Spanish source and no translation table is installed in this test.
        for (QWidget* hijo : flotante->findChildren<QWidget*>())
            if (hijo->toolTip() == QStringLiteral("Cerrar (Esc)"))
                cierre = hijo;
        QVERIFY(cierre);
        PULSAR(cierre);
        QVERIFY(!b.m().panelesSueltos().contains(Panel::capas));
        QCOMPARE(b.m().donde(Panel::capas), EstudioFacade::DondeEsta::cerrado);
        QVERIFY(!VentanaDePaneles::compartida().visible(Panel::capas));
    }

    // The project panel's options open from the shared dots button, by mouse or from the
    // keyboard, and each item reaches the model.
    void lasOpcionesDelProyectoSeAbrenConSusPuntos_data()
    {
        // Each row names a menu item by its exact text and says how the menu is opened. The items
        // lead to three different results, told apart at the end of the test.
        QTest::addColumn<bool>("teclado");
        QTest::addColumn<QString>("item");
        QTest::newRow("datos, clic") << false << QStringLiteral("Datos del proyecto…");
        QTest::newRow("plegar, teclado") << true << QStringLiteral("Plegar todo");
        QTest::newRow("sacar, clic") << false << QStringLiteral("Sacar Proyecto a su ventana");
    }
    void lasOpcionesDelProyectoSeAbrenConSusPuntos()
    {
        QFETCH(bool, teclado);
        QFETCH(QString, item);
        Banco b;
        b.m().elegirPestana(Panel::proyecto);
        ColumnaDePanel* columna = b.ventana->columnaDerecha()->columna();
        auto* cabeza = static_cast<PestanasDePanel*>(columna->cabeza(Panel::proyecto));
        QVERIFY(cabeza);
        QTRY_VERIFY(cabeza->width() > 0);
        auto* puntos = qobject_cast<BotonDePuntos*>(cabeza->botonDeOpciones());
        QVERIFY(puntos);
        // seVe() is asked apart from the button's existence, because a button may exist without
        // being shown.
        QVERIFY(puntos->seVe());
        QCOMPARE(puntos->toolTip(), QStringLiteral("Opciones del panel"));
        // focusPolicy is a set of bits, so the test looks for the Tab bit and leaves the others
        // free.
        QVERIFY(puntos->focusPolicy() & Qt::TabFocus);
        // QRect::right() is the last pixel inside, so this leaves 8 free pixels at the edge: in a
        // header 264 px wide the button ends at 255 and pixels 256 to 263 stay clear.
        QCOMPARE(puntos->geometry().right(), cabeza->width() - 9);
        for (Panel t : b.m().pestanasEnColumna())
            QVERIFY2(cabeza->zona(int(Panel::Caso(t))).right() <= puntos->x(), qPrintable(t.nombre()));
        // The other panels keep their tear-off button and have no dots.
        b.m().elegirPestana(Panel::capas);
        QTRY_VERIFY(columna->cabeza(Panel::capas));
        QVERIFY(!static_cast<PestanasDePanel*>(columna->cabeza(Panel::capas))->botonDeOpciones());
        b.m().elegirPestana(Panel::proyecto);
        QTRY_VERIFY(puntos->isVisible());

        if (teclado) {
            // Focus is given with the Tab reason, as it would arrive from the keyboard, and Space
            // is then the key that presses a focused button.
            puntos->setFocus(Qt::TabFocusReason);
            QVERIFY(puntos->hasFocus());
            QTest::keyClick(puntos, Qt::Key_Space);
        } else {
            PULSAR(puntos);
        }
        QTRY_VERIFY(cabeza->menuDeOpciones() && cabeza->menuDeOpciones()->isVisible());
        QMenu* menu = cabeza->menuDeOpciones();
        QStringList textos;
        QAction* elegida = nullptr;
        for (QAction* a : menu->actions()) {
            // Separators are actions with an empty text, which is why the expected list has two
            // empty entries between the groups.
            textos << a->text();
            if (a->text() == item)
                elegida = a;
        }
        QCOMPARE(textos, (QStringList{QStringLiteral("Datos del proyecto…"), {}, QStringLiteral("Plegar todo"),
                                      QStringLiteral("Desplegar todo"), {}, QStringLiteral("Sacar Proyecto a su ventana")}));
        QVERIFY(elegida);
        QVERIFY(!b.m().gruposDelArbol().empty());
        // trigger() runs the action without the menu noticing a choice, so the menu has to be
        // closed by hand on the next line.
        elegida->trigger();
        menu->close();
        QTRY_VERIFY(!cabeza->menuDeOpciones());
        if (item == QStringLiteral("Datos del proyecto…"))
            QVERIFY(b.m().mostrandoDatos());
        else if (item == QStringLiteral("Plegar todo"))
            QCOMPARE(b.m().gruposPlegados(), b.m().gruposDelArbol());
        else
            QVERIFY(b.m().panelesSueltos().contains(Panel::proyecto));
    }

    void laBarraDeActividadMuestraYEscondeLaColumna()
    {
        Banco b;
        BarraDeActividad* barra = b.ventana->barraDeActividad();
        // Copied before any click, because the first click empties the column and the model then
        // has no current tab to ask for.
        const auto tab = b.m().pestanaDerecha();
        QVERIFY(tab);
        QVERIFY(b.ventana->columnaDerecha()->isVisible());
        // The compact steps stand in for the list in the column, so exactly one of the two is on
        // show at each stage of the test.
        QVERIFY(!barra->pasos()->isVisible());
        // The current tab's button removes it: the column and its steps list go, the
        // compact steps come.
        clic(barra, barra->zona(int(Panel::Caso(*tab))));
        QVERIFY(b.m().panelesDerechos().empty());
        QVERIFY(!b.ventana->columnaDerecha()->isVisible());
        QVERIFY(barra->pasos()->isVisible());
        // With the column gone, the button of another panel brings it back holding that panel
        // alone, not the one that was there before.
        clic(barra, barra->zona(int(Panel::historial)));
        QCOMPARE(b.m().panelesDerechos(), std::vector<Panel>(1, Panel::historial));
        QVERIFY(b.ventana->columnaDerecha()->isVisible());
        QVERIFY(!barra->pasos()->isVisible());
        // The text a panel carries when dragged is its lower-case key, the form that
        // soltarUnPanelEnLaColumna drops on the column.
        QCOMPARE(BarraDeActividad::textoDeArrastre(int(Panel::historial)), QStringLiteral("historial"));
    }

    // A long history title is shown whole in the history panel of the window: its row
    // grows to the lines it needs; a detail too long for its one line is in the tooltip.
    void elHistorialMuestraEnteroUnTituloLargo()
    {
        Banco b;
        const QString largo = QStringLiteral("Puso la bocina Envolvente del fondo contra el muro poniente, junto a la ventana");
        const QString detalleLargo = QStringLiteral("bocina de campo completo, a un metro del piso y girada hacia la escucha");
        // Two events are recorded, a short one and then a long one, so that the last entry is the
        // case under test and the one before it serves as the plain row for comparison.
        b.m().cambiarRecinto(QStringLiteral("Subió el techo"), QStringLiteral("recinto"),
                             [](Recinto& r) { r.alto += 0.1; });
        b.m().cambiarRecinto(largo, detalleLargo, [](Recinto& r) { r.alto += 0.1; });
        BarraDeActividad* barra = b.ventana->barraDeActividad();
        // The click is made only when another tab is current: pressing the button of the current
        // tab would take the column away, as laBarraDeActividadMuestraYEscondeLaColumna shows.
        if (b.m().pestanaDerecha() != std::optional<Panel>(Panel::historial))
            clic(barra, barra->zona(int(Panel::historial)));
        PanelHistorial* panel = nullptr;
        for (auto* p : b.ventana->findChildren<PanelHistorial*>())
            if (p->isVisible())
                panel = p;
        QVERIFY(panel);
        QTRY_VERIFY(panel->lista()->claves().size() >= 2);
        // A reference into the model's history, good only while nothing else is recorded, and no
        // change to the room follows in this test.
        const EventoDelHistorial& nuevo = b.m().proyecto()->historial.back();
        QCOMPARE(nuevo.titulo, largo);
        // Rows are keyed by the event's id without braces; any other form of the same id would
        // find no row.
        const QString clave = nuevo.id.toString(QUuid::WithoutBraces);
        const auto fila = panel->lista()->rectDe(clave);
        QVERIFY(fila);
        // The row is as tall as the title's wrapped lines, at the list's real width.
        const double anchoDelTitulo = panel->lista()->width() - 13 - 16 - 10 - 13;
        // The 1000 px height only gives the text room to wrap, and the rectangle that comes back
        // has the height the lines really take. The font must be the one the list paints with, or
        // the measure would not match the row.
        const QRectF titulo = QFontMetricsF(Dibujo::fuente(12, QFont::Medium))
                                  .boundingRect(QRectF(0, 0, anchoDelTitulo, 1000), Qt::TextWordWrap, largo);
        // Guards the test itself: should the title fit on one line, a row of fixed height would
        // pass the next check.
        QVERIFY2(titulo.height() > 20, "the title is meant to need two lines at the panel's width");
        // The row needs 37 px besides the title, less 1 px allowed for rounding. Two lines of 15
        // px make a title of 30 and a row of at least 66, against the 52 of the short row measured
        // further down.
        QVERIFY2(fila->height() >= 10 + titulo.height() + 3 + 14 + 10 - 1, qPrintable(QString::number(fila->height())));
        // Hovering the row shows the whole detail.
        const QPoint punto = fila->center().toPoint();
        // The help event is sent directly, so the test does not have to wait for the hover delay.
        // It needs the point twice, in the list's coordinates and in the screen's, because the
        // tooltip is placed by the latter.
        QHelpEvent ayuda(QEvent::ToolTip, punto, panel->lista()->mapToGlobal(punto));
        QApplication::sendEvent(panel->lista(), &ayuda);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(detalleLargo), qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains(largo));
        QToolTip::hideText();
        // A tooltip may take a moment to go after hideText, and one still on screen would spoil
        // the check that the short row shows none.
        QTRY_VERIFY(!QToolTip::isVisible());
        // A short row needs no tooltip.
        const QString corta = b.m().proyecto()->historial.at(b.m().proyecto()->historial.size() - 2).id.toString(QUuid::WithoutBraces);
        // The event before the long one. Its title takes one line, so the row has the plain
        // height: 10 + 15 + 3 + 14 + 10 = 52.
        const auto filaCorta = panel->lista()->rectDe(corta);
        QVERIFY(filaCorta);
        QCOMPARE(filaCorta->height(), 10 + 15 + 3 + 14 + 10.0);
        const QPoint puntoCorto = filaCorta->center().toPoint();
        QHelpEvent otra(QEvent::ToolTip, puntoCorto, panel->lista()->mapToGlobal(puntoCorto));
        QApplication::sendEvent(panel->lista(), &otra);
        // Checked with no waiting, since sendEvent has already run the list's handler to its end.
        QVERIFY(!QToolTip::isVisible());
    }

    // The library panel keeps two rows of whole cards in view, at the window's smallest
    // size as at its usual one, under the steps list; with the band mixer open under the
    // design view, the steps list gives way so that at least one whole row stays.
    void laBibliotecaMuestraFilasEnteras_data()
    {
        // The cards stand two to a row, so 4 asks for two whole rows and 2 for one, which is all
        // that is promised when the mixer takes height away.
        QTest::addColumn<bool>("minima");
        QTest::addColumn<bool>("mezcladora");
        QTest::addColumn<int>("tarjetas");
        QTest::newRow("mínima") << true << false << 4;
        QTest::newRow("1180 × 760") << false << false << 4;
        QTest::newRow("mínima, con la mezcladora") << true << true << 2;
        QTest::newRow("1180 × 760, con la mezcladora") << false << true << 2;
    }
    void laBibliotecaMuestraFilasEnteras()
    {
        QFETCH(bool, minima);
        QFETCH(bool, mezcladora);
        QFETCH(int, tarjetas);
        Banco b;
        if (mezcladora) {
            // The view is set before the mixer, so the mixer opens under the plan of the design
            // view and not under the starting one.
            b.m().ponerVista(Vista::diseno);
            b.m().ponerMezcladora(Mezcla::abierta);
            // Once it has slid in to its whole height.
            QTRY_VERIFY(visible<Mezcladora>(b.ventana.get()) && visible<Mezcladora>(b.ventana.get())->height() >= 150);
        }
        if (minima)
            b.ventana->resize(b.ventana->minimumSize());
        // Waits for the size to be really in force. In the rows without "mínima" it also confirms
        // that the bench opens at 1180 × 760, the size those rows are named after.
        QTRY_COMPARE(b.ventana->size(), minima ? b.ventana->minimumSize() : QSize(1180, 760));
        BarraDeActividad* barra = b.ventana->barraDeActividad();
        // Clicked only if the library is not already the current tab, because the same click would
        // otherwise close it.
        if (b.m().pestanaDerecha() != std::optional<Panel>(Panel::biblioteca))
            clic(barra, barra->zona(int(Panel::biblioteca)));
        PanelBiblioteca* panel = nullptr;
        // The search is repeated on each try, as the panel and then its rows appear over several
        // turns of the event loop. The lambda leaves the panel it found in the outer pointer.
        QTRY_VERIFY([&] {
            for (auto* p : b.ventana->findChildren<PanelBiblioteca*>())
                if (p->isVisible())
                    panel = p;
            return panel && !panel->lista()->claves().isEmpty();
        }());
        QWidget* vista = panel->desplazable()->viewport();
        // Counts the pieces whose whole card lies inside the visible part of the list. A piece
        // with no rectangle is skipped, and a card cut by even a pixel does not count.
        const auto enteras = [&] {
            int n = 0;
            for (const Material& m : PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, {}))
                if (const auto caja = panel->rectDe(m.id)) {
                    // Card rectangles are in the coordinates of the whole list, which slides under
                    // the viewport. Scrolled by 40 px, the list's origin maps to -40, so a card at
                    // 300 lands at 260.
                    const QRectF enVista = caja->translated(panel->lista()->mapTo(vista, QPoint(0, 0)));
                    n += QRectF(vista->rect()).contains(enVista) ? 1 : 0;
                }
            return n;
        };
        QTRY_VERIFY2(enteras() >= tarjetas, qPrintable(QStringLiteral("%1 whole cards in a list %2 px tall")
                                                     .arg(enteras())
                                                     .arg(vista->height())));
        // Its shortest row, the gap under the cards included, fits the list's view.
        double renglon = 1e9;
        // Finds the smallest row height. Starting from 1e9, an empty list would leave that figure
        // in place and fail the check below instead of passing it.
        for (const RenglonDeLista& r : panel->lista()->renglones())
            renglon = std::min(renglon, r.alto);
        QTRY_VERIFY2(vista->height() >= renglon - 1, qPrintable(QStringLiteral("rows of %1 in a view %2 px tall")
                                                                    .arg(renglon)
                                                                    .arg(vista->height())));
        // The first whole card takes its piece into the hand.
        const Material primera = PanelBiblioteca::elementos(PanelBiblioteca::Pestana::piezas, {}).front();
        // The optional is read without a check, so the first piece of the tab must have a card
        // laid out by now.
        const QRectF caja = *panel->rectDe(primera.id);
        // The click goes to the list and not to the viewport, so the card's own rectangle serves
        // without translation.
        QTest::mouseClick(panel->lista(), Qt::LeftButton, {}, caja.center().toPoint());
        QTRY_VERIFY(panel->enLaMano(primera));
    }

    void laColumnaIzquierdaVieneYVa()
    {
        Banco b;
        QVERIFY(!b.ventana->columnaIzquierda()->isVisible());
        b.m().ponerPanelIzquierdo(Panel::inspector);
        QVERIFY(b.ventana->columnaIzquierda()->isVisible());
        // It grows in from nothing to its fixed width.
        QCOMPARE(b.ventana->columnaIzquierda()->parentWidget()->maximumWidth(), 0);
        // The width belongs to the column's parent, which is what the animation moves. It is read
        // as 0 above before the event loop turns, and then waited for until it reaches 222.
        QTRY_COMPARE(b.ventana->columnaIzquierda()->parentWidget()->width(), 222);
        // The minimum arrives at 222 as well, so once the animation is over the layout cannot
        // squeeze the column.
        QCOMPARE(b.ventana->columnaIzquierda()->parentWidget()->minimumWidth(), 222);
        auto* cabeza = static_cast<EncabezadoDePanel*>(b.ventana->columnaIzquierda()->cabeza(Panel::inspector));
        QVERIFY(cabeza);
        clic(cabeza, cabeza->zona(EncabezadoDePanel::titulo));
        QVERIFY(b.m().panelesPlegados().contains(Panel::inspector));
        // Folding takes the content widget away altogether, so the column answers null for it and
        // not a hidden widget.
        QVERIFY(!b.ventana->columnaIzquierda()->contenido(Panel::inspector));
        ESPERAR_PULSABLE(cabeza, cabeza->zona(EncabezadoDePanel::pliegue).center().toPoint());
        // The title has folded the panel and its arrow unfolds it, so both zones are shown to act
        // on the same state.
        clic(cabeza, cabeza->zona(EncabezadoDePanel::pliegue));
        QVERIFY(!b.m().panelesPlegados().contains(Panel::inspector));
        // The canvas must keep at least 320 px with the columns on both sides open.
        QVERIFY(b.ventana->lienzo()->width() >= 320);
    }

    // The second row differs from a real key by a capital and a trailing space. It must be
    // refused, so the dropped text is matched exactly, with no trimming and no folding of case.
    void soltarUnPanelEnLaColumna_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("acepta");
        QTest::newRow("capas") << QStringLiteral("capas") << true;
        QTest::newRow("ajeno") << QStringLiteral("Capas ") << false;
    }

    void soltarUnPanelEnLaColumna()
    {
        QFETCH(QString, texto);
        QFETCH(bool, acepta);
        Banco b;
        const auto antes = b.m().panelesDerechos();
        ColumnaDePanel* columna = b.ventana->columnaDerecha()->columna();
        QMimeData datos;
        datos.setText(texto);
        // The event only points at the mime data, which therefore has to outlive it. It is
        // delivered through a QObject pointer because event() is public there and protected in
        // QWidget.
        QDropEvent soltar(QPointF(40, 40), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        // Straight to the column: the application only routes drops of a drag it started.
        static_cast<QObject*>(columna)->event(&soltar);
        QCOMPARE(soltar.isAccepted(), acepta);
        // An accepted drop leaves the dropped panel alone in the column; a refused one must leave
        // the list exactly as it was.
        QCOMPARE(b.m().panelesDerechos(), acepta ? std::vector<Panel>(1, Panel::capas) : antes);
    }

    void losDivisoresRepartenLaAltura()
    {
        Banco b;
        b.m().ponerPanelesDerechos({Panel::capas, Panel::historial});
        ColumnaDePanel* columna = b.ventana->columnaDerecha()->columna();
        // The height is fixed by hand so the figures can be exact: of 600 px, 4 go to the divider
        // and the remaining 596 are shared as 298 and 298.
        columna->resize(264, 600);
        QCOMPARE(columna->altos(), (std::vector<double>{298, 298}));
        // Far past the neighbour: it keeps 90 px of the free height.
        columna->arrastrarDivisor(1, 1000);
        // Dragging divider 1 downwards shrinks the panel below it. 298 - 1000 would be negative,
        // so it stops at the 90 px minimum.
        QCOMPARE(columna->altos()[1], 90.0);
        // Letting go fixes the new heights as the base of the next drag. The following -100 is
        // then counted from 90 and gives 190, not from the 298 of the start.
        columna->soltarDivisor();
        columna->arrastrarDivisor(1, -100);
        QCOMPARE(columna->altos()[1], 190.0);
        columna->soltarDivisor();
        b.m().plegar(Panel::capas);
        // A folded panel keeps its 30 px header and the other takes the rest: 600 - 30 - 569
        // leaves 1 px between them, where two open panels have 4.
        QCOMPARE(columna->altos(), (std::vector<double>{30, 569}));
    }

    void losPasosLlevanAlPaso()
    {
        Banco b;
        PasosDelProyecto* pasos = b.ventana->columnaDerecha()->pasos();
        // The list is copied before the click because the state of the steps may change with the
        // view.
        const auto lista = b.m().pasos();
        QVERIFY(lista.size() >= 3);
        clic(pasos, pasos->zona(PasosDelProyecto::renglon(1)));
        QCOMPARE(Vista::Caso(b.m().vista()), Vista::Caso(lista[1].paso.vista));
        // Checked besides the view, so the model must take the step itself as the current one and
        // not just land in its view.
        QVERIFY(b.m().esActual(lista[1].paso));

        // Folding shows the badges in the header; the compact strip follows the column.
        b.m().elegirPestana(Panel::proyecto);
        // The list is fetched again because the change of tab may have rebuilt what the column
        // shows.
        pasos = b.ventana->columnaDerecha()->pasos();
        clic(pasos, pasos->zona(PasosDelProyecto::cabeza));
        QVERIFY(b.m().pasosPlegados());
        // Folded, the list asks for the height of its header only.
        QCOMPARE(pasos->sizeHint().height(), 30);
        clic(pasos, pasos->zona(PasosDelProyecto::cabeza));
        QVERIFY(!b.m().pasosPlegados());
    }

    // A step's action in a language longer than Spanish keeps to the steps' column at the
    // window's smallest size: its title goes on two lines, whole, and the row grows to hold
    // it; a title that fits stays on one line, as in Spanish. Pressed, it still acts.
    void laAccionDeUnPasoCabeEnSuColumna_data()
    {
        // An empty title accepts whichever action is on show and skips the check on two lines. The
        // German and Spanish rows name the expected action, so only they prove both that it is
        // that action and how many lines it takes.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");  // the action of the measured sample's current step
        QTest::addColumn<bool>("dosLineas");
        QTest::newRow("alemán") << QStringLiteral("de") << QStringLiteral("Zeigen, welche Bänder es betrifft") << true;
        QTest::newRow("inglés") << QStringLiteral("en") << QString() << false;
        QTest::newRow("japonés") << QStringLiteral("ja") << QString() << false;
        QTest::newRow("español") << QStringLiteral("es") << QStringLiteral("Ver qué bandas afecta") << false;
    }

    void laAccionDeUnPasoCabeEnSuColumna()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(bool, dosLineas);
        // Collects each text that had to be shortened while it was painted; the list must stay
        // empty for a title to count as whole.
        struct Elisiones : Elision::Testigo {
            QStringList vistas;
            void elidido(const QString& completo, const QString&) override { vistas << completo; }
        } elisiones;
        // Puts the global state back on every way out, including the early return of a failed
        // check. It is declared after the witness and so destroyed before it, which means the
        // global pointer is cleared while the witness still exists.
        struct Restaurar {
            ~Restaurar()
            {
                Elision::ponerTestigo(nullptr);
                Idioma::ponerTabla({});
            }
        } restaurar;
        // The table goes in before the bench is built, so that the window is created in the
        // language under test from the beginning.
        Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        Banco b;
        // Measuring the sample project is what brings the current step to the action named in the
        // rows.
        Herramientas::medirMuestra(b.m());
        b.m().ponerVista(Vista::medicion);
        // Asking for 1 × 1 makes Qt hold the window at its minimum, which may depend on the
        // language and is therefore not written as a figure.
        b.ventana->resize(1, 1);
        QTRY_COMPARE(b.ventana->size(), b.ventana->minimumSize());
        PasosDelProyecto* pasos = b.ventana->columnaDerecha()->pasos();
        QList<Boton*> botones;
        // The buttons are searched for on every try and kept from the last one, since the list
        // creates them as the event loop turns.
        QTRY_VERIFY((botones = pasos->findChildren<Boton*>(QStringLiteral("accion del paso"))).size() > 0);
        Boton* actual = nullptr;
        for (Boton* boton : botones) {
            if (!boton->isVisible())
                continue;
            // titulo() holds the Spanish source text, and the words on screen are its translation.
            // Both the comparison with the row and the failure messages need the translated form.
            const QString mostrado = Idioma::traducir(boton->titulo());
            QVERIFY2(boton->geometry().right() < pasos->width(), qPrintable(mostrado));
            QVERIFY2(boton->geometry().left() >= 0, qPrintable(mostrado));
            // The witness is in place only while this button paints itself into a picture, so a
            // text shortened elsewhere in the window is not blamed on it.
            Elision::ponerTestigo(&elisiones);
            (void)boton->grab();
            Elision::ponerTestigo(nullptr);
            QVERIFY2(elisiones.vistas.isEmpty(), qPrintable(elisiones.vistas.join(QStringLiteral(" | "))));
            // Two lines only where one does not fit the column.
            if (boton->height() > 28)
                QVERIFY2(tamanoDeBoton(CaraDeBoton{boton->titulo()}).width() > pasos->width() - 42 - 14, qPrintable(mostrado));
            // The last visible button that matches is kept; with an empty title in the row, each
            // visible button matches.
            if (titulo.isEmpty() || mostrado == titulo)
                actual = boton;
        }
        QVERIFY2(actual, "the current step shows no action");
        // Above 28 px the button is taken to have two lines, the same limit used in the loop.
        if (!titulo.isEmpty())
            QCOMPARE(actual->height() > 28, dosLineas);
        // The row holds the whole button: the next step's row starts below it.
        for (int i = 0; i + 1 < int(b.m().pasos().size()); ++i)
            if (pasos->zona(PasosDelProyecto::accion(i)) == QRectF(actual->geometry())
                && !pasos->zona(PasosDelProyecto::renglon(i + 1)).isEmpty())
                QVERIFY(pasos->zona(PasosDelProyecto::renglon(i + 1)).top() >= actual->geometry().bottom());
        // The action may change the view, the project, the noise or what the canvas shows, so all
        // four are compared together. The project is copied by value; a pointer would compare the
        // changed project with itself.
        const auto estado = [&b] {
            return std::tuple(Vista::Caso(b.m().vista()), *b.m().proyecto(), b.m().mostrandoRuido(), b.m().contenidoDelLienzo());
        };
        const auto antes = estado();
        PULSAR(actual);
        QVERIFY2(estado() != antes, qPrintable(Idioma::traducir(actual->titulo()) + QStringLiteral(" did nothing")));
    }

    // The action under a step is drawn by the list, and drawn as a `Boton` of its style
    // draws itself, in either theme, at rest and under the pointer; a click does the action.
    void laAccionDeUnPasoEsUnBoton_data()
    {
        QTest::addColumn<Tema>("tema");
        QTest::addColumn<bool>("encima");
        QTest::newRow("claro") << Tema(Tema::claro) << false;
        QTest::newRow("claro, encima") << Tema(Tema::claro) << true;
        QTest::newRow("oscuro") << Tema(Tema::oscuro) << false;
        QTest::newRow("oscuro, encima") << Tema(Tema::oscuro) << true;
    }

    void laAccionDeUnPasoEsUnBoton()
    {
        QFETCH(Tema, tema);
        QFETCH(bool, encima);
        Apariencia& apariencia = Apariencia::compartida();
        const Tema antes = apariencia.tema();
        // The theme is applied before the window is built, and the primary colour in use is passed
        // back unchanged.
        apariencia.aplicar(tema, apariencia.primario());
        Banco b;
        PasosDelProyecto* pasos = b.ventana->columnaDerecha()->pasos();
        const auto lista = b.m().pasos();
        std::optional<EstudioFacade::AccionDePaso> accion;
        QRectF zona;
        // Stops at the first step that both shows an action zone and has an action in the model.
        // The zone is kept along with it, as the rest of the test depends on the two belonging to
        // the same step.
        for (size_t i = 0; i < lista.size() && !accion; ++i) {
            zona = pasos->zona(PasosDelProyecto::accion(int(i)));
            if (!zona.isEmpty())
                accion = b.m().ayudaDelPaso(lista[i].paso.vista, lista[i].estado).accion;
        }
        QVERIFY2(accion, "no step shows an action");
        // The action is a real button lying on its zone, named by its title.
        auto* boton = qobject_cast<Boton*>(pasos->childAt(zona.center().toPoint()));
        QVERIFY2(boton, "no button on the action's zone");
        // The list's zone and the real widget must coincide exactly, since the picture is compared
        // over the zone.
        QCOMPARE(QRectF(boton->geometry()), zona);
        QCOMPARE(boton->accessibleName(), accion->titulo);
        // Through the window, as the pointer goes: the button sees it come and go.
        QWidget* ventana = pasos->window();
        // At rest the pointer is not left out but placed near the top right corner of the list,
        // away from the button, so that an earlier position cannot leave it lit.
        const QPoint donde = encima ? boton->mapTo(ventana, boton->rect().center()) : pasos->mapTo(ventana, QPoint(pasos->width() - 4, 4));
        // The move goes to the native window and not to the button, so Qt itself works out which
        // widget the pointer enters and leaves.
        QTest::mouseMove(ventana->windowHandle(), donde);
        QTRY_COMPARE(boton->encima(), encima);
        // Describes the button that the step's action should look like: the accent style for a
        // primary action, the small size, and the pointer state of the row.
        const CaraDeBoton cara{accion->titulo, {}, accion->primaria ? Boton::Estilo::acento : Boton::Estilo::normal,
                               Boton::Talla::s, encima};
        // Gives an empty text when the list's pixels match such a button, and otherwise a
        // description used as the failure message.
        const QString diferencia = ComoElBoton::diferencia(pasos, zona.toRect(), cara);
        // The theme goes back before the result is checked, because a failed check would return
        // and leave the next tests in the other theme.
        apariencia.aplicar(antes, apariencia.primario());
        QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));

        const Vista::Caso vistaAntes = Vista::Caso(b.m().vista());
        // A full copy of the project, needed to see whether the click changed it.
        const Proyecto proyectoAntes = *b.m().proyecto();
        PULSAR(boton);
        // One of the two is enough: some actions lead to another view and others change the
        // project where they are.
        QVERIFY2(Vista::Caso(b.m().vista()) != vistaAntes || *b.m().proyecto() != proyectoAntes,
                 qPrintable(QStringLiteral("«%1» did nothing").arg(accion->titulo)));
    }

    // The plan's zoom buttons and the steps list's header are borderless buttons: the
    // shared tint fades in under the pointer (nothing at once), and a click acts.
    void losBotonesSinBordeSeResaltanYActuan_data()
    {
        QTest::addColumn<QString>("que");
        QTest::newRow("acercar") << QStringLiteral("acercar");
        QTest::newRow("cabeza de los pasos") << QStringLiteral("pasos");
    }

    void losBotonesSinBordeSeResaltanYActuan()
    {
        QFETCH(QString, que);
        Banco b;
        QWidget* vista = nullptr;
        QRectF boton;
        if (que == QLatin1String("acercar")) {
            // There may be several sets of view controls, one per canvas, and only the visible one
            // can be pressed.
            for (auto* c : b.ventana->findChildren<ControlesDeVista*>())
                if (c->isVisible()) {
                    vista = c;
                    boton = c->zona(ControlesDeVista::Boton::acercar);
                }
        } else {
            PasosDelProyecto* pasos = b.ventana->columnaDerecha()->pasos();
            vista = pasos;
            boton = pasos->zona(PasosDelProyecto::cabeza);
        }
        QVERIFY(vista && !boton.isEmpty());
        // Mid-width, 2 px below the top: inside the tint, clear of the icons and texts.
        const QPoint muestra(int(boton.center().x()), int(boton.top()) + 2);
        // Grabbing paints the widget anew, so each call reads the colour as it stands at that
        // moment of the fade.
        const auto pixel = [&] { return vista->grab().toImage().pixelColor(muestra); };
        const QColor quieto = pixel();
        QTest::mouseMove(vista, boton.center().toPoint());
        // The first reading comes right after the move, when the tint has only begun, so the
        // colour must still be the resting one. A tint that appeared at full strength would fail
        // here.
        QCOMPARE(pixel(), quieto);
        // Gives the fade time to finish before the final colour is read.
        QTest::qWait(300);
        // The expected colour is worked out from the resting colour of the same pixel, so the
        // check holds for whichever background the control lies on.
        const QColor esperado = ComoElBoton::conResaltado(quieto);
        QVERIFY2(ComoElBoton::distancia(pixel(), esperado) <= 2,
                 qPrintable(pixel().name() + QStringLiteral(" where a Resaltable shows ") + esperado.name()));
        // Both values are read before the click because the two rows share the code, and each
        // compares only its own at the end.
        const double zoom = b.m().zoomDelPlano();
        const bool plegados = b.m().pasosPlegados();
        clic(vista, boton);
        if (que == QLatin1String("acercar"))
            QVERIFY(b.m().zoomDelPlano() > zoom);
        else
            QCOMPARE(b.m().pasosPlegados(), !plegados);
    }

    // The frame's bars answer the pointer with the shared tint of borderless controls: what
    // a zone shows once it has faded in is what a `Resaltable` shows over the same ground. A
    // panel header's row lights up as one, under the tint of its fold button.
    void lasBarrasSeResaltanComoLosBotones_data()
    {
        // "tintes" is how many layers of tint the sampled point ends up with. The fold button has
        // 2 because its own tint lies over that of the header's row.
        QTest::addColumn<QString>("zona");
        QTest::addColumn<int>("tintes");
        QTest::newRow("a panel of the activity bar") << "actividad" << 1;
        QTest::newRow("the microphone cell") << "microfono" << 1;
        QTest::newRow("the search box") << "buscador" << 1;
        QTest::newRow("a panel's tab") << "pestana" << 1;
        QTest::newRow("a panel header's fold button") << "pliegue" << 2;
    }
    void lasBarrasSeResaltanComoLosBotones()
    {
        QFETCH(QString, zona);
        QFETCH(int, tintes);
        Banco b;
        // The common base of the bars, enough here because only zona() and painting are needed
        // once the right bar has been found.
        Tablero* barra = nullptr;
        QRectF rect;
        QPoint muestra;
        // A point of the zone clear of its icon and text.
        if (zona == QLatin1String("actividad")) {
            barra = visible<BarraDeActividad>(b.ventana.get());
            QVERIFY(barra);
            // Takes the second panel of the activity bar; at() throws if there are fewer than two.
            rect = barra->zona(int(Panel::Caso(b.m().pestanasDelTrabajo().at(1))));
            muestra = QPoint(int(rect.right()) - 4, int(rect.top()) + 3);
        } else if (zona == QLatin1String("microfono")) {
            barra = visible<BarraDeEstado>(b.ventana.get());
            QVERIFY(barra);
            rect = barra->zona(BarraDeEstado::microfono);
            muestra = QPoint(int(rect.right()) - 3, int(rect.top()) + 3);
        } else if (zona == QLatin1String("buscador")) {
            barra = visible<BarraSuperior>(b.ventana.get());
            QVERIFY(barra);
            rect = barra->zona(BarraSuperior::buscador);
            muestra = QPoint(int(rect.center().x()), int(rect.top()) + 3);
        } else if (zona == QLatin1String("pestana")) {
            auto* pestanas = visible<PestanasDePanel>(b.ventana.get());
            QVERIFY(pestanas);
            barra = pestanas;
            // Looks through the ids below the tear-off button for a tab that is present and does
            // not start at the very left edge, and stops at the first one found.
            for (int id = 0; id < PestanasDePanel::sacar && rect.isEmpty(); ++id)
                if (!barra->zona(id).isEmpty() && barra->zona(id).left() > 0)
                    rect = barra->zona(id);
            muestra = QPoint(int(rect.left()) + 2, int(rect.top()) + 2);
        } else {
            // A panel header exists only in the left column, which has to be opened first. Its
            // slide-in must be over before the zone is measured, or the sampled point would move.
            b.m().ponerPanelIzquierdo(Panel::inspector);
            QTRY_COMPARE(b.ventana->columnaIzquierda()->parentWidget()->width(), 222);
            barra = static_cast<EncabezadoDePanel*>(b.ventana->columnaIzquierda()->cabeza(Panel::inspector));
            QVERIFY(barra);
            rect = barra->zona(EncabezadoDePanel::pliegue);
            muestra = QPoint(int(rect.left()) + 5, int(rect.center().y()));
        }
        QVERIFY2(!rect.isEmpty(), "the zone is not there");
        const auto pixel = [&] { return barra->grab().toImage().pixelColor(muestra); };
        // Read before the pointer arrives, as the base for the expected colour.
        const QColor quieto = pixel();
        QTest::mouseMove(barra, rect.center().toPoint());
        QTest::qWait(300);
        QColor esperado = quieto;
        // The tint is applied over its own result: with 2, the second layer goes on a colour that
        // is already tinted, as on screen.
        for (int i = 0; i < tintes; ++i)
            esperado = ComoElBoton::conResaltado(esperado);
        QVERIFY2(ComoElBoton::distancia(pixel(), esperado) <= 2,
                 qPrintable(pixel().name() + QStringLiteral(" where a Resaltable shows ") + esperado.name()));
        // Takes the pointer off the bar, to a point 40 px below it, so that it does not stay
        // resting on the zone.
        QTest::mouseMove(barra, QPoint(barra->width() / 2, barra->height() + 40));
    }

    // The seven rows agree with one rule: the smaller of the column less 170 and the column less
    // the panels' need, kept between 120 and 300. With 320 and 173 that is the smaller of 150 and
    // 147, so 147; with 320 and 260 it is 60, raised to 120; with 600 and 250 it is 350, cut to
    // 300.
    void elAltoDeLosPasos_data()
    {
        QTest::addColumn<double>("columna");
        QTest::addColumn<double>("paneles");  // what the docked panels need for a row each
        QTest::addColumn<double>("pasos");
        QTest::newRow("600") << 600.0 << 0.0 << 300.0;
        QTest::newRow("300") << 300.0 << 0.0 << 130.0;
        QTest::newRow("250") << 250.0 << 0.0 << 120.0;
        QTest::newRow("320, paneles de 150") << 320.0 << 150.0 << 150.0;
        QTest::newRow("320, paneles de 173") << 320.0 << 173.0 << 147.0;
        QTest::newRow("320, paneles de 260") << 320.0 << 260.0 << 120.0;
        QTest::newRow("600, paneles de 250") << 600.0 << 250.0 << 300.0;
    }

    void elAltoDeLosPasos()
    {
        QFETCH(double, columna);
        QFETCH(double, paneles);
        QFETCH(double, pasos);
        // The rule is a static function of two numbers, so it is tested without building a window.
        QCOMPARE(ColumnaDerecha::altoMaximoDePasos(columna, paneles), pasos);
    }

    void laBarraSuperiorAbreLaBusqueda()
    {
        Banco b;
        BarraSuperior* barra = b.ventana->barraSuperior();
        QCOMPARE(barra->ambito(), b.m().proyecto()->nombre);
        clic(barra, barra->zona(BarraSuperior::buscador));
        QVERIFY(b.m().mostrandoBuscar());
        QCOMPARE(b.ventana->modalEncima(), QStringLiteral("buscar"));
        Banco vacio(false);
        QCOMPARE(vacio.ventana->barraSuperior()->ambito(), QStringLiteral("Todo"));
    }

    // At the default size and at the smallest, the search box sits at the right beside the
    // gear with its placeholder whole, and the panel's tabs end before its button, so a click
    // on the last tab never tears the panel off.
    void laBarraYLasPestanasCabenEnSuSitio_data()
    {
        // These rows belong to laBarraYLasPestanasCabenEnSuSitio further down. Qt Test pairs them
        // by name, so the test standing in between does not get them.
        QTest::addColumn<bool>("minima");
        QTest::newRow("1180 × 760") << false;
        QTest::newRow("mínima") << true;
    }
    // In a window too short for both, the open mixer shows as its strip under the analysis
    // graphs, and comes back as the window grows; the model keeps it open throughout, and
    // other views keep it as it is.
    void laMezcladoraCedeBajoLasGraficasEnUnaVentanaBaja()
    {
        Banco b;
        b.m().ponerVista(Vista::analisis);
        b.m().ponerMezcladora(Mezcla::abierta);
        QTest::qWait(50);
        // True only when exactly the expected one of the two is visible: the mixer without the
        // strip, or the strip without the mixer. Both or neither on show fails in either
        // direction.
        const auto muestra = [&b](bool mezcladora) {
            return (visible<Mezcladora>(b.ventana.get()) != nullptr) == mezcladora
                && (visible<TiraDeBandas>(b.ventana.get()) != nullptr) == !mezcladora;
        };
        QVERIFY(muestra(true));
        b.ventana->resize(b.ventana->minimumSize());
        QTRY_VERIFY(muestra(false));
        // Only what is shown has changed. Had the model been folded, growing the window could not
        // tell this case from a mixer the user folded on purpose.
        QCOMPARE(b.m().estadoDeMezcladora(), Mezcla::abierta);
        // The window is still at its smallest here, so it is the view alone that decides whether
        // the open mixer gives way.
        b.m().ponerVista(Vista::diseno);
        QTRY_VERIFY(muestra(true));
        b.m().ponerVista(Vista::analisis);
        QTRY_VERIFY(muestra(false));
        b.ventana->resize(1180, 760);
        QTRY_VERIFY(muestra(true));
    }

    void laBarraYLasPestanasCabenEnSuSitio()
    {
        QFETCH(bool, minima);
        Banco b;
        if (minima) {
            b.ventana->resize(b.ventana->minimumSize());
            QTest::qWait(50);
        }
        BarraSuperior* barra = b.ventana->barraSuperior();
        const QRectF caja = barra->zona(BarraSuperior::buscador);
        const QRectF engrane = barra->zona(BarraSuperior::ajustes);
        QVERIFY(caja.right() <= engrane.left());
        // Together with the check above, the gap between the box and the gear must lie between 0
        // and 12 px.
        QVERIFY2(engrane.left() - caja.right() <= 12, "the search box is not beside the gear");
        // The box needs 28 px beyond its placeholder, measured in the font size it uses: a text of
        // 150 px asks for a box of at least 178.
        if (!minima)
            QVERIFY(caja.width() >= QFontMetricsF(Dibujo::fuente(11.5)).horizontalAdvance(QStringLiteral("Materiales, tomas, comandos")) + 12 + 7 + 9);

        b.m().elegirPestana(Panel::historial);
        // The tabs are laid out again as the event loop turns; the zones read before that would
        // still be those of the earlier tab.
        QTest::qWait(20);
        ColumnaDePanel* columna = b.ventana->columnaDerecha()->columna();
        auto* cabeza = static_cast<PestanasDePanel*>(columna->cabeza(Panel::historial));
        QVERIFY(cabeza);
        const QRectF boton = cabeza->zona(PestanasDePanel::sacar);
        QVERIFY(!boton.isEmpty());
        for (Panel t : b.m().pestanasEnColumna())
            QVERIFY2(cabeza->zona(int(Panel::Caso(t))).right() <= boton.left(), qPrintable(t.nombre()));
    }

    // The opening tool's row, laid out by the widths its controls really take: every control
    // inside the bar and none over another, at the default size and at the smallest.
    void laFilaDeLaAberturaCabeEnLaBarra_data()
    {
        QTest::addColumn<bool>("minima");
        QTest::newRow("1180 × 760") << false;
        QTest::newRow("mínima") << true;
    }
    void laFilaDeLaAberturaCabeEnLaBarra()
    {
        QFETCH(bool, minima);
        Banco b;
        if (minima)
            b.ventana->resize(b.ventana->minimumSize());
        b.m().ponerVista(Vista::recinto);
        b.m().ponerHerramienta(Herramienta::abertura);
        QTest::qWait(50);
        BarraDeOpciones* barra = b.ventana->barraDeOpciones();
        QList<QWidget*> controles;
        // Only direct children are compared. The editor inside a number field lies within its
        // parent by design and would otherwise count as an overlap.
        for (QWidget* w : barra->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                controles << w;
        // With few or no controls the loops below would pass without checking much.
        QVERIFY(controles.size() >= 3);
        // Each control is compared with all the others, so every pair is seen twice and a control
        // is let off only against itself.
        for (QWidget* w : controles) {
            QVERIFY2(w->geometry().right() < barra->width(), qPrintable(Pulsar::nombreDe(w)));
            for (QWidget* otro : controles)
                QVERIFY2(w == otro || !w->geometry().intersects(otro->geometry()),
                         qPrintable(Pulsar::nombreDe(w) + QStringLiteral(" over ") + Pulsar::nombreDe(otro)));
        }
    }

    // The analysis graph, with its header controls and read-outs, lays out in the width left
    // of the docked card, and takes the whole width back when the card goes.
    void laGraficaNoQuedaBajoLaTarjeta()
    {
        Banco b;
        Proyecto medido = Ejemplos::casaReforma();
        // The sample gets a new id so that it counts as a project of its own next to those the
        // bench has already opened.
        medido.id = QUuid::createUuid();
        Barrido barrido;
        // A sweep marked as current is all the analysis view needs here; its contents stay at
        // their defaults.
        barrido.vigente = true;
        medido.barridos.push_back(barrido);
        b.m().abrir(medido, std::nullopt);
        // The project is named as the active one by its id before the view changes, so that
        // analysis shows the one with the sweep.
        b.m().ponerActivoID(medido.id);
        b.m().ponerVista(Vista::analisis);
        b.m().abrirMedicion(barrido.id);
        QTest::qWait(50);
        QVERIFY(b.m().tarjeta());
        auto* lienzo = b.ventana->findChild<LienzoAnalisis*>();
        QVERIFY(lienzo && lienzo->grafica());
        auto* colocador = b.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta() && colocador->tarjeta()->isVisible());
        // The graph and the card have different parents, so both rectangles are brought to the
        // window's coordinates before they are compared.
        const QRect grafica(lienzo->grafica()->mapTo(b.ventana.get(), QPoint()), lienzo->grafica()->size());
        const QRect tarjeta(colocador->tarjeta()->mapTo(b.ventana.get(), QPoint()), colocador->tarjeta()->size());
        QVERIFY2(!grafica.intersects(tarjeta), "the graph lies under the card");
        // A graph squeezed to nothing would not touch the card either, so a usable width is asked
        // for as well.
        QVERIFY(grafica.width() > 300);

        b.m().cerrarTarjeta();
        QTest::qWait(50);
        QVERIFY(!b.m().tarjetaVisible());
        // The graph must win back more than 300 px, roughly the place the card took, and not just
        // grow a little.
        QVERIFY(lienzo->grafica()->width() > grafica.width() + 300);
    }

    // With the design card docked in the corner, the room fits the part of the plan the card
    // leaves uncovered.
    void elRecintoCabeJuntoALaTarjeta()
    {
        Banco b;
        b.m().ponerVista(Vista::diseno);
        QTest::qWait(50);
        QVERIFY(b.m().tarjeta());
        auto* plano = b.ventana->findChild<Plano*>();
        auto* lienzo = b.ventana->findChild<LienzoDiseno*>();
        QVERIFY(plano && plano->isVisible());
        QVERIFY(lienzo && lienzo->tarjeta() && lienzo->tarjeta()->isVisible());
        const Transformacion t = plano->transformacion();
        // The card is not a child of the plan, so its corner goes through screen coordinates to
        // reach the plan's own, in which the corners of the room are computed below.
        const QRect tarjeta(plano->mapFromGlobal(lienzo->tarjeta()->mapToGlobal(QPoint())), lienzo->tarjeta()->size());
        // Each point of the plan's framing is turned into pixels and must fall between the left
        // edge of the plan and the left edge of the card. An overlap in height alone does not
        // matter, as the card is treated as a full column.
        for (const Punto& esquina : Plano::encuadre(b.m())) {
            const QPointF p = t.enPantalla(esquina);
            QVERIFY2(p.x() < tarjeta.left(), qPrintable(QStringLiteral("%1 past the card at %2").arg(p.x()).arg(tarjeta.left())));
            QVERIFY(p.x() >= 0);
        }
    }

    void laBarraDeOpcionesEscribeEnElModelo()
    {
        Banco b;
        BarraDeOpciones* barra = b.ventana->barraDeOpciones();
        // The bar draws a change at the next turn of the event loop.
        b.m().ponerHerramienta(Herramienta::muro);
        QCoreApplication::processEvents();
        QVERIFY(barra->textos().contains(QStringLiteral("Material")));
        const bool antes = b.m().imanARejilla();
        // control() finds a widget of the bar by the text it goes by, so these texts have to match
        // the bar's letter by letter.
        QWidget* casilla = barra->control(QStringLiteral("Imán a rejilla 10 cm"));
        QVERIFY(casilla && casilla->isVisible());
        PULSAR(casilla);
        QCOMPARE(b.m().imanARejilla(), !antes);

        b.m().ponerHerramienta(Herramienta::cota);
        QCoreApplication::processEvents();
        auto* teclas = qobject_cast<Teclas*>(barra->control(QStringLiteral("Encadenada")));
        QVERIFY(teclas);
        // Key 0 is the starting kind of dimension and key 1 the chained one, whose own hint then
        // appears in the bar.
        QCOMPARE(teclas->indiceElegido(), 0);
        PULSAR_EN(teclas, teclas->rectDeTecla(1).center().toPoint());
        QCOMPARE(b.m().tipoDeCota(), Cota::Tipo::encadenada);
        QCoreApplication::processEvents();
        QVERIFY(barra->textos().contains(QStringLiteral("Un clic por tramo · Esc o ↩ termina · Mayús a escuadra")));

        b.m().ponerHerramienta(Herramienta::abertura);
        QCoreApplication::processEvents();
        // The width field goes by the value it shows, so this line depends on the opening template
        // still having 1.20 m.
        auto* ancho = qobject_cast<CampoNumerico*>(barra->control(QStringLiteral("1.20 m")));
        QVERIFY(ancho);
        PULSAR(ancho->edicion());
        // The old figure is selected and deleted first; otherwise the typed digits would be added
        // to it. The value reaches the model with Return.
        ancho->edicion()->selectAll();
        QTest::keyClick(ancho->edicion(), Qt::Key_Delete);
        QTest::keyClicks(ancho->edicion(), QStringLiteral("2.5"));
        QTest::keyClick(ancho->edicion(), Qt::Key_Return);
        QCOMPARE(b.m().aberturaNueva().ancho, 2.5);

        // The measuring position's figures are number fields in sight, typed into as the
        // positions' rules ask.
        b.m().ponerHerramienta(Herramienta::posicion);
        QCoreApplication::processEvents();
        // The name of the field is worked out from the model with the same two-decimal format the
        // bar uses, so a change of the sample's radius does not break the search.
        const QString radio = Formato::m(b.m().proyecto()->plan.radioMinimo, 2);
        auto* campoDelRadio = qobject_cast<CampoNumerico*>(barra->control(radio));
        QVERIFY2(campoDelRadio, qPrintable(barra->textos().join(QLatin1Char('|'))));
        // Gives an empty text when the point can be clicked, and otherwise the reason, which
        // becomes the failure message.
        const QString motivo = Pulsar::porQueNo(campoDelRadio, campoDelRadio->rect().center());
        QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
        PULSAR(campoDelRadio->edicion());
        campoDelRadio->edicion()->selectAll();
        QTest::keyClick(campoDelRadio->edicion(), Qt::Key_Delete);
        QTest::keyClicks(campoDelRadio->edicion(), QStringLiteral("0.8"));
        QTest::keyClick(campoDelRadio->edicion(), Qt::Key_Return);
        QCOMPARE(b.m().proyecto()->plan.radioMinimo, 0.8);

        b.m().ponerHerramienta(Herramienta::elegir);
        // The first text is left out and the next two must be the snapping options, in this order.
        QCOMPARE(barra->textos().mid(1, 2), (QStringList{"Imán a rejilla", "Imán a muros"}));
        QVERIFY(barra->textos().constLast().startsWith(QStringLiteral("0.10 m · 1:")));
        b.m().ponerVista(Vista::medicion);
        b.m().ponerHerramienta(Herramienta::elegir);
        // Snapping to walls is offered by the same tool in the room view and must be gone in the
        // measuring one.
        QVERIFY(!barra->textos().contains(QStringLiteral("Imán a muros")));
    }

    // The probe, whichever of the room's lowest modes was asked for (one that varies over
    // the height among them): the option bar names the floor-plan mode the plan draws and
    // the probe's card describes (`Lecturas::modoElegido`), never another.
    void laSondaNombraElModoDeSuTarjeta()
    {
        Banco b;
        b.m().ponerVista(Vista::analisis);
        b.m().ponerHerramienta(Herramienta::sonda);
        BarraDeOpciones* barra = b.ventana->barraDeOpciones();
        std::vector<double> pedidos;
        bool conAltura = false;
        // Keeps the first eight modes and notes whether any of them has an order along the height,
        // n[2]. The rest of the list is walked without effect.
        for (const Acustica::Modo& modo : b.m().modos())
            if (pedidos.size() < 8) {
                pedidos.push_back(modo.f);
                conAltura = conAltura || modo.n[2] != 0;
            }
        // Without such a mode among the eight, the test would miss the case it is written for,
        // where the frequency asked for has no floor-plan mode of its own.
        QVERIFY(conAltura);
        const Recinto& r = b.m().proyecto()->recinto();
        for (double f : pedidos) {
            b.m().ponerModoEnPlano(f);
            QCoreApplication::processEvents();
            // The expected mode comes from the same function the card uses, with the room's
            // measures, and is worked out again for each frequency.
            const auto elegido = Lecturas::modoElegido(Lecturas::modosEnPlanta(r.largo(), r.ancho(), r.alto), f);
            QVERIFY(elegido);
            const QString enLaTarjeta = QString::asprintf("%.1f Hz", elegido->f);
            const QStringList textos = barra->textos();
            // The bar lists its texts in order, so the frequency is the one right after the label
            // "Modo". indexOf gives -1 when the label is missing, which the next check catches
            // before indexing.
            const qsizetype rotulo = textos.indexOf(QStringLiteral("Modo"));
            QVERIFY2(rotulo >= 0 && rotulo + 1 < textos.size(), qPrintable(textos.join(QLatin1Char('|'))));
            QVERIFY2(textos[rotulo + 1] == enLaTarjeta,
                     qPrintable(QStringLiteral("%1 Hz asked: the bar says %2, the card %3").arg(f).arg(textos[rotulo + 1], enLaTarjeta)));
        }
    }

    // The window tells the model the place it left, not the one it arrived at.
    void irAOtraVistaAnotaElLugarDejado()
    {
        Banco b;
        QVERIFY(b.m().lugaresAtras().empty());
        b.m().ponerVista(Vista::analisis);
        QCOMPARE(b.m().lugaresAtras().size(), size_t(1));
        // The view is changed in the model, so the place left must already be recorded when the
        // window reacts. Starting in recinto and going to analisis, the entry must say recinto.
        QCOMPARE(Vista::Caso(b.m().lugaresAtras().back().vista), Vista::recinto);
        BarraDeOpciones* barra = b.ventana->barraDeOpciones();
        clic(barra, barra->zona(BarraDeOpciones::atras));
        QCOMPARE(Vista::Caso(b.m().vista()), Vista::recinto);
    }

    // The window's own small buttons (the mixer's and the strip's, the analysis tabs, the
    // card's fold) take the focus with Tab, Space presses the one that has it, and a click
    // does the same.
    void losBotonesPintadosSeAlcanzanConTab_data()
    {
        QTest::addColumn<QString>("caso");
        // The rows come from the table itself, so a case added there is tested with no change
        // here. The map sorts them by name.
        for (const auto& [nombre, caso] : botonesPintados())
            QTest::newRow(qPrintable(nombre)) << nombre;
    }
    void losBotonesPintadosSeAlcanzanConTab()
    {
        QFETCH(QString, caso);
        const BotonPintado& c = botonesPintados().at(caso);
        Banco b;
        if (c.medido) {
            Proyecto medido = Ejemplos::casaReforma();
            medido.id = QUuid::createUuid();
            Barrido barrido;
            barrido.vigente = true;
            medido.barridos.push_back(barrido);
            b.m().abrir(medido, std::nullopt);
            b.m().ponerActivoID(medido.id);
        }
        b.m().ponerVista(c.vista);
        // Prepares the case, lets the window settle and looks the button up. It is used before the
        // key and before the click, since the first press changes the state and may replace the
        // widget. It gives null if the window does not become active, as keys would then go
        // elsewhere.
        const auto listo = [&]() -> QWidget* {
            c.preparar(b.m());
            QTest::qWait(50);
            // The floating mixer, once shown, leaves the keys to the study window again.
            QApplication::setActiveWindow(b.ventana.get());
            return QTest::qWaitForWindowActive(b.ventana.get()) ? c.boton(*b.ventana) : nullptr;
        };

        QWidget* boton = listo();
        QVERIFY(boton && boton->isVisible());
        QVERIFY2(!c.hecho(b.m()), "the case starts where the button has already acted");
        // The walk starts from the window itself, so the button is reached by Tab alone and not
        // because it had the focus already.
        b.ventana->setFocus(Qt::OtherFocusReason);
        // Tab is sent to whichever widget has the focus, as the keyboard would do. The limit of
        // 400 ends the walk when the button is not in the focus chain, and the compare below then
        // reports it.
        for (int i = 0; i < 400 && QApplication::focusWidget() != boton; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : b.ventana.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), boton);
        QTest::keyClick(boton, Qt::Key_Space);
        QVERIFY(c.hecho(b.m()));

        // The same case again from the start, this time with the mouse.
        boton = listo();
        QVERIFY(boton);
        QVERIFY(!c.hecho(b.m()));
        ESPERAR_Y_PULSAR(boton);
        QVERIFY(c.hecho(b.m()));
        // Some cases end with the mixer floating or folded, so it is docked again before the bench
        // goes away.
        b.m().ponerMezcladora(Mezcla::abierta);
    }

    // Sets three widths by hand, from ample to very narrow, and checks that the status bar picks
    // its form at once on each resize. The middle width only has to leave the full form, so the
    // forms in between can change without touching this test.
    void laBarraDeEstadoSeAngosta()
    {
        Banco b;
        BarraDeEstado* estado = b.ventana->barraDeEstado();
        estado->resize(2400, 28);
        QCOMPARE(estado->forma(), BarraDeEstado::Forma::completa);
        estado->resize(520, 28);
        QVERIFY(estado->forma() != BarraDeEstado::Forma::completa);
        estado->resize(120, 28);
        QCOMPARE(estado->forma(), BarraDeEstado::Forma::soloCifra);
    }
};

// Supplies a main() that creates the QApplication and runs the slots. The class is declared in a
// .cpp file, so its moc output has to be included at the end for Q_OBJECT to link.
QTEST_MAIN(PruebaVentana)
#include "tst_estudio_ventana.moc"
