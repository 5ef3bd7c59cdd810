// The start window and its dialogs as a user drives them: real widgets offscreen, mouse
// and key events, assertions on the model and on disk.

#include "Entorno.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/FilaReciente.h"
#include "Pantallas/Inicio/LienzoDeImportar.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "Pantallas/Inicio/ModalImportar.h"
#include "Pantallas/Inicio/ModalPlantillas.h"
#include "Pantallas/Inicio/ModalProyectoNuevo.h"
#include "Pantallas/Inicio/ModalTrabajo.h"
#include "Pantallas/Inicio/PrimeraVez.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "Pantallas/Paneles/PilaDeAvisos.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Elision.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

namespace {

// A visible button by its title: the design's buttons, the choice cards, the check boxes.
QWidget* boton(QWidget* en, const QString& texto)
{
    // Looks in a fixed order and returns the first visible match, so a design button wins over a
    // check box with the same title. A widget counts as visible only if its ancestors are shown
    // too, so the window or dialog passed in must have been shown before the call.
    for (auto* b : en->findChildren<Boton*>())
        if (b->titulo() == texto && b->isVisible())
            return b;
    for (auto* c : en->findChildren<Casilla*>())
        if (c->titulo() == texto && c->isVisible())
            return c;
    // Icon buttons go by their tooltip, the painted ones (cards, links) by their name.
    for (auto* p : en->findChildren<Pulsable*>())
        if ((p->toolTip() == texto || p->accessibleName() == texto) && p->isVisible())
            return p;
    // Plain Qt buttons come last. They are matched by their text, since they have no titulo().
    for (auto* b : en->findChildren<QAbstractButton*>())
        if (b->text() == texto && b->isVisible())
            return b;
    // A missing or hidden button gives null. Tests that must tell "not there" from "there but
    // wrong" check the result before they use it.
    return nullptr;
}

// Wraps the macro in a function, so that a search such as boton(...) given as the argument runs
// once, however often the macro uses its parameter.
void pulsar(QWidget* b)
{
    PULSAR(b);
}

// Finds a recent row by the exact project name it exposes to assistive tools, and gives null when
// the row is absent or hidden.
FilaReciente* fila(QWidget* en, const QString& nombre)
{
    for (auto* f : en->findChildren<FilaReciente*>())
        if (f->accessibleName() == nombre && f->isVisible())
            return f;
    return nullptr;
}

// Counts the rows on show, not the rows that exist: a bool adds 0 or 1, so a row that is present
// but hidden does not count.
int filasVisibles(QWidget* en)
{
    int n = 0;
    for (auto* f : en->findChildren<FilaReciente*>())
        n += f->isVisible();
    return n;
}

// A click at a point between pixels, as a pointer with sub-pixel resolution gives it.
void clic(QWidget* w, QPointF donde)
{
    // The events are built by hand because QTest's mouse functions take whole-pixel points and
    // would round a position such as 93.5. sendEvent delivers at once, so the model can be checked
    // as soon as this returns.
    for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The event names the left button both times, but the set of buttons held is empty on
        // release, as Qt reports a real one.
        QMouseEvent e(tipo, donde, w->mapToGlobal(donde), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(w, &e);
    }
}

// The canvas point of an image fraction on the 374 × 300 canvas for an 800 × 400 image:
// fitted at 0.4675, centred with 56.5 pt bands above and below.
QPointF enElLienzo(double fx, double fy)
{
    // The fitted image is 800 × 0.4675 = 374 wide and 400 × 0.4675 = 187 high, which leaves (300 −
    // 187) / 2 = 56.5 above it. Fraction (0.25, 0.5) therefore lands at (93.5, 150). Another
    // canvas or image size needs new numbers here.
    return {fx * 374, 56.5 + fy * 187};
}

} // namespace

