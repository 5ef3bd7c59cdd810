// The window controller as the program uses it offscreen: opening packages (good, damaged
// and wrong ones), the windows it builds, the take window, the study keyboard and the
// menu commands.

#include "Muestras.h"

#include "App/Menus.h"
#include "App/Teclado.h"
#include "App/Ventanas.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Herramientas/FotoDeVentana.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "Pantallas/Comun/MenuDeLaMarca.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "tests/Pulsar.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/PinturasDe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// Keeps the alerts a test provokes instead of showing them. The two lists grow together, so index
// n in both belongs to the same alert, in the order raised.
struct Alertas {
    QStringList titulos;
    QStringList textos;
    // The returned function holds a pointer to this object, so the object must stay alive and in
    // place for as long as an alert may be raised through it.
    Ventanas::Alerta recoger()
    {
        return [this](const QString& t, const QString& x) {
            titulos << t;
            textos << x;
        };
    }
};

// Gives an empty array both for a file that does not open and for an empty one, so a
// before-and-after comparison means something just when the file had bytes to begin with.
QByteArray contenido(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Window tests build their own facades and controller on the stack, with the facades first: the
// controller follows them, and destruction in reverse order takes it down before they go. The
// temporary folder is shared by the whole run, so package names must differ between tests.
class PruebaVentanas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Saves the project as a new package in the shared folder and returns its path, ready to be
    // handed to abrirPaquetes.
    QString paquete(const QString& nombre, const Proyecto& p)
    {
        const QString ruta = carpeta.filePath(nombre);
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        return ruta;
    }

private slots:
    // Qt Test runs this slot before the first test, and a failure here keeps the tests from
    // running without a usable folder.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Muestras::preparar(carpeta);
    }

    // Four paths go in and two alerts come out. The missing and the damaged package are told in
    // list order, the .txt path is passed over without an alert, and the good package, last in the
    // list, still opens.
    void unPaqueteMaloAvisaYSigueConElSiguiente()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Alertas alertas;
        v.ponerAlerta(alertas.recoger());
        const QString bueno = paquete(QStringLiteral("Bueno.qlv"), Ejemplos::aulaTlalpan());
        const QString danado = carpeta.filePath(QStringLiteral("Dañado.qlv"));
        // A package is a folder with proyecto.json inside, so the damaged one is made by hand: a
        // real folder holding text that is not valid JSON.
        QVERIFY(QDir().mkpath(danado));
        {
            // The inner scope closes the file, which flushes the text to disk before its bytes are
            // read back below.
            QFile f(danado + QStringLiteral("/proyecto.json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{ esto no es un proyecto");
        }
        const QByteArray antes = contenido(danado + QStringLiteral("/proyecto.json"));
        const QString falta = carpeta.filePath(QStringLiteral("Falta.qlv"));

        v.abrirPaquetes({falta, carpeta.filePath(QStringLiteral("notas.txt")), danado, bueno});

        QCOMPARE(alertas.titulos, (QStringList{QStringLiteral("No se pudo abrir Falta.qlv"),
                                               QStringLiteral("No se pudo abrir Dañado.qlv")}));
        QVERIFY(!alertas.textos.at(0).isEmpty() && !alertas.textos.at(1).isEmpty());
        QCOMPARE(e.abiertos().size(), size_t(1));
        // The one project left open must be tied to the path it was read from.
        QCOMPARE(e.abiertos().front().archivo, std::optional<QString>(bueno));
        QVERIFY(v.ventanaEstudio() && v.ventanaEstudio()->isVisible());
        // A package that does not read is left as it was, and nothing is made for a missing one.
        QCOMPARE(contenido(danado + QStringLiteral("/proyecto.json")), antes);
        QVERIFY(!QFile::exists(falta));
    }

    // When the list yields no project the start window is shown, so the user is not left without a
    // window. The study window is then never built and its pointer stays null.
    void unArranqueFallidoMuestraElInicio()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Alertas alertas;
        v.ponerAlerta(alertas.recoger());
        v.abrirPaquetes({carpeta.filePath(QStringLiteral("Nada.qlv"))});
        QCOMPARE(alertas.titulos.size(), 1);
        QVERIFY(v.ventanaInicio() && v.ventanaInicio()->isVisible());
        QVERIFY(!v.ventanaEstudio());
    }

    void lasVentanasTienenSuTamano()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        v.abrirEstudio();
        QCOMPARE(v.ventanaEstudio()->size(), QSize(1180, 760));
        QCOMPARE(v.ventanaEstudio()->minimumSize(), QSize(1040, 640));
        v.abrirAjustes(QStringLiteral("audio"));
        QCOMPARE(v.ventanaAjustes()->size(), QSize(900, 640));
        QCOMPARE(FotoDeVentana::tipo(*v.ventanaAjustes()), FotoDeVentana::ajustes);
        v.abrirInicio();
        QCOMPARE(v.ventanaInicio()->size(), QSize(780, 560));
        // Built once: closing hides, opening shows the same window.
        QWidget* estudio = v.ventanaEstudio();
        estudio->close();
        QVERIFY(!estudio->isVisible());
        v.abrirEstudio();
        // Comparing pointers shows that reopening brought back the very same widget and not a
        // second one of equal size.
        QCOMPARE(v.ventanaEstudio(), estudio);
        QVERIFY(estudio->isVisible());
    }

    // A study window closed at 900 by 500 must come back at no less than 1040 by 640. The inner
    // block destroys the first controller before the second is made, so whatever reaches the
    // second one was kept outside both.
    void unMarcoChicoVuelveAlMinimo()
    {
        {
            EstudioFacade e;
            InicioFacade i;
            Ventanas v(e, i);
            v.abrirEstudio();
            // The minimum has to go first: with it in force, Qt would raise the 900 by 500
            // geometry to 1040 by 640 and the small frame would never exist.
            v.ventanaEstudio()->setMinimumSize(0, 0);
            v.ventanaEstudio()->setGeometry(100, 100, 900, 500);
            v.ventanaEstudio()->close();
        }
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        v.abrirEstudio();
        QVERIFY(v.ventanaEstudio()->width() >= 1040);
        QVERIFY(v.ventanaEstudio()->height() >= 640);
    }

    // The cases travel as int because a test column needs a type known to Qt's meta-object system.
    // The two noise cases are the ones that must leave the take window out of sight.
    void laVentanaDeTomaSigueALaPantalla_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("visible");
        using C = PantallaDeToma::Caso;
        QTest::newRow("campo") << int(C::campo) << true;
        QTest::newRow("sonando") << int(C::sonando) << true;
        QTest::newRow("terminada") << int(C::terminada) << true;
        QTest::newRow("falla") << int(C::falla) << true;
        QTest::newRow("antes") << int(C::antesDeMedir) << true;
        QTest::newRow("ruido") << int(C::ruido) << false;
        QTest::newRow("ruido no da") << int(C::ruidoNoDa) << false;
    }

    void laVentanaDeTomaSigueALaPantalla()
    {
        QFETCH(int, caso);
        QFETCH(bool, visible);
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        v.abrirEstudio();
        PantallaDeToma pantalla;
        pantalla.caso = PantallaDeToma::Caso(caso);
        e.ponerPantallaDeToma(pantalla);
        // The take window may not have been built yet, so a null pointer counts as not visible.
        QCOMPARE(v.ventanaDeToma() && v.ventanaDeToma()->isVisible(), visible);
        if (visible) {
            // QRectF keeps half pixels, which the integer centre of QRect drops. Starting at 0,
            // widths 5 and 6 both have centre 2 as QRect, but 2.5 and 3 as QRectF.
            QCOMPARE(QRectF(v.ventanaDeToma()->geometry()).center(), QRectF(v.ventanaEstudio()->frameGeometry()).center());
            QVERIFY(v.ventanaDeToma()->windowFlags() & Qt::WindowStaysOnTopHint);
        }
        // Taking the screen away must hide the window. For the noise cases it may never have
        // existed, so a null pointer passes too.
        e.ponerPantallaDeToma(std::nullopt);
        QVERIFY(!v.ventanaDeToma() || !v.ventanaDeToma()->isVisible());
    }

    // Each screen decides the take window's size: nothing of the window is left beside a
    // narrower screen, and it stays centred over the study window.
    void laVentanaDeTomaTomaElTamanoDeSuPantalla()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        v.abrirEstudio();
        e.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
        QWidget* ventana = v.ventanaDeToma();
        QVERIFY(ventana);
        auto* vista = ventana->findChild<VentanaDeToma*>();
        QVERIFY(vista);
        // The window may take its view's size in a later round of events, so the comparison is
        // retried. The width kept next as reference must be the settled one.
        QTRY_COMPARE(ventana->size(), vista->size());
        const int ancho = ventana->width();
        e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("No se pudo abrir el micrófono")));
        // Waiting for the narrower view comes first. Comparing the two sizes straight away could
        // pass while both still had the size of the previous screen.
        QTRY_VERIFY(vista->width() < ancho);
        QTRY_COMPARE(ventana->size(), vista->size());
        QCOMPARE(QRectF(ventana->geometry()).center(), QRectF(v.ventanaEstudio()->frameGeometry()).center());
    }

    // The field-mode take window over a plan with its measuring positions: it hides none of
    // them, where the person walks next.
    void laVentanaDeTomaNoTapaLasPosiciones()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Muestras::abrir(e);
        e.ponerVista(Vista::medicion);
        e.planearLaMedicion();
        v.abrirEstudio();
        v.ventanaEstudio()->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(v.ventanaEstudio()));
        // With no positions the loop at the end would check nothing and the test would pass empty.
        QVERIFY(!e.proyecto()->plan.posiciones.empty());
        Plano* plano = nullptr;
        // The lambda is called again on each retry until some plan in the study window is visible.
        // If several are, the last one found is kept.
        QTRY_VERIFY([&] {
            for (Plano* p : v.ventanaEstudio()->findChildren<Plano*>())
                if (p->isVisible())
                    plano = p;
            return plano != nullptr;
        }());
        PantallaDeToma pantalla;
        pantalla.caso = PantallaDeToma::Caso::campo;
        e.ponerPantallaDeToma(pantalla);
        QWidget* toma = v.ventanaDeToma();
        QVERIFY(toma && toma->isVisible());
        // Runs the event loop for a moment, so that pending moves and layouts are done before the
        // plan's transformation and the window frames are read.
        QTest::qWait(50);
        const Transformacion t = plano->transformacion();
        for (const Posicion& p : e.proyecto()->plan.posiciones) {
            // From plan coordinates to the widget's through the transformation, then to the
            // screen's, the system in which both window frames are given.
            const QPoint punto = plano->mapToGlobal(t.enPantalla(QPointF(p.x, p.y))).toPoint();
            // A position outside the study window would trivially not be under the take window, so
            // being inside is checked first. The message is the position's number.
            QVERIFY2(v.ventanaEstudio()->frameGeometry().contains(punto), qPrintable(QString::number(p.numero)));
            QVERIFY2(!toma->frameGeometry().contains(punto),
                     qPrintable(QStringLiteral("position %1 lies under the take window").arg(p.numero)));
        }
    }

    // Columns are the key, the text it types, whether the keyboard takes it, and the tool in force
    // afterwards. Rows that are not taken expect elegir, the tool a freshly opened sample has,
    // which shows that the key changed nothing.
    void elTecladoDelEstudio_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("tomada");
        QTest::addColumn<int>("herramienta");
        QTest::newRow("M elige el muro") << int(Qt::Key_M) << "m" << true << int(Herramienta::muro);
        QTest::newRow("Shift+M igual") << int(Qt::Key_M) << "M" << true << int(Herramienta::muro);
        QTest::newRow("C la cota") << int(Qt::Key_C) << "c" << true << int(Herramienta::cota);
        QTest::newRow("letra sin herramienta") << int(Qt::Key_Q) << "q" << false << int(Herramienta::elegir);
        // Return with no stroke being drawn is not taken, so the key stays available to others.
        QTest::newRow("Return sin trazo sigue") << int(Qt::Key_Return) << "\r" << false << int(Herramienta::elegir);
    }

    // Calls the key handling directly on the facade, with no window or event filter, so focus and
    // modifiers play no part here.
    void elTecladoDelEstudio()
    {
        QFETCH(int, tecla);
        QFETCH(QString, texto);
        QFETCH(bool, tomada);
        QFETCH(int, herramienta);
        EstudioFacade e;
        Muestras::abrir(e);
        QCOMPARE(TecladoDelEstudio::tecla(e, tecla, texto), tomada);
        QCOMPARE(int(Herramienta::Caso(e.herramienta())), herramienta);
    }

    // Opens several layers at once and peels them off with four presses: the search, the project
    // data, the open variants, and last the tool together with the selection. Each press must be
    // taken, and the checks between them catch one that closes too much.
    void escCierraDeAdentroHaciaAfuera()
    {
        EstudioFacade e;
        Muestras::abrir(e);
        e.ponerHerramienta(Herramienta::cota);
        e.ponerSeleccion(EstudioFacade::Seleccion::deVertice(1));
        e.ponerMostrandoDatos(true);
        e.ponerVariantesAbiertas(Herramienta::cota);
        e.abrirBuscar();
        const auto esc = [&] { return TecladoDelEstudio::tecla(e, Qt::Key_Escape, QString()); };
        // The search palette is drawn over the project data, so it goes first.
        QVERIFY(esc());
        QVERIFY(!e.mostrandoBuscar() && e.mostrandoDatos());
        QVERIFY(esc());
        QVERIFY(!e.mostrandoDatos());
        QVERIFY(e.variantesAbiertas());
        QVERIFY(esc());
        QVERIFY(!e.variantesAbiertas());
        // Closing the variants leaves the tool itself chosen; it takes one more Esc to return to
        // elegir.
        QCOMPARE(e.herramienta(), Herramienta(Herramienta::cota));
        QVERIFY(esc());
        QCOMPARE(e.herramienta(), Herramienta(Herramienta::elegir));
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion{});
    }

    // Here the keys travel as real events through the application-wide filter, which sees them
    // before the widget they are sent to. That is what lets this test cover focus and modifiers.
    void lasTeclasNoSeTomanEnUnCampoDeTexto()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Muestras::abrir(e);
        v.abrirEstudio();
        TecladoDelEstudio teclado([&] { return &v; });
        qApp->installEventFilter(&teclado);
        QWidget* ventana = v.ventanaEstudio();
        // The window is made active and focused by hand, so the result does not depend on a window
        // manager doing it.
        QApplication::setActiveWindow(ventana);
        ventana->setFocus();
        QTest::keyClick(ventana, Qt::Key_C);
        QCOMPARE(e.herramienta(), Herramienta(Herramienta::cota));
        // With Ctrl held the key belongs to a shortcut, and the tool chosen by the plain C must
        // stay.
        QTest::keyClick(ventana, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.herramienta(), Herramienta(Herramienta::cota));

        // The field is a child of the study window, which deletes it. While it has the focus, M
        // has to be typed as text; taken as a tool key it would have changed cota to muro.
        auto* campo = new QLineEdit(ventana);
        campo->show();
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_M);
        QCOMPARE(campo->text(), QStringLiteral("m"));
        QCOMPARE(e.herramienta(), Herramienta(Herramienta::cota));
        qApp->removeEventFilter(&teclado);
    }

    // As a person meets it: the window opens with nothing being edited, so the first Esc
    // closes it.
    void escCierraLosAjustes()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        TecladoDelEstudio teclado([&] { return &v; });
        qApp->installEventFilter(&teclado);
        v.abrirAjustes();
        QWidget* ajustes = v.ventanaAjustes();
        // Esc goes where a key would: the focused widget, else the settings window itself.
        const auto esc = [&] {
            QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : ajustes;
            QTest::keyClick(destino, Qt::Key_Escape);
        };

        // The focus widget is known once the window is active. Sending Esc earlier could miss the
        // widget a person's key would reach.
        QVERIFY(QTest::qWaitForWindowActive(ajustes));
        esc();
        QVERIFY(!ajustes->isVisible());

        // An overlay closes before the window does.
        v.abrirAjustes();
        // The pointer taken above still serves, because opening the settings again shows the same
        // window. With the catalogue up, the first Esc closes the catalogue and the second the
        // window.
        QVERIFY(QTest::qWaitForWindowActive(ajustes));
        v.ajustes().fijarMostrandoCatalogo(true);
        esc();
        QVERIFY(!v.ajustes().mostrandoCatalogo());
        QVERIFY(ajustes->isVisible());
        esc();
        QVERIFY(!ajustes->isVisible());
        v.ajustes().fijarBusqueda(QString());
        qApp->removeEventFilter(&teclado);
    }

    // Actions are looked up by their visible text, ellipsis included, and triggered without
    // opening a menu. Changing a menu text therefore means changing it here as well.
    void losComandosDelMenu()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Menus menus([&] { return &v; });
        QVERIFY(menus.accion(QStringLiteral("Exportar…")));
        // Without a project, exporting leads to the start window.
        menus.accion(QStringLiteral("Exportar…"))->trigger();
        QVERIFY(v.ventanaInicio() && v.ventanaInicio()->isVisible());
        QVERIFY(!e.mostrandoExportar());

        Muestras::abrir(e);
        using M = EstudioFacade::EstadoDeMezcladora;
        e.ponerVista(Vista::analisis);
        // The mixer starts loose so that the two triggers cover both ways: from suelta the command
        // opens it to abierta, and from abierta it folds it to tira.
        e.ponerMezcladora(M::suelta);
        QAction* bandas = menus.accion(QStringLiteral("Abrir o plegar las bandas"));
        QCOMPARE(bandas->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
        bandas->trigger();
        QCOMPARE(e.estadoDeMezcladora(), M::abierta);
        bandas->trigger();
        QCOMPARE(e.estadoDeMezcladora(), M::tira);

        menus.accion(QStringLiteral("Diseño"))->trigger();
        QCOMPARE(e.vista(), Vista(Vista::diseno));
        // The zoom is read after the change of view and used as the base, so the check is on the
        // step alone: from 1.0 one step gives 1.25, from 2.0 it gives 2.5. QCOMPARE allows doubles
        // a tiny relative difference.
        const double zoom = e.zoomDelPlano();
        menus.accion(QStringLiteral("Acercar"))->trigger();
        QCOMPARE(e.zoomDelPlano(), zoom * 1.25);

        // The menus never offer the properties panel.
        QVERIFY(!menus.accion(QStringLiteral("Propiedades")));

        // A new project starts the wizard at its first step, not on the recent list.
        menus.accion(QStringLiteral("Proyecto nuevo…"))->trigger();
        QVERIFY(v.ventanaInicio()->isVisible());
        QCOMPARE(i.paso(), InicioFacade::Paso::trabajo);
    }

    // Settings that could not be read are told once at start, in an alert, and the
    // original stays kept aside.
    void losAjustesIlegiblesSeAvisanAlEmpezar()
    {
        // A key of its own keeps the broken value away from the settings the other tests use.
        const QString llave = QStringLiteral("ajustes.prueba.ilegibles");
        QSettings().setValue(llave, QByteArray("{moneda: USD"));
        const auto ajustes = Ajustes::cargar(llave);
        QVERIFY(!ajustes->aviso().isEmpty());
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Alertas alertas;
        v.ponerAlerta(alertas.recoger());
        v.avisarAjustesIlegibles(*ajustes);
        QCOMPARE(alertas.titulos, QStringList{QStringLiteral("Los ajustes guardados no se pudieron leer")});
        QVERIFY(alertas.textos.constFirst().startsWith(QStringLiteral("No se pudieron leer")));
        // Telling the notice also clears it, which is why the second call below raises no further
        // alert and the count stays at 1.
        QVERIFY(ajustes->aviso().isEmpty());
        v.avisarAjustesIlegibles(*ajustes);
        QCOMPARE(alertas.titulos.size(), 1);
        // Loading the same key again gives no notice, so the unreadable value is not reported at
        // the next start. The original bytes remain, unchanged, under the key that
        // llaveDelOriginal names.
        QVERIFY(Ajustes::cargar(llave)->aviso().isEmpty());
        QCOMPARE(QSettings().value(ajustes->llaveDelOriginal()).toByteArray(), QByteArray("{moneda: USD"));
    }

    void elMasDeLasPestanasEmpiezaEnElPrimerPaso()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Muestras::abrir(e);
        v.abrirEstudio();
        auto* tiras = v.ventanaEstudio()->findChild<PestanasDeProyecto*>();
        QVERIFY(tiras && tiras->isVisible());
        // The strip draws its plus as a zone and not as a widget, so the click goes to the centre
        // of that zone. The check that follows makes sure the point falls inside the strip.
        const QRect mas = tiras->zona(PestanasDeProyecto::nuevo).toRect();
        QVERIFY(tiras->rect().contains(mas.center()));
        PULSAR_EN(tiras, mas.center());
        QVERIFY(v.ventanaInicio() && v.ventanaInicio()->isVisible());
        // The user's own new project: nothing typed for them, the first step first.
        QCOMPARE(i.paso(), InicioFacade::Paso::trabajo);
        QCOMPARE(i.nombre(), QString());
        QCOMPARE(i.cliente(), QString());
    }

    void laMarcaAbreLosMenusSinMenuGlobal()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Menus menus([&] { return &v; });
        Muestras::abrir(e);
        v.abrirEstudio();
        auto* barra = v.ventanaEstudio()->findChild<BarraSuperior*>();
        QVERIFY(barra);
        PULSAR_EN(barra, barra->zona(BarraSuperior::marca).center().toPoint());
        // The menu has to open without blocking, or the test would not get this far. The cast
        // gives null both when there is no popup and when the popup is not a menu.
        QMenu* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(abierto);
        QVERIFY(!abierto->actions().isEmpty());
        // Left open, the menu would remain the active popup, catching input once the test has
        // ended.
        abierto->close();
    }

    // Without a global menu on the desktop no menu bar is made, only the word-mark's
    // drop-down: the bar would be a window nobody shows, and making one loaded the image
    // plugins before the first frame.
    void sinMenuGlobalNoHayBarra()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Menus menus([&] { return &v; });
        if (MenuDeLaMarca::enElEscritorio())
            QSKIP("This desktop has a global menu");
        QVERIFY(!menus.barra());
        // allWidgets covers the whole process and not just this controller's windows, so a menu
        // bar made anywhere fails the test, with its object name as the message.
        for (QWidget* w : QApplication::allWidgets())
            QVERIFY2(!qobject_cast<QMenuBar*>(w), qPrintable(w->objectName()));
        QStringList titulos;
        for (QAction* a : menus.desplegable()->actions())
            titulos << a->text();
        QCOMPARE(titulos, QStringList({QStringLiteral("Quilvano"), QStringLiteral("Archivo"), QStringLiteral("Edición"),
                                       QStringLiteral("Ver")}));
        // Commands must be found by their text even when no bar exists to hold them.
        QVERIFY(menus.accion(QStringLiteral("Encuadrar el recinto")));
    }

    void cerrarCierraLaPestanaConElEstudioAlFrente()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        Menus menus([&] { return &v; });
        Muestras::abrir(e);
        v.abrirEstudio();
        // The command is expected to act on the tab because the study window is in front, so it is
        // made active first and estudioAlFrente confirms it before the trigger.
        QApplication::setActiveWindow(v.ventanaEstudio());
        QVERIFY(v.estudioAlFrente());
        menus.accion(QStringLiteral("Cerrar"))->trigger();
        // One tab goes and the window stays. The figure counts on Muestras::abrir leaving three
        // projects open, so it must change if the sample does.
        QCOMPARE(e.abiertos().size(), size_t(2));
        QVERIFY(v.ventanaEstudio()->isVisible());
    }

    // A measured package handed over by a second start opens into its tab over a project
    // with nothing measured, and the card of its analysis is built by a rebuild deferred to
    // the same round of events as the window's paint: each of the card's rows is painted
    // once, in that paint, and not again in a frame of its own for having shown after the
    // paint was asked for.
    void laTarjetaDeUnPaqueteAbiertoSePintaUnaVez()
    {
        EstudioFacade medido;
        medido.abrir(Ejemplos::casaReforma(), std::nullopt);
        Herramientas::medirMuestra(medido);
        Proyecto p = *medido.proyecto();
        // The same measured project is opened directly in the second facade below. A new id makes
        // the package a different project, with a tab of its own, and lets the wait on activoID
        // tell the two apart.
        p.id = QUuid::createUuid();
        const QString ruta = paquete(QStringLiteral("Medido.qlv"), p);
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        e.abrir(*medido.proyecto(), std::nullopt);
        e.abrir(Ejemplos::cafeRoma(), std::nullopt);
        e.ponerVista(Vista::analisis);
        v.abrirEstudio();
        QVERIFY(QTest::qWaitForWindowExposed(v.ventanaEstudio()));
        // Lets the first paints of the window finish, so that the counter created next sees just
        // those caused by opening the package.
        QTest::qWait(300);
        EventosDe pinturas(v.ventanaEstudio(), QEvent::Paint);
        // A zero timer opens the package from inside the event loop, the way a request from a
        // second start arrives, and not from the test's own call stack. The deferred rebuild and
        // the paint then fall in the order the program gives them.
        QTimer::singleShot(0, &v, [&] { v.abrirPaquetes({ruta}); });
        QTRY_COMPARE(e.activoID(), std::optional<QUuid>(p.id));
        // Leaves time for a second, unwanted paint to happen; checking at once would miss it.
        QTest::qWait(300);
        int pintadas = 0;
        for (const CascaronDeTarjeta* tarjeta : v.ventanaEstudio()->findChildren<CascaronDeTarjeta*>())
            for (const Renglon* fila : tarjeta->findChildren<Renglon*>())
                if (const int veces = pinturas.de.value(fila)) {
                    QCOMPARE(veces, 1);
                    ++pintadas;
                }
        // Without a minimum of painted rows, a card that was never built would pass the loop
        // unnoticed.
        QVERIFY(pintadas >= 2);
    }
};

// Makes the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included after it because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(PruebaVentanas)
#include "tst_arranque_ventanas.moc"