// Drives the start window and its dialogs through widgets and events, then checks the facade and
// the saved files. Qt Test calls the slots in order of declaration, with init() before each test
// and each data row, and takes the rows from the slot of the same name ending in _data. The tests
// share the temporary folder, the application settings, the list of own templates and the language
// table, so what one leaves there can reach the next.
class PruebaVentanaInicio : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // Runs once before the tests. The folder is checked first because the environment is set up
    // inside it; as a member it outlives the tests and is deleted with the object.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Gives each test and data row an empty recent list. The tests that count rows rely on it: two
    // noted projects must give exactly two rows.
    void init()
    {
        // A project the last test created may still be being noted: wait for it, or its
        // note lands after the list was cleared.
        Recientes::esperarEscrituras();
        QSettings().remove(Recientes::llave());
    }

    // Walks the whole wizard: job, name and client, template, file on disk. The dialog is asked
    // for again after each step, because the window puts a different one up when the step changes.
    void crearUnProyectoPasoAPaso()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        // The spy is in place before the first click, so the count of 1 checked at the end covers
        // the whole walk.
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);

        pulsar(boton(&v, QStringLiteral("Proyecto nuevo")));
        auto* trabajo = qobject_cast<ModalTrabajo*>(v.dialogo());
        QVERIFY(trabajo);
        // Without any click the summary already describes a control room with its targets.
        // Choosing a job that is not tied to a use replaces them with the standard.
        QCOMPARE(ModalTrabajo::eleccion(inicio), QStringLiteral("Elegido: Sala de control · 0.40 s ±0.08 · NC-25"));
        pulsar(boton(trabajo, QStringLiteral("Ruido de impacto")));
        QCOMPARE(ModalTrabajo::eleccion(inicio), QStringLiteral("Elegido: Ruido de impacto · ISO 16283-2"));
        // A use card sets two things: the use, and the job back to room treatment. That is why the
        // impact job picked just before does not survive this click.
        pulsar(boton(trabajo, QStringLiteral("Aula")));
        QCOMPARE(inicio.trabajo(), Trabajo::acondicionamiento);
        QCOMPARE(inicio.uso(), UsoDelCuarto::aula);
        // Return on the dialog does the work of its default button and moves on to the next step.
        QTest::keyClick(trabajo, Qt::Key_Return);

        auto* nuevo = qobject_cast<ModalProyectoNuevo*>(v.dialogo());
        QVERIFY(nuevo);
        QWidget* siguiente = boton(nuevo, QStringLiteral("Siguiente: la forma"));
        // The way forward is closed while the project has no name; typing one opens it, as checked
        // after the two fields are filled.
        QVERIFY(!siguiente->isEnabled());
        QTest::keyClicks(nuevo->campoNombre()->edicion(), QStringLiteral("Escuela 3"));
        QTest::keyClicks(nuevo->campoCliente()->edicion(), QStringLiteral("SEP"));
        QCOMPARE(inicio.nombre(), QStringLiteral("Escuela 3"));
        QVERIFY(siguiente->isEnabled());
        // Return inside the name field also advances. For a room job the next step is the
        // template, whereas a prediction is created directly from this dialog.
        QTest::keyClick(nuevo->campoNombre()->edicion(), Qt::Key_Return);

        auto* plantillas = qobject_cast<ModalPlantillas*>(v.dialogo());
        QVERIFY(plantillas);
        // The template comes preselected from the use chosen two dialogs earlier, so the test can
        // accept it without picking a cell.
        QCOMPARE(inicio.plantilla().nombre, QStringLiteral("Aula"));
        pulsar(boton(plantillas, QStringLiteral("Usar esta plantilla")));

        // The file takes its name from the project name, inside the configured projects folder,
        // with the extension qlv.
        const QString ruta = proyectos + QStringLiteral("/Escuela 3.qlv");
        QCOMPARE(nacio.size(), 1);
        QCOMPARE(nacio.at(0).at(0).toString(), ruta);
        QVERIFY(!v.dialogo());
        // The project is read back from disk, so these checks cover what was written and not just
        // what the facade holds in memory.
        const Proyecto p = Archivo::abrir(ruta);
        QCOMPARE(p.cliente, QStringLiteral("SEP"));
        QCOMPARE(p.uso, UsoDelCuarto::aula);
        // The factory list is addressed by position: index 1 has to be the classroom template, so
        // reordering the list breaks this line. The rooms are equal as a whole because the height
        // was left untouched.
        QCOMPARE(p.recinto(), Plantilla::deFabrica()[1].recinto());
    }

    // The footer says where the project goes: the path as written, underscores and
    // asterisks of a typed name included, never read as emphasis.
    void laRutaDelPieSeMuestraComoSeEscribe()
    {
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        pulsar(boton(&v, QStringLiteral("Proyecto nuevo")));
        auto* trabajo = qobject_cast<ModalTrabajo*>(v.dialogo());
        QVERIFY(trabajo);
        QTest::keyClick(trabajo, Qt::Key_Return);
        auto* nuevo = qobject_cast<ModalProyectoNuevo*>(v.dialogo());
        QVERIFY(nuevo);
        QTest::keyClicks(nuevo->campoNombre()->edicion(), QStringLiteral("_ensayo_ de sala_2 *b*"));
        // First the model: the proposed path must carry the typed characters unchanged. Only then
        // does comparing the label with that path prove anything.
        QVERIFY(inicio.rutaPropuesta().contains(QStringLiteral("_ensayo_ de sala_2 *b*")));
        QStringList pies;
        // The footer has no handle of its own here, so the visible labels are searched for the one
        // that starts with its fixed words.
        for (QLabel* etiqueta : nuevo->findChildren<QLabel*>()) {
            // The label's text is reduced to what a reader sees. Tags wrapped around the path do
            // not matter, but a name whose underscores had been turned into emphasis tags would
            // come out without them and fail the comparison.
            const QString visto = QTextDocumentFragment::fromHtml(etiqueta->text()).toPlainText();
            if (etiqueta->isVisible() && visto.startsWith(QStringLiteral("Se guarda en ")))
                pies << visto;
        }
        // Comparing whole lists also requires that exactly one visible label matches: none or two
        // would fail.
        QCOMPARE(pies, QStringList{QStringLiteral("Se guarda en ") + inicio.rutaPropuesta()});
    }

    // Escape closes the wizard but does not reset it. The choice lives in the facade, not in the
    // dialog, so the prediction picked here is still there once the dialog is gone.
    void cancelarYCerrarDejanLasElecciones()
    {
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        inicio.empezarNuevo();
        pulsar(boton(v.dialogo(), QStringLiteral("Predicción de muro")));
        QTest::keyClick(v.dialogo(), Qt::Key_Escape);
        QCOMPARE(inicio.paso(), InicioFacade::Paso::nada);
        QVERIFY(!v.dialogo());
        QCOMPARE(inicio.trabajo(), Trabajo::prediccion);
    }

    // A prediction has no template step: from the name dialog it goes straight to a finished
    // project, and the wizard's step returns to nada.
    void unaPrediccionSeCreaDesdeElPasoDos()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        inicio.empezarNuevo();
        // The button's title depends on the job. With a prediction it reads "Crear el proyecto",
        // while a room job shows "Siguiente: la forma" in the same dialog.
        inicio.elegir(Trabajo::prediccion);
        inicio.ponerPaso(InicioFacade::Paso::nuevo);
        auto* nuevo = qobject_cast<ModalProyectoNuevo*>(v.dialogo());
        QTest::keyClicks(nuevo->campoNombre()->edicion(), QStringLiteral("Muro"));
        pulsar(boton(nuevo, QStringLiteral("Crear el proyecto")));
        QCOMPARE(inicio.paso(), InicioFacade::Paso::nada);
        QCOMPARE(Archivo::abrir(proyectos + QStringLiteral("/Muro.qlv")).trabajo, Trabajo::prediccion);
    }

    // Builds two project packages on disk, notes both as recent, and expects a click on one row to
    // ask for that project's path and no other.
    void unClicEnUnRecienteLoAbre()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        Proyecto casa;
        casa.nombre = QStringLiteral("Casa");
        Proyecto aula;
        aula.nombre = QStringLiteral("Aula");
        aula.cliente = QStringLiteral("Escuela Tlalpan");
        // The path is kept because it is what the signal has to carry; the other project needs
        // only to be in the list.
        const QString rutaCasa = Entorno::paquete(proyectos, casa, QStringLiteral("Casa"));
        Recientes::anotar(rutaCasa);
        Recientes::anotar(Entorno::paquete(proyectos, aula, QStringLiteral("Aula")));

        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        // The window does not open the project itself. It reports the path through this signal, so
        // the spy is enough and no studio window is needed.
        QSignalSpy abrir(&inicio, &InicioFacade::abrirEnElEstudio);
        QCOMPARE(filasVisibles(&v), 2);
        FilaReciente* f = fila(&v, QStringLiteral("Casa"));
        QVERIFY(f);
        PULSAR_EN(f, QPoint(200, 30));
        QCOMPARE(abrir.size(), 1);
        QCOMPARE(abrir.at(0).at(0).toString(), rutaCasa);
    }

    // The recent rows are stops of the Tab order, named for their project: Space on one
    // and Return on another open them as a click does.
    void unRecienteSeAbrePorTeclado()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        Proyecto casa;
        casa.nombre = QStringLiteral("Casa");
        Proyecto aula;
        aula.nombre = QStringLiteral("Aula");
        const QString rutaCasa = Entorno::paquete(proyectos, casa, QStringLiteral("Casa"));
        const QString rutaAula = Entorno::paquete(proyectos, aula, QStringLiteral("Aula"));
        Recientes::anotar(rutaCasa);
        Recientes::anotar(rutaAula);

        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.resize(780, 560);
        v.show();
        v.activateWindow();
        // Keyboard focus exists only in an active window; before that QApplication::focusWidget()
        // can be null and the Tab walk below would not move from row to row.
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QSignalSpy abrir(&inicio, &InicioFacade::abrirEnElEstudio);
        // Tab from wherever the window starts until a row holds the focus.
        const auto hastaLaFila = [&](const QString& nombre) {
            // The walk has a limit of 40 stops, so a row that Tab cannot reach ends in null and a
            // failed check instead of an endless loop.
            for (int i = 0; i < 40; ++i) {
                auto* f = qobject_cast<FilaReciente*>(QApplication::focusWidget());
                if (f && f->accessibleName() == nombre)
                    return f;
                // Tab goes to whichever widget has the focus, as a real key press would, or to the
                // window itself while nothing has it.
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco ? foco : static_cast<QWidget*>(&v), Qt::Key_Tab);
            }
            // The cast keeps both returns of the lambda the same type; a bare nullptr would make
            // the deduced return types differ and not compile.
            return static_cast<FilaReciente*>(nullptr);
        };
        FilaReciente* f = hastaLaFila(QStringLiteral("Aula"));
        QVERIFY(f);
        QTest::keyClick(f, Qt::Key_Space);
        QCOMPARE(abrir.size(), 1);
        QCOMPARE(abrir.at(0).at(0).toString(), rutaAula);
        // The search carries on from the row that has the focus now, so it also shows that a row
        // lets Tab out again.
        f = hastaLaFila(QStringLiteral("Casa"));
        QVERIFY(f);
        QTest::keyClick(f, Qt::Key_Return);
        // The count goes from 1 to 2: one request for each key press, not two for the second.
        QCOMPARE(abrir.size(), 2);
        QCOMPARE(abrir.at(1).at(0).toString(), rutaCasa);
    }

    // At the start window's size a long name and a long client do not fit their row: the
    // row shows them shortened with "…" and its tooltip has them whole; a short row has none.
    void unRecienteLargoSeLeeEnteroEnSuAyuda()
    {
        // Notes one project too long for its row and one that fits, then compares the tooltip and
        // the drawn text of both cases at a fixed window size.
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        Proyecto largo;
        largo.nombre = QStringLiteral("Sala de control del Auditorio Municipal de Tlalpan, ala poniente");
        largo.cliente = QStringLiteral("Grupo Inmobiliario Reforma Poniente, S.A. de C.V.");
        Proyecto corto;
        corto.nombre = QStringLiteral("Casa");
        Recientes::anotar(Entorno::paquete(proyectos, corto, QStringLiteral("Casa")));
        Recientes::anotar(Entorno::paquete(proyectos, largo, QStringLiteral("Sala")));

        InicioFacade inicio;
        VentanaInicio v(inicio);
        // The size matters: the long name has to overflow its row. In a wider window it might fit,
        // and the ellipsis checks would fail.
        v.resize(780, 560);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // The pointer rests on a row.
        const auto reposar = [](FilaReciente* f) {
            // Sends the tooltip request straight to the row's centre, which avoids waiting for the
            // hover delay and does not depend on where the real pointer is.
            const QPoint punto(f->width() / 2, f->height() / 2);
            QHelpEvent pedido(QEvent::ToolTip, punto, f->mapToGlobal(punto));
            QApplication::sendEvent(f, &pedido);
        };
        FilaReciente* f = fila(&v, largo.nombre);
        QVERIFY(f);
        reposar(f);
        QVERIFY(QToolTip::isVisible());
        const QString ayuda = QToolTip::text();
        QVERIFY2(ayuda.contains(largo.nombre), qPrintable(ayuda));
        QVERIFY2(ayuda.contains(largo.cliente), qPrintable(ayuda));
        // What the row draws is shortened with the ellipsis, never cut mid-letter.
        struct Testigo : Elision::Testigo {
            // Maps each full text to the shortened one that was drawn in its place, as reported
            // while the row paints.
            QHash<QString, QString> vistos;
            void elidido(const QString& completo, const QString& visible) override { vistos.insert(completo, visible); }
        } testigo;
        // The witness is installed just around the render call, so what it collects comes from
        // this row's own painting.
        Elision::ponerTestigo(&testigo);
        QImage foto(f->size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before it is painted on.
        foto.fill(Qt::transparent);
        f->render(&foto);
        // The witness is a local object and must be withdrawn before the checks that follow: a
        // failed check returns from the test at once and would leave a pointer to a destroyed
        // object.
        Elision::ponerTestigo(nullptr);
        // The second text is built by the same function that makes the row's detail line, so the
        // test does not repeat how that line is put together.
        for (const QString& entero : {largo.nombre, FilaReciente::detalles(largo)}) {
            QVERIFY2(testigo.vistos.contains(entero), qPrintable(entero));
            // 0x2026 is the single ellipsis character; three separate dots would not pass.
            QVERIFY2(testigo.vistos.value(entero).endsWith(QChar(0x2026)), qPrintable(testigo.vistos.value(entero)));
        }
        QToolTip::hideText();
        // Hiding a tooltip takes a moment. Without this wait the check on the short row could
        // still see the long row's tooltip.
        QTRY_VERIFY(!QToolTip::isVisible());
        FilaReciente* c = fila(&v, corto.nombre);
        QVERIFY(c);
        reposar(c);
        QVERIFY(!QToolTip::isVisible());
    }

    // The caption of a project touched today is in the interface's language, as the states
    // of older ones are.
    void elEstadoDeUnRecienteSeTraduce()
    {
        // Puts the empty language table back when the test ends, even when a failed check returns
        // early; otherwise the tests that look for Spanish captions would run in the last language
        // of the loop.
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        Recientes::Resumen r;
        r.modificado = QDateTime::currentDateTime();
        // The day is taken from the timestamp itself and not from a second look at the clock, so
        // midnight passing between the two lines cannot make them disagree.
        const QDate hoy = r.modificado.toLocalTime().date();
        for (const char* idioma : {"en", "de", "ja", "ko", "pt-BR"}) {
            Idioma::ponerTabla(Idioma::tablaEnviada(QString::fromLatin1(idioma)));
            // Makes sure the shipped table has an entry before the next line dereferences it, and
            // names the language if it has none.
            QVERIFY2(Idioma::buscar(QStringLiteral("hoy")).has_value(), idioma);
            QCOMPARE(FilaReciente::estado(r, hoy), *Idioma::buscar(QStringLiteral("hoy")));
            QVERIFY2(FilaReciente::estado(r, hoy.addDays(-3)) != FilaReciente::estado(r, hoy), idioma);
        }
    }

    // The list narrows with each text typed: "cas" leaves Casa, so case does not matter, and the
    // clear button restores both rows.
    void laBusquedaAcotaLaListaYSeBorra()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        for (const char* nombre : {"Casa", "Aula"}) {
            Proyecto p;
            p.nombre = QString::fromUtf8(nombre);
            Recientes::anotar(Entorno::paquete(proyectos, p, p.nombre));
        }
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        QTest::keyClicks(v.campoDeBusqueda(), QStringLiteral("cas"));
        QCOMPARE(inicio.busqueda(), QStringLiteral("cas"));
        QCOMPARE(filasVisibles(&v), 1);
        // The keys are added to what is already there, so the search becomes "casxx " and matches
        // neither project.
        QTest::keyClicks(v.campoDeBusqueda(), QStringLiteral("xx "));
        QCOMPARE(filasVisibles(&v), 0);
        QWidget* borrar = boton(&v, QStringLiteral("Borrar la búsqueda"));
        QVERIFY(borrar);
        pulsar(borrar);
        // Clearing has to reach both sides, the facade's search text and the field on screen; if
        // one kept its text, list and field would disagree.
        QCOMPARE(inicio.busqueda(), QString());
        QCOMPARE(v.campoDeBusqueda()->text(), QString());
        QCOMPARE(filasVisibles(&v), 2);
    }

    void unErrorSeMuestraSobreElDialogoYSeCierra()
    {
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        inicio.ponerPaso(InicioFacade::Paso::importar);
        pulsar(boton(v.dialogo(), QStringLiteral("Cancelar")));
        // Cancelling the image import goes one step back to the templates. It does not close the
        // wizard as Escape does elsewhere.
        QCOMPARE(inicio.paso(), InicioFacade::Paso::plantilla);
        inicio.ponerPaso(InicioFacade::Paso::importar);
        // "Poner de fondo" is off without a file; the model still refuses when called.
        QVERIFY(!boton(v.dialogo(), QStringLiteral("Poner de fondo"))->isEnabled());
        // Called directly on the facade because the button is disabled; this is how the test gets
        // an error to show.
        inicio.ponerDeFondo();
        QVERIFY(inicio.error());
        // The shared notice card: red, the error as its title, nothing else.
        TarjetaDeAviso* aviso = v.aviso();
        QVERIFY(aviso && aviso->isVisible());
        QCOMPARE(aviso->aviso().tono, Aviso::Tono::mal);
        QCOMPARE(aviso->aviso().titulo, *inicio.error());
        QVERIFY(aviso->aviso().cuerpo.isEmpty() && aviso->aviso().acciones.empty());
        QVERIFY(v.dialogo()->isVisible());
        // It slides in from the right edge to 18 points from the corner, over the veil.
        QVERIFY(aviso->geometry().right() > v.width() - 18);
        // QRect::right() is left + width − 1, so a gap of 18 points shows up as width − 18 − 1.
        // The bottom needs no waiting because the slide is horizontal.
        QTRY_COMPARE(aviso->geometry().right(), v.width() - 18 - 1);
        QCOMPARE(aviso->geometry().bottom(), v.height() - 18 - 1);
        // QPointer turns null when the widget is deleted, which lets the test see the end of the
        // closing animation without touching freed memory.
        QPointer<TarjetaDeAviso> ida(aviso);
        PULSAR(aviso->findChild<QWidget*>(QStringLiteral("cerrar")));
        QVERIFY(!inicio.error());
        // The window forgets the card as soon as it is closed, although the widget is still
        // sliding out; aviso() and the widget's lifetime are separate matters.
        QVERIFY(!v.aviso());
        QCOMPARE(inicio.paso(), InicioFacade::Paso::importar);
        // It leaves through the right edge, and the dialog stays as it was.
        QTRY_VERIFY(!ida);
        QVERIFY(v.dialogo() && v.dialogo()->isVisible());
    }

    // The wizard's dialogs come and go under the shared veil: it fades in with the first
    // dialog and out with the last, while a change of step only swaps the dialog, the
    // outgoing one fading out (deaf to the pointer and the keys) as the next fades in.
    void elVeloVaYVieneConLosDialogos()
    {
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        auto* velo = v.findChild<ConVelo*>();
        QVERIFY(velo);
        QVERIFY(!velo->mostrando());
        pulsar(boton(&v, QStringLiteral("Proyecto nuevo")));
        QCOMPARE(inicio.paso(), InicioFacade::Paso::trabajo);
        QVERIFY(velo->mostrando());
        // Held in a QPointer because this dialog is deleted during the test, once the next one has
        // replaced it.
        QPointer<QWidget> primero = v.dialogo();
        QVERIFY(primero && velo->dialogo() == primero);
        // The content behind carries no live effect while a dialog shows: the veil holds a
        // still picture of it.
        QVERIFY(!velo->fondo()->graphicsEffect());

        // The opacity effect is removed when the fade ends. Waiting for that means the change of
        // step below starts from a settled dialog.
        QTRY_VERIFY(!primero->graphicsEffect());  // fully shown
        inicio.ponerPaso(InicioFacade::Paso::nuevo);
        QVERIFY(v.dialogo() && v.dialogo() != primero);
        QVERIFY(velo->mostrando());
        // From here to the next wait no event loop runs, so both dialogs are caught at the start
        // of the cross-fade: the old one visible but disabled, and an effect on each.
        QVERIFY(primero && primero->isVisible());
        QVERIFY(!primero->isEnabled());
        QVERIFY(primero->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(primero->graphicsEffect());
        QVERIFY(v.dialogo()->graphicsEffect());
        // The outgoing dialog is destroyed when its fade ends, while the new one stays enabled.
        QTRY_VERIFY(!primero);
        QVERIFY(v.dialogo()->isEnabled());
        // Asking again for the step shown keeps its dialog.
        QPointer<QWidget> segundo = v.dialogo();
        // Repeating the current step must not rebuild the dialog, or whatever had been typed in it
        // would be lost.
        inicio.ponerPaso(InicioFacade::Paso::nuevo);
        QCOMPARE(v.dialogo(), segundo.data());

        QTest::keyClick(v.dialogo(), Qt::Key_Escape);
        QCOMPARE(inicio.paso(), InicioFacade::Paso::nada);
        QVERIFY(!v.dialogo());
        // The veil reports that it is no longer showing as soon as the fade out begins; the dialog
        // itself goes a little later.
        QVERIFY(!velo->mostrando());
        // Once faded out, the dialog is gone.
        QTRY_VERIFY(!segundo);
        QVERIFY(!velo->fondo()->graphicsEffect());
    }

    // The template step fits the start window whatever the user's templates: its footer
    // buttons are in view and the plan-image import is reached with the mouse.
    void elPieDeLasPlantillasSeAlcanza_data()
    {
        // The column is the number of own templates: none, one, and seven, which makes a much
        // longer list than the factory templates alone.
        QTest::addColumn<int>("propias");
        QTest::newRow("ninguna propia") << 0;
        QTest::newRow("una propia") << 1;
        QTest::newRow("siete propias") << 7;
    }
    void elPieDeLasPlantillasSeAlcanza()
    {
        QFETCH(int, propias);
        std::vector<Plantilla> lista;
        for (int i = 0; i < propias; ++i) {
            // An own template needs only an id, a name and a room here. The height is the one
            // measure set, since the test is about how many cells there are.
            Recinto r;
            r.alto = 3;
            lista.push_back(Plantilla::dePropia(QUuid::createUuid(), QStringLiteral("Mía %1").arg(i), r));
        }
        // The list is static and so shared by the whole program. It is filled before the dialog is
        // built and emptied in the last line of the test, so that later tests see the factory
        // templates alone.
        Plantilla::ponerPropias(lista);
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.resize(780, 560);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        inicio.ponerPaso(InicioFacade::Paso::plantilla);
        // Gives the event loop time to lay the dialog out; positions read before that would not be
        // the final ones.
        QTest::qWait(50);
        QVERIFY(qobject_cast<ModalPlantillas*>(v.dialogo()));
        QWidget* usar = boton(v.dialogo(), QStringLiteral("Usar esta plantilla"));
        QVERIFY(usar);
        // porQueNo returns the reason why a click at that point would not reach the widget, so an
        // empty text means the button can be pressed and any other text becomes the failure
        // message.
        QVERIFY2(Pulsar::porQueNo(usar, Pulsar::centro(usar)).isEmpty(),
                 qPrintable(Pulsar::porQueNo(usar, Pulsar::centro(usar))));
        pulsar(boton(v.dialogo(), QStringLiteral("Importar…")));
        QCOMPARE(inicio.paso(), InicioFacade::Paso::importar);
        Plantilla::ponerPropias({});
    }

    // The painted buttons of the wizard (use and job cards, template cells, the "Cambiar"
    // link) are reached with Tab like any button, Space presses the one with the focus,
    // and a click still does the same.
    void losBotonesPintadosSeAlcanzanConTab_data()
    {
        // The step travels as a plain int and is cast back to the enum when the dialog is opened.
        QTest::addColumn<int>("paso");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("tarjeta de uso") << int(InicioFacade::Paso::trabajo) << QStringLiteral("Aula");
        QTest::newRow("tarjeta de trabajo") << int(InicioFacade::Paso::trabajo) << QStringLiteral("Ruido de impacto");
        QTest::newRow("celda de plantilla") << int(InicioFacade::Paso::plantilla) << QStringLiteral("Restaurante");
        QTest::newRow("enlace Cambiar") << int(InicioFacade::Paso::nuevo) << QStringLiteral("Cambiar");
    }
    void losBotonesPintadosSeAlcanzanConTab()
    {
        QFETCH(int, paso);
        QFETCH(QString, nombre);
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.resize(780, 560);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QApplication::setActiveWindow(&v);
        QVERIFY(QTest::qWaitForWindowActive(&v));
        // What the button does, and the state in which it has not been done yet.
        const auto hecho = [&] {
            // Says whether the button under test has taken effect, judged from the facade. The
            // last case covers the template cell, whose name is the template's own.
            if (nombre == QStringLiteral("Aula"))
                return inicio.trabajo() == Trabajo::acondicionamiento && inicio.uso() == UsoDelCuarto::aula;
            if (nombre == QStringLiteral("Ruido de impacto"))
                return inicio.trabajo() == Trabajo::impacto;
            if (nombre == QStringLiteral("Cambiar"))
                return inicio.paso() == InicioFacade::Paso::trabajo;
            return inicio.plantilla().nombre == nombre;
        };
        const auto abrir = [&]() -> QWidget* {
            // Starts from a state in which none of the four buttons has acted yet: a control room
            // is neither the classroom nor the impact job, and the first template is not the
            // restaurant.
            inicio.elegir(UsoDelCuarto::salaDeControl);
            inicio.ponerPaso(InicioFacade::Paso(paso));
            // The first template, whichever the step preselected.
            inicio.ponerPlantilla(InicioFacade::plantillas().front());
            // Lets the new dialog finish laying out before its button is looked up.
            QCoreApplication::processEvents();
            return v.dialogo() ? boton(v.dialogo(), nombre) : nullptr;
        };

        QWidget* b = abrir();
        QVERIFY(b);
        QVERIFY(!hecho());
        // Gives the walk a known start inside the dialog, so Tab does not begin in the window
        // behind.
        v.dialogo()->setFocus(Qt::OtherFocusReason);
        // Stops as soon as the button has the focus, or after 200 presses; the comparison that
        // follows tells the two endings apart.
        for (int i = 0; i < 200 && QApplication::focusWidget() != b; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Space);
        QVERIFY(hecho());

        // Closing and opening again resets the state, so the click is judged from a fresh dialog
        // and cannot pass on what Space did.
        inicio.ponerPaso(InicioFacade::Paso::nada);
        b = abrir();
        QVERIFY(b);
        QVERIFY(!hecho());
        // The dialog closed just before may still be fading out over the new one, hence the form
        // of the press that waits.
        ESPERAR_Y_PULSAR(b);
        QVERIFY(hecho());
    }

    // A job's title takes a second line rather than being cut ("Aislamiento aé…"), and its
    // card grows to hold it.
    void lasTarjetasDeTrabajoMuestranElTituloEntero()
    {
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.resize(780, 560);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        inicio.ponerPaso(InicioFacade::Paso::trabajo);
        QTest::qWait(50);
        auto* trabajo = qobject_cast<ModalTrabajo*>(v.dialogo());
        QVERIFY(trabajo);
        QWidget* tarjeta = boton(trabajo, QStringLiteral("Aislamiento aéreo"));
        QVERIFY(tarjeta);
        // Must be the font the card draws its title with, or the measurement below says nothing
        // about the card.
        const QFontMetricsF titulo(Dibujo::fuente(12, QFont::DemiBold));
        // Guards the test itself: if the title fitted on one line within the card's width less 18
        // points, a card that never wrapped would pass too.
        QVERIFY2(titulo.horizontalAdvance(tarjeta->accessibleName()) > tarjeta->width() - 18, "the title fits one line here");
        QVERIFY(tarjeta->hasHeightForWidth());
        // More than 84 points means the card did grow; the comparison after it shows that the
        // layout gave it exactly the height it asked for at this width.
        QVERIFY(tarjeta->height() > 84);
        QCOMPARE(tarjeta->height(), tarjeta->heightForWidth(tarjeta->width()));
        // Taller cards push the rest down, so the default button must still be inside the window
        // and open to a click.
        QVERIFY2(Pulsar::porQueNo(trabajo->predeterminado(), Pulsar::centro(trabajo->predeterminado())).isEmpty(),
                 "the footer went off the window");
    }

    // Goes from an image file to a saved project with a scaled plan: choose the image, mark two
    // points, type the distance between them, and put it in the background.
    void dosClicsYUnaDistanciaDanLaEscala()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        const QString plano = Entorno::imagen(carpeta.path(), QStringLiteral("planta.png"), 800, 400);
        InicioFacade inicio;
        VentanaInicio v(inicio);
        // Replaces the file picker with a function that returns the test image at once, as a
        // native dialog would block the test. The path is captured by copy.
        v.ponerPedirArchivo([plano](QWidget*) { return plano; });
        v.show();
        inicio.ponerNombre(QStringLiteral("Depto"));
        inicio.ponerPaso(InicioFacade::Paso::importar);
        auto* dialogo = qobject_cast<ModalImportar*>(v.dialogo());
        QVERIFY(dialogo);
        pulsar(dialogo->botonElegir());
        QCOMPARE(inicio.imagenDelPlano(), std::optional<QString>(plano));

        // The first click places point A and the second point B. Both are at mid height and half
        // the image width apart, which keeps the scale easy to work out.
        clic(dialogo->lienzo(), enElLienzo(0.25, 0.5));
        clic(dialogo->lienzo(), enElLienzo(0.75, 0.5));
        QLineEdit* distancia = dialogo->campoDistancia()->edicion();
        distancia->setFocus();
        distancia->selectAll();
        // A decimal comma is accepted and read as 5.5.
        QTest::keyClicks(distancia, QStringLiteral("5,5"));
        // Return commits the figure; the button puts the plan under the room.
        QTest::keyClick(distancia, Qt::Key_Return);
        QCOMPARE(inicio.metrosEntrePuntos(), 5.5);
        pulsar(boton(dialogo, QStringLiteral("Poner de fondo")));

        QVERIFY2(!inicio.error(), qPrintable(inicio.error().value_or(QString())));
        const Proyecto p = Archivo::abrir(proyectos + QStringLiteral("/Depto.qlv"));
        QVERIFY(p.fondo);
        QCOMPARE(p.fondo->puntoA.x, 0.25);
        QCOMPARE(p.fondo->puntoB.x, 0.75);
        QVERIFY(qAbs(p.fondo->puntoA.y - 0.5) < 1e-9);
        QCOMPARE(p.fondo->metros, 5.5);
        // The points are 0.5 × 800 = 400 image pixels apart, so 5.5 m gives 5.5 / 400 = 0.01375 m
        // per pixel. The scale is per pixel of the image, not of the canvas.
        QVERIFY(qAbs(*p.fondo->metrosPorPixel() - 5.5 / 400) < 1e-9);
    }

    // The markers are fractions of the image: the fit and the rotation are undone.
    void elLienzoGuardaFraccionesDeLaImagen_data()
    {
        QTest::addColumn<double>("giro");
        QTest::addColumn<QPointF>("clic");
        QTest::addColumn<QPointF>("fraccion");
        QTest::newRow("sin giro") << 0.0 << enElLienzo(0.25, 0.5) << QPointF(0.25, 0.5);
        QTest::newRow("esquina de la imagen") << 0.0 << enElLienzo(1, 1) << QPointF(1, 1);
        // y = 20 lies in the empty band above the image, which starts at 56.5, so the fraction is
        // held at 0; x is 187 / 374 = 0.5.
        QTest::newRow("en la franja de arriba") << 0.0 << QPointF(187, 20) << QPointF(0.5, 0);
        // The click is 93.5 points above the canvas centre, or 93.5 / 0.4675 = 200 image pixels.
        // Undoing the quarter turn makes that 200 pixels left of the centre: 0.5 − 200 / 800 =
        // 0.25, with y still at 0.5.
        QTest::newRow("girada 90°") << 90.0 << QPointF(187, 56.5) << QPointF(0.25, 0.5);
    }

    void elLienzoGuardaFraccionesDeLaImagen()
    {
        QFETCH(double, giro);
        QFETCH(QPointF, clic);
        QFETCH(QPointF, fraccion);
        const QString plano = Entorno::imagen(carpeta.path(), QStringLiteral("planta.png"), 800, 400);
        InicioFacade inicio;
        inicio.elegirImagenDelPlano(plano);
        inicio.ponerGiro(giro);
        // The canvas is used on its own, without the import dialog; the facade is the one thing it
        // needs.
        LienzoDeImportar lienzo(inicio);
        lienzo.show();
        ::clic(&lienzo, clic);
        // A first click moves point A. The tolerance of 0.001 of the image is under half a canvas
        // point.
        QVERIFY(qAbs(inicio.puntoA().x - fraccion.x()) < 1e-3);
        QVERIFY(qAbs(inicio.puntoA().y - fraccion.y()) < 1e-3);
        // And back: the marker is drawn where the user clicked.
        if (fraccion.y() > 0) {
            // Skipped for the click in the band: its marker was held at the image's edge, so it is
            // not drawn where the click fell.
            const QPointF dibujado = *lienzo.enElLienzo(inicio.puntoA());
            QVERIFY(qAbs(dibujado.x() - clic.x()) < 0.5 && qAbs(dibujado.y() - clic.y()) < 0.5);
        }
    }

    void arrastrarUnMarcador_data()
    {
        QTest::addColumn<QPointF>("hasta");
        QTest::addColumn<Punto>("b");
        // The drag is √(5² + 3²) ≈ 5.8 points long, below the threshold of 10, so B keeps its
        // starting fraction.
        QTest::newRow("menos de 10 pt no mueve") << QPointF(5, 3) << Punto{0.59, 0.85};
        // B starts near (221, 215), so this drag ends far outside the 374 × 300 canvas and both
        // fractions are held at 1.
        QTest::newRow("fuera del lienzo se detiene en el borde") << QPointF(400, 400) << Punto{1, 1};
        // The offset is the difference between two canvas points, here −33.66 across and −112.2
        // down, because the test adds it to where the marker is.
        QTest::newRow("a otro lugar de la imagen") << enElLienzo(0.5, 0.25) - enElLienzo(0.59, 0.85) << Punto{0.5, 0.25};
    }

    void arrastrarUnMarcador()
    {
        QFETCH(QPointF, hasta);
        QFETCH(Punto, b);
        InicioFacade inicio;
        inicio.elegirImagenDelPlano(Entorno::imagen(carpeta.path(), QStringLiteral("planta.png"), 800, 400));
        LienzoDeImportar lienzo(inicio);
        lienzo.show();
        // The press is rounded to a whole pixel. The tolerance of 0.01 used below, 3.74 points
        // across and 1.87 down, leaves room for that.
        const QPoint desde = lienzo.enElLienzo(inicio.puntoB())->toPoint();
        QTest::mousePress(&lienzo, Qt::LeftButton, {}, desde);
        // Built by hand to keep the fractions of the offset and to carry the left button as held,
        // which is what makes the move a drag.
        QMouseEvent mover(QEvent::MouseMove, QPointF(desde) + hasta, lienzo.mapToGlobal(QPointF(desde) + hasta),
                          Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&lienzo, &mover);
        QTest::mouseRelease(&lienzo, Qt::LeftButton, {}, (QPointF(desde) + hasta).toPoint());
        QVERIFY(qAbs(inicio.puntoB().x - b.x) < 0.01);
        QVERIFY(qAbs(inicio.puntoB().y - b.y) < 0.01);
        // A has to stay at its starting place: the press must pick the marker under it, not the
        // other one.
        QCOMPARE(inicio.puntoA(), (Punto{0.18, 0.85}));
    }

    void laDistanciaNoAceptaCeroNiTexto_data()
    {
        // A refused entry leaves the starting 2 m in the model, and the field goes back to showing
        // it with two decimals.
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<double>("metros");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("coma decimal") << "3,5" << 3.5 << "3.50";
        QTest::newRow("cero") << "0" << 2.0 << "2.00";
        QTest::newRow("negativa") << "-4" << 2.0 << "2.00";
        QTest::newRow("texto") << "dos" << 2.0 << "2.00";
    }

    void laDistanciaNoAceptaCeroNiTexto()
    {
        QFETCH(QString, escrito);
        QFETCH(double, metros);
        QFETCH(QString, mostrado);
        InicioFacade inicio;
        ModalImportar dialogo(inicio);
        dialogo.show();
        QLineEdit* campo = dialogo.campoDistancia()->edicion();
        campo->setFocus();
        // Selecting everything makes the typed text replace the figure instead of being added to
        // it.
        campo->selectAll();
        QTest::keyClicks(campo, escrito);
        QTest::keyClick(campo, Qt::Key_Return);
        QCOMPARE(inicio.metrosEntrePuntos(), metros);
        QCOMPARE(campo->text(), mostrado);
    }

    void elDeslizadorGiraEntreMenosYMasQuince()
    {
        InicioFacade inicio;
        ModalImportar dialogo(inicio);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        Deslizador* deslizador = dialogo.deslizador();
        // A click in the middle straightens it; dragged past either end it holds the bound.
        const QPoint centro = deslizador->rect().center();
        PULSAR_CON(deslizador, Qt::LeftButton, {}, centro);
        // The centre is a whole pixel and may not fall exactly on zero, so a quarter of a degree
        // is allowed.
        QVERIFY2(std::abs(inicio.giro()) < 0.25, qPrintable(QString::number(inicio.giro())));
        QTest::mousePress(deslizador, Qt::LeftButton, {}, centro);
        // The pointer goes 80 pixels past the end. The angle must stop at 15 rather than follow
        // it, and likewise at −15 on the other side.
        QTest::mouseMove(deslizador, QPoint(deslizador->width() + 80, centro.y()));
        QTest::mouseRelease(deslizador, Qt::LeftButton, {}, QPoint(deslizador->width() + 80, centro.y()));
        QCOMPARE(inicio.giro(), 15.0);
        QTest::mousePress(deslizador, Qt::LeftButton, {}, centro);
        QTest::mouseMove(deslizador, QPoint(-80, centro.y()));
        QTest::mouseRelease(deslizador, Qt::LeftButton, {}, QPoint(-80, centro.y()));
        QCOMPARE(inicio.giro(), -15.0);
        // From the keyboard: End reaches the top.
        deslizador->setFocus(Qt::TabFocusReason);
        // The slider was left at −15 by the drag before, so reaching 15 can only come from the
        // key.
        QTest::keyClick(deslizador, Qt::Key_End);
        QCOMPARE(inicio.giro(), 15.0);
    }

    void laPrimeraVezRespondeAEscYReturn()
    {
        // The dialog reports its outcome through two callbacks: Return calls the first and Escape
        // the second. Separate counters show that neither key sets off both.
        int buscar = 0, despues = 0;
        PrimeraVez dialogo([&] { ++buscar; }, [&] { ++despues; });
        dialogo.show();
        QTest::keyClick(&dialogo, Qt::Key_Escape);
        QTest::keyClick(&dialogo, Qt::Key_Return);
        QCOMPARE(despues, 1);
        QCOMPARE(buscar, 1);
    }

    void buscarLaCalibracion_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("aceptada");
        // The accepted text has a heading line followed by pairs of numbers; the other row has
        // neither.
        QTest::newRow("válida") << QByteArray("Sens Factor =-1.5dB\n20 -1\n100 0\n1000 0\n5000 1\n10000 2\n") << true;
        QTest::newRow("no es calibración") << QByteArray("hola\n") << false;
    }

    void buscarLaCalibracion()
    {
        QFETCH(QByteArray, texto);
        QFETCH(bool, aceptada);
        // Clears the flag left by an earlier row, so its value at the end comes from this call
        // alone.
        QSettings().remove(QStringLiteral("yaVioLaPrimeraVez"));
        const QString ruta = carpeta.filePath(QStringLiteral("cal.txt"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto);
        // Closing writes out the buffered text; the calibration is then read from the file by its
        // path.
        f.close();
        // The alert for a file that is not a calibration is dismissed as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* alerta = QApplication::activeModalWidget())
                alerta->close();
        });
        QCOMPARE(PrimeraVez::buscarCalibracion(nullptr, Ajustes::compartidos(), [&](QWidget*) { return ruta; }), aceptada);
        // The first-time notice counts as seen only when the file was accepted, so after a wrong
        // file it may be offered again.
        QCOMPARE(InicioFacade::yaVioLaPrimeraVez(), aceptada);
        // A picker that returns no path, as when the user cancels, is reported as not accepted.
        QVERIFY(!PrimeraVez::buscarCalibracion(nullptr, Ajustes::compartidos(), [](QWidget*) { return QString(); }));
    }

    void losDatosDeUnProyectoDeAislamientoSeGuardan()
    {
        Proyecto p;
        p.nombre = QStringLiteral("Muro");
        // Sets up what this job starts with; the dialog then shows the standards' requirements as
        // switched on.
        Plantilla::prepararTrabajo(p, Trabajo::aislamientoAereo);
        EstudioFacade estudio;
        estudio.abrir(p, std::nullopt);
        estudio.ponerMostrandoDatos(true);
        ModalDatosDelProyecto dialogo(estudio);
        dialogo.show();
        QVERIFY(boton(&dialogo, QStringLiteral("Propio")));
        const auto casillas = dialogo.findChildren<Casilla*>();
        // One box for each known standard plus one for the project's own requirement, so the test
        // needs no change when a standard is added.
        QCOMPARE(casillas.size(), qsizetype(Exigencia::todas().size() + 1));
        for (auto* c : casillas)
            QCOMPARE(c->encendida(), c->titulo() != QStringLiteral("Propio"));
        dialogo.campoNombre()->edicion()->setText(QStringLiteral("  Muro norte "));
        // Relies on the order of the boxes: the first is a standard, which this switches off, and
        // the last is the own requirement, which the next line switches on.
        pulsar(casillas.front());
        pulsar(casillas.back());
        pulsar(dialogo.botonGuardar());

        // Nothing is read from the project until the save button has been pressed: the name
        // arrives trimmed, one standard fewer is kept, and the own requirement has its starting
        // figure of 50.
        const Proyecto* guardado = estudio.proyecto();
        QCOMPARE(guardado->nombre, QStringLiteral("Muro norte"));
        QVERIFY(guardado->requisitos);
        QCOMPARE(guardado->requisitos->size(), Exigencia::todas().size() - 1);
        QVERIFY(guardado->requisitoPropio);
        QCOMPARE(guardado->requisitoPropio->pais, QStringLiteral("Propio"));
        QCOMPARE(guardado->requisitoPropio->aereoMinimo, std::optional<int>(50));
        // Saving also ends the display of the dialog, through the facade's flag.
        QVERIFY(!estudio.mostrandoDatos());
    }

    // The own requirement as a person sets it: the check box by Space, the standard's key,
    // a figure typed past the ceiling (held to 90); the use of a room from the drop-down.
    void elRequisitoPropioSeEscribe()
    {
        Proyecto p;
        p.nombre = QStringLiteral("Losa");
        Plantilla::prepararTrabajo(p, Trabajo::impacto);
        EstudioFacade estudio;
        estudio.abrir(p, std::nullopt);
        estudio.ponerMostrandoDatos(true);
        ModalDatosDelProyecto dialogo(estudio);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        auto* propio = qobject_cast<Casilla*>(boton(&dialogo, QStringLiteral("Propio")));
        QVERIFY(propio);
        propio->setFocus(Qt::TabFocusReason);
        QTest::keyClick(propio, Qt::Key_Space);
        QVERIFY(propio->encendida());
        // The family key and the figure are checked as visible after the box is on, since they
        // belong to the own requirement.
        auto* familia = dialogo.findChild<Teclas*>();
        QVERIFY(familia && familia->isVisible());
        // The keys are painted inside a single widget, so the click goes to the rectangle of key
        // 1, which stands for ASTM.
        PULSAR_EN(familia, familia->rectDeTecla(1).center().toPoint());
        QCOMPARE(familia->valor(), QVariant(int(FamiliaDeNormas::astm)));
        auto* cifra = dialogo.findChild<CampoNumerico*>();
        QVERIFY(cifra && cifra->isVisible());
        cifra->edicion()->setFocus();
        cifra->edicion()->selectAll();
        QTest::keyClicks(cifra->edicion(), QStringLiteral("95"));
        QTest::keyClick(cifra->edicion(), Qt::Key_Return);
        QCOMPARE(cifra->textoMostrado(), QStringLiteral("90"));
        pulsar(dialogo.botonGuardar());
        const Proyecto* guardado = estudio.proyecto();
        QVERIFY(guardado->requisitoPropio);
        QCOMPARE(guardado->requisitoPropio->familia, FamiliaDeNormas::astm);
        // With ASTM the impact figure is a minimum to reach; with ISO it is a maximum, kept in a
        // different field.
        QCOMPARE(guardado->requisitoPropio->impactoMinimo, std::optional<int>(90));
    }

    void elUsoSeEligeEnElDesplegable()
    {
        Proyecto p;
        p.nombre = QStringLiteral("Sala");
        Plantilla::prepararTrabajo(p, Trabajo::acondicionamiento);
        // Starts from another use, so finding the classroom at the end proves that the menu
        // changed it.
        p.uso = UsoDelCuarto::otro;
        EstudioFacade estudio;
        estudio.abrir(p, std::nullopt);
        estudio.ponerMostrandoDatos(true);
        ModalDatosDelProyecto dialogo(estudio);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        auto* uso = dialogo.findChild<Desplegable*>();
        QVERIFY(uso);
        pulsar(uso);
        // The menu opens in its own time, and the pointer may be null until then, so both are
        // waited for together.
        QTRY_VERIFY(uso->menu() && uso->menu()->isVisible());
        QAction* aula = nullptr;
        for (QAction* a : uso->menu()->actions())
            if (a->text() == QStringLiteral("Aula"))
                aula = a;
        QVERIFY(aula);
        // Menu entries are not widgets; the click goes to the menu at the place where the entry is
        // drawn.
        PULSAR_EN(uso->menu(), uso->menu()->actionGeometry(aula).center());
        QCOMPARE(uso->valor(), QVariant(int(UsoDelCuarto::aula)));
        pulsar(dialogo.botonGuardar());
        QCOMPARE(estudio.proyecto()->uso, UsoDelCuarto::aula);
    }

    void elRequisitoPropio_data()
    {
        // The column campo names the one field that should hold the figure; the test expects the
        // other two to be empty.
        QTest::addColumn<bool>("impacto");
        QTest::addColumn<int>("familia");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("cifra");
        QTest::newRow("aéreo") << false << int(FamiliaDeNormas::iso) << 52.0 << "aereoMinimo" << 52;
        // 44.5 is rounded to 45, and an ISO impact requirement is an upper limit.
        QTest::newRow("impacto ISO, medio sube") << true << int(FamiliaDeNormas::iso) << 44.5 << "impactoMaximo" << 45;
        // 95 is held to 90. The same job under ASTM fills the minimum instead of the maximum.
        QTest::newRow("impacto ASTM, tope 90") << true << int(FamiliaDeNormas::astm) << 95.0 << "impactoMinimo" << 90;
        // 10 is raised to 20, the lowest figure allowed. Airborne insulation is a minimum in both
        // families.
        QTest::newRow("piso 20") << false << int(FamiliaDeNormas::astm) << 10.0 << "aereoMinimo" << 20;
    }

    void elRequisitoPropio()
    {
        QFETCH(bool, impacto);
        QFETCH(int, familia);
        QFETCH(double, valor);
        QFETCH(QString, campo);
        QFETCH(int, cifra);
        // The country is blank, just a space and a tab, so it must fall back to "Propio" as an
        // empty one would.
        const auto e = ModalDatosDelProyecto::propio(true, QStringLiteral(" \t"), FamiliaDeNormas(familia), valor, impacto);
        QVERIFY(e);
        QCOMPARE(e->pais, QStringLiteral("Propio"));
        QCOMPARE(e->norma, QStringLiteral("Requisito del proyecto"));
        QCOMPARE(e->aereoMinimo, campo == QLatin1String("aereoMinimo") ? std::optional<int>(cifra) : std::nullopt);
        QCOMPARE(e->impactoMaximo, campo == QLatin1String("impactoMaximo") ? std::optional<int>(cifra) : std::nullopt);
        QCOMPARE(e->impactoMinimo, campo == QLatin1String("impactoMinimo") ? std::optional<int>(cifra) : std::nullopt);
        // With the own requirement switched off the result is empty, whatever the other arguments
        // say.
        QVERIFY(!ModalDatosDelProyecto::propio(false, QString(), FamiliaDeNormas::iso, 50, impacto));
    }

    // The template step asks the room's height: a height typed there (committed by Return
    // or by leaving the field for the button) is the new room's, whatever template is
    // chosen after it; openings of a template come under it. Outside 2 … 20 m, or not a
    // number, the field refuses it with its message and the template's height stands.
    void elAltoDelRecintoNuevo_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("conRetorno");
        QTest::addColumn<QString>("despues");  // a template picked after typing, or none
        QTest::addColumn<QString>("usada");
        QTest::addColumn<double>("alto");
        QTest::addColumn<bool>("rehusado");
        QTest::newRow("con retorno") << "2.85" << true << QString() << "Aula" << 2.85 << false;
        QTest::newRow("sin retorno") << "4,5" << false << QString() << "Aula" << 4.5 << false;
        // The typed 2.85 must outlive the change of template, so the control room is created at
        // that height and not at its own.
        QTest::newRow("otra plantilla después") << "2.85" << true << "Sala de control" << "Sala de control" << 2.85
                                                << false;
        // 1.9 is under the 2 m floor, so the field refuses it and the project is created at the
        // classroom's 3.2 m.
        QTest::newRow("bajo el mínimo") << "1.9" << true << QString() << "Aula" << 3.2 << true;
        QTest::newRow("sobre el máximo") << "20.5" << true << QString() << "Aula" << 3.2 << true;
        QTest::newRow("no es número") << "tres" << true << QString() << "Aula" << 3.2 << true;
        QTest::newRow("cero") << "0" << true << QString() << "Aula" << 3.2 << true;
        QTest::newRow("menos uno") << "-1" << true << QString() << "Aula" << 3.2 << true;
        QTest::newRow("quinientos") << "500" << true << QString() << "Aula" << 3.2 << true;
    }
    void elAltoDelRecintoNuevo()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, conRetorno);
        QFETCH(QString, despues);
        QFETCH(QString, usada);
        QFETCH(double, alto);
        QFETCH(bool, rehusado);
        // Called for its effect on the settings; the path itself is taken later from the signal.
        Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        VentanaInicio v(inicio);
        v.show();
        v.activateWindow();
        (void)QTest::qWaitForWindowActive(&v);
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);
        pulsar(boton(&v, QStringLiteral("Proyecto nuevo")));
        auto* trabajo = qobject_cast<ModalTrabajo*>(v.dialogo());
        QVERIFY(trabajo);
        pulsar(boton(trabajo, QStringLiteral("Aula")));
        QTest::keyClick(trabajo, Qt::Key_Return);
        auto* nuevo = qobject_cast<ModalProyectoNuevo*>(v.dialogo());
        QVERIFY(nuevo);
        QTest::keyClicks(nuevo->campoNombre()->edicion(), QStringLiteral("Salon 4"));
        QTest::keyClick(nuevo->campoNombre()->edicion(), Qt::Key_Return);
        auto* plantillas = qobject_cast<ModalPlantillas*>(v.dialogo());
        QVERIFY(plantillas);

        auto* campo = plantillas->findChild<CampoNumerico*>(QStringLiteral("alto"));
        QVERIFY(campo && campo->isVisible());
        // The classroom template sets 3.20. The refused rows depend on it, since they expect this
        // height to stand.
        QCOMPARE(campo->textoMostrado(), QStringLiteral("3.20"));
        PULSAR(campo->edicion());
        campo->edicion()->selectAll();
        QTest::keyClicks(campo->edicion(), tecleado);
        // Without Return nothing is committed yet; the value enters when the field loses the focus
        // to the button pressed at the end.
        if (conRetorno) {
            QTest::keyClick(campo->edicion(), Qt::Key_Return);
            // Return stays in the field: it does not also create the project.
            QVERIFY(v.dialogo());
            QCOMPARE(nacio.size(), 0);
        }
        if (rehusado) {
            QCOMPARE(campo->mensaje(), QStringLiteral("Tiene que estar entre 2.00 y 20.00 m"));
            // What was typed stays for correction; the field still holds the template's height.
            QCOMPARE(campo->textoMostrado(), tecleado);
            QCOMPARE(campo->valor(), 3.2);
            // The dialog says why where it can be read, not only with a red border.
            auto* pie = plantillas->findChild<QLabel*>(QStringLiteral("pie"));
            QVERIFY(pie && pie->isVisible());
            QCOMPARE(pie->text(), campo->mensaje());
            // Typing again brings the note back.
            QTest::keyClick(campo->edicion(), Qt::Key_Backspace);
            QVERIFY(pie->text() != campo->mensaje());
            QVERIFY(campo->mensaje().isEmpty());
            // Leaves a valid height in the field before moving on. It equals the template's, so
            // the project must come out at 3.2.
            campo->edicion()->setText(QStringLiteral("3.20"));
        }
        if (!despues.isEmpty()) {
            QWidget* celda = nullptr;
            for (QWidget* w : plantillas->findChildren<QWidget*>())
                if (w->accessibleName() == despues && w->isVisible())
                    celda = w;
            pulsar(celda);
            QCOMPARE(inicio.plantilla().nombre, despues);
            // The field shows the typed height and not the one of the template just picked.
            QCOMPARE(campo->valor(), alto);
        }
        pulsar(boton(plantillas, QStringLiteral("Usar esta plantilla")));

        QCOMPARE(nacio.size(), 1);
        const Proyecto p = Archivo::abrir(nacio.at(0).at(0).toString());
        // Looks the template up by name and checks that it was found before using it, so the order
        // of the factory list does not matter here.
        const auto plantilla = std::find_if(Plantilla::deFabrica().begin(), Plantilla::deFabrica().end(),
                                            [&](const Plantilla& x) { return x.nombre == usada; });
        QVERIFY(plantilla != Plantilla::deFabrica().end());
        QCOMPARE(p.recinto().alto, alto);
        // Nothing but the height differs from the template's room.
        Recinto r = p.recinto();
        // Only the copy is changed: with the template's height put back, the two rooms must be
        // equal, which covers the walls and openings in one comparison.
        r.alto = plantilla->alto;
        QCOMPARE(r, plantilla->recinto());
        // The next project starts from the template's height again (once the last dialog
        // has faded away from over the button).
        ESPERAR_Y_PULSAR(boton(&v, QStringLiteral("Proyecto nuevo")));
        // A height typed for one project must not carry over: after 2.85 the new wizard is back at
        // its template's own.
        QCOMPARE(inicio.alto(), inicio.plantilla().alto);
    }
};

// Generates a main() that creates the application object and runs the class. The moc file has to
// be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(PruebaVentanaInicio)
#include "tst_ventana_inicio.moc"
