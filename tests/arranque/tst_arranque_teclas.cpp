// The keys and window controls of the program's windows, as a person uses them: the menu
// keys in the start window and in every floating window, the study window's back and
// forward keys, its frame kept when the program quits by key, the start window's own
// buttons and title bar, Esc in the floating band window and the edges of a floating panel.

#include "Muestras.h"
#include "ProgramaAlArrancar.h"

#include "App/Menus.h"
#include "App/SenalesDeFin.h"
#include "App/Ventanas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Catalogo/ModalCatalogoCompleto.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Flotante.h"
#include "SistemaDeDiseno/Componentes/Semaforos.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "tests/PantallaAmplia.h"
#include "tests/Pulsar.h"
#include "tests/TopeDeEscritura.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QFileDialog>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

void pulsar(QWidget* ventana, int tecla, Qt::KeyboardModifiers modificadores = Qt::ControlModifier)
{
    QApplication::setActiveWindow(ventana);
    QTest::keyClick(ventana, Qt::Key(tecla), modificadores);
}

// Drags `asa` by `cuanto` with the left button, as a person drags a window's edge.
void arrastrar(QWidget* asa, QPoint cuanto)
{
    const QPoint centro = asa->rect().center();
    const QString motivo = Pulsar::porQueNo(asa, centro);
    QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
    // One move: the grip moves with the edge, so a second point mapped through it would
    // no longer be where the pointer is.
    QTest::mousePress(asa, Qt::LeftButton, {}, centro);
    QTest::mouseMove(asa, centro + cuanto);
    QTest::mouseRelease(asa, Qt::LeftButton, {}, centro + cuanto);
}

// A project in a package of its own, as the quit tests open it.
struct PaqueteAbierto {
    QTemporaryDir aqui;
    Proyecto p;
    QString ruta = aqui.filePath(QStringLiteral("Aula.qlv"));

    PaqueteAbierto()
    {
        p = Ejemplos::aulaTlalpan();
        p.id = QUuid::createUuid();
    }
    // Written and opened in the program's windows, its autosave quick.
    bool abrirEn(ProgramaAlArrancar& programa)
    {
        programa.estudio.ponerTiempos({std::chrono::milliseconds(50), std::chrono::milliseconds(8000)});
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        return programa.ventanas.abrirProyecto(ruta);
    }
    // Another program saves the package meanwhile.
    void guardadoPorOtro() const
    {
        Proyecto suyo = p;
        suyo.cliente = QStringLiteral("Cliente de allá");
        Archivo::guardar(suyo, ruta, Archivo::Paquete::existente);
    }
};

// Answers each question as a person does, with the button titled `respuesta` (any button
// when none is expected), and keeps what each asked.
class Contestador : public QObject {
public:
    explicit Contestador(QString respuesta) : respuesta_(std::move(respuesta))
    {
        connect(&vigia_, &QTimer::timeout, this, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible())
                return;
            preguntas << caja->text() + QLatin1Char(' ') + caja->informativeText();
            // Return, as a person answers who takes what is offered.
            // Return, to the widget that has the keyboard, as a person's key goes; the default
            // button is noted.
            if (respuesta_ == QStringLiteral("⏎")) {
                if (const QPushButton* porOmision = caja->defaultButton())
                    preguntas.back() += QStringLiteral(" [") + porOmision->text() + QLatin1Char(']');
                QWidget* foco = caja->focusWidget();
                QTest::keyClick(foco ? foco : caja, Qt::Key_Return);
                return;
            }
            for (QAbstractButton* boton : caja->buttons())
                if (boton->text() == respuesta_ || respuesta_.isEmpty()) {
                    boton->click();
                    return;
                }
        });
        vigia_.start(10);
    }
    void parar() { vigia_.stop(); }

    QStringList preguntas;

private:
    QString respuesta_;
    QTimer vigia_;
};

// Ctrl+Q in the study window, every question answered with Return as a person who takes
// what is offered: the loop's exit status (7 when a question stays unanswered for 20 s),
// and the questions asked.
int salirConCtrlQ(ProgramaAlArrancar& programa, QStringList& preguntas)
{
    QWidget* ventana = programa.ventanas.ventanaEstudio();
    Contestador contestador(QStringLiteral("⏎"));
    QTimer sigue;
    sigue.setSingleShot(true);
    QObject::connect(&sigue, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    sigue.start(20000);
    QTimer::singleShot(0, ventana, [ventana] { pulsar(ventana, Qt::Key_Q); });
    const int salida = QApplication::exec();
    sigue.stop();
    contestador.parar();
    preguntas = contestador.preguntas;
    return salida;
}

// A termination signal, as the session's end or `kill` sends it: the end nobody can be
// asked about. The loop's exit status.
int terminarConSenal(ProgramaAlArrancar& programa)
{
    SenalesDeFin senales([&] {
        programa.ventanas.guardarSinPreguntar();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    return QApplication::exec();
}

// Where the room's listening point is in the package on disk.
std::optional<Punto> escuchaGuardada(const QString& paquete)
{
    return Archivo::abrir(paquete).recinto().escucha;
}

} // namespace

class PruebaTeclas : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void proyectoNuevoDesdeElInicio()
    {
        ProgramaAlArrancar programa;
        programa.ventanas.abrirInicio();
        pulsar(programa.ventanas.ventanaInicio(), Qt::Key_N);
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::trabajo);
    }

    void abrirDesdeElInicioPideElPaquete()
    {
        ProgramaAlArrancar programa;
        programa.ventanas.abrirInicio();
        // The open panel is modal: note it and cancel it as soon as it shows.
        bool pedido = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                pedido = true;
                panel->reject();
            }
        });
        vigia.start(10);
        pulsar(programa.ventanas.ventanaInicio(), Qt::Key_O);
        vigia.stop();
        QVERIFY(pedido);
        QVERIFY(programa.estudio.abiertos().empty());
    }

    void atrasYAdelanteEnElEstudio()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        e.ponerVista(Vista::recinto);
        e.ponerVista(Vista::analisis);
        QTRY_VERIFY(!e.lugaresAtras().empty());
        QWidget* ventana = programa.ventanas.ventanaEstudio();

        pulsar(ventana, Qt::Key_BracketLeft);
        QCOMPARE(e.vista(), Vista(Vista::recinto));
        pulsar(ventana, Qt::Key_BracketRight);
        QCOMPARE(e.vista(), Vista(Vista::analisis));
    }

    void losComandosEnCadaVentanaFlotante_data()
    {
        QTest::addColumn<QString>("flotante");
        QTest::newRow("panel") << QStringLiteral("panel");
        QTest::newRow("tarjeta") << QStringLiteral("tarjeta");
        QTest::newRow("bandas") << QStringLiteral("bandas");
    }

    void losComandosEnCadaVentanaFlotante()
    {
        QFETCH(QString, flotante);
        const QString paquete = carpeta.filePath(flotante + QStringLiteral(".qlv"));
        Archivo::guardar(Ejemplos::casaReforma(), paquete, Archivo::Paquete::nuevo);
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        QVERIFY(programa.ventanas.abrirProyecto(paquete));
        e.ponerVista(Vista::analisis);

        QWidget* ventana = nullptr;
        if (flotante == QLatin1String("panel")) {
            e.soltarPanel(Panel::capas);
            ventana = VentanaDePaneles::compartida().ventana(Panel::capas);
        } else if (flotante == QLatin1String("tarjeta")) {
            VentanaDeTarjeta::sacar(e, QPoint(760, 160));
            ventana = VentanaDeTarjeta::actual();
        } else {
            e.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::suelta);
            ventana = &VentanaDeBandas::compartida();
        }
        QVERIFY(ventana && ventana->isVisible());
        QVERIFY(ventana != programa.ventanas.ventanaEstudio());

        const std::optional<Punto> antes = e.proyecto()->recinto().escucha;
        e.ponerEscucha(Punto{1.25, 1.5});
        const std::optional<Punto> puesta = e.proyecto()->recinto().escucha;
        QVERIFY(puesta && puesta != antes);
        pulsar(ventana, Qt::Key_S);
        // The save is written on its own thread: the key hands it over, the disk follows.
        QTRY_VERIFY_WITH_TIMEOUT(!e.guardadoPendiente(), 10000);
        QCOMPARE(escuchaGuardada(paquete), puesta);
        pulsar(ventana, Qt::Key_Z);
        QCOMPARE(e.proyecto()->recinto().escucha, antes);
        pulsar(ventana, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.proyecto()->recinto().escucha, puesta);
        e.regresarTodoALaVentana();
    }

    // Back and forward answer in the floating windows as every menu command does.
    void atrasYAdelanteDesdeCadaVentanaFlotante_data() { losComandosEnCadaVentanaFlotante_data(); }

    void atrasYAdelanteDesdeCadaVentanaFlotante()
    {
        QFETCH(QString, flotante);
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        e.ponerVista(Vista::recinto);
        e.ponerVista(Vista::analisis);
        QTRY_VERIFY(!e.lugaresAtras().empty());

        QWidget* ventana = nullptr;
        if (flotante == QLatin1String("panel")) {
            e.soltarPanel(Panel::capas);
            ventana = VentanaDePaneles::compartida().ventana(Panel::capas);
        } else if (flotante == QLatin1String("tarjeta")) {
            VentanaDeTarjeta::sacar(e, QPoint(760, 160));
            ventana = VentanaDeTarjeta::actual();
        } else {
            e.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::suelta);
            ventana = &VentanaDeBandas::compartida();
        }
        QVERIFY(ventana && QTest::qWaitForWindowExposed(ventana));
        QVERIFY(ventana != programa.ventanas.ventanaEstudio());

        pulsar(ventana, Qt::Key_BracketLeft);
        QCOMPARE(e.vista(), Vista(Vista::recinto));
        pulsar(ventana, Qt::Key_BracketRight);
        QCOMPARE(e.vista(), Vista(Vista::analisis));
        e.regresarTodoALaVentana();
    }

    // From the keyboard alone: F6 in the study window goes into the floating panel, with
    // the focus on its first control; Esc there closes it, and F6 comes back.
    void f6EntraAlPanelSueltoYEscLoCierra()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        QWidget* estudio = programa.ventanas.ventanaEstudio();
        QVERIFY(QTest::qWaitForWindowActive(estudio));
        e.soltarPanel(Panel::historial);
        e.soltarPanel(Panel::capas);
        QWidget* ventana = VentanaDePaneles::compartida().ventana(Panel::capas);
        QVERIFY(ventana && QTest::qWaitForWindowExposed(ventana));
        // Back in the study window, as after a click on its canvas.
        QApplication::setActiveWindow(estudio);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == estudio);
        // The floating windows come in a fixed order after the study window: Capas first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QTRY_COMPARE(QApplication::activeWindow(), ventana);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == ventana);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!e.panelesSueltos().contains(Panel::capas));
        QVERIFY(!ventana->isVisible());
        e.regresarTodoALaVentana();
    }

    void escCierraUnPanelSuelto()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        e.soltarPanel(Panel::capas);
        QWidget* ventana = VentanaDePaneles::compartida().ventana(Panel::capas);
        QVERIFY(ventana && QTest::qWaitForWindowExposed(ventana));
        pulsar(ventana, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!e.panelesSueltos().contains(Panel::capas));
        QVERIFY(!ventana->isVisible());
    }

    // Torn off while no window of the program is active (another program in front, the
    // tray's popover up), the panel still opens beside the study window.
    void unPanelSueltoSeAbreJuntoAlEstudio()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirInicio();
        programa.ventanas.abrirEstudio();
        QWidget* estudio = programa.ventanas.ventanaEstudio();
        estudio->setGeometry(300, 0, 1040, 640);
        QWidget otra(nullptr, Qt::FramelessWindowHint);
        otra.setGeometry(1500, 0, 300, 300);
        otra.show();
        QApplication::setActiveWindow(nullptr);
        e.soltarPanel(Panel::capas);
        QWidget* ventana = VentanaDePaneles::compartida().ventana(Panel::capas);
        QVERIFY(ventana && ventana->isVisible());
        const QRect marco = estudio->frameGeometry();
        const QRect panel = ventana->frameGeometry();
        QCOMPARE(panel.right() + 1 + 12, marco.left());
        QVERIFY(ventana->screen()->availableGeometry().contains(panel));
        otra.hide();
        e.regresarTodoALaVentana();
    }

    // Beside the study window and never over it: where neither side has room there is no
    // place beside it.
    void unPanelVaALaIzquierdaDelEstudioOALaDerecha_data()
    {
        QTest::addColumn<QRect>("estudio");
        QTest::addColumn<int>("n");
        QTest::addColumn<QRect>("pantalla");
        QTest::addColumn<std::optional<QPoint>>("lugar");
        const QRect grande(0, 0, 1920, 1080);
        QTest::newRow("a la izquierda") << QRect(400, 60, 1180, 760) << 0 << grande << std::optional(QPoint(400 - 12 - 264, 100));
        QTest::newRow("en cascada, sin pisar el estudio")
            << QRect(400, 60, 1180, 760) << 2 << grande << std::optional(QPoint(400 - 264, 148));
        QTest::newRow("justo a la izquierda") << QRect(270, 60, 1180, 760) << 0 << grande << std::optional(QPoint(0, 100));
        QTest::newRow("sin sitio a la izquierda")
            << QRect(100, 60, 1180, 760) << 0 << grande << std::optional(QPoint(100 + 1180 + 12, 100));
        QTest::newRow("a la derecha, contra el borde")
            << QRect(100, 60, 1180, 760) << 0 << QRect(0, 0, 1550, 1080) << std::optional(QPoint(1550 - 264, 100));
        QTest::newRow("sin sitio a ningún lado") << QRect(0, 0, 1920, 1050) << 0 << grande << std::optional<QPoint>();
        QTest::newRow("1600 px, el estudio al centro")
            << QRect(210, 60, 1180, 760) << 0 << QRect(0, 0, 1600, 900) << std::optional<QPoint>();
        QTest::newRow("muy abajo") << QRect(400, 700, 1180, 760) << 0 << grande << std::optional(QPoint(400 - 12 - 264, 1080 - 560));
    }

    void unPanelVaALaIzquierdaDelEstudioOALaDerecha()
    {
        QFETCH(QRect, estudio);
        QFETCH(int, n);
        QFETCH(QRect, pantalla);
        QFETCH(std::optional<QPoint>, lugar);
        const auto dado = lugarDelPanel(estudio, QSize(264, 560), n, pantalla);
        QCOMPARE(dado.has_value(), lugar.has_value());
        if (!lugar)
            return;
        QCOMPARE(*dado, *lugar);
        QVERIFY2(!QRect(*dado, QSize(264, 560)).intersects(estudio), "the panel lies over the study window");
    }

    // Torn off beside a study window that leaves room on the screen, the panel opens beside
    // it, over none of it; where neither side has room it docks again and a notice says so.
    void unPanelSinSitioVuelveALaColumnaYLoDice_data()
    {
        QTest::addColumn<QRect>("marco");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("sitio a la izquierda") << QRect(400, 60, 1180, 760) << true;
        QTest::newRow("sitio a la derecha") << QRect(0, 60, 1180, 760) << true;
        QTest::newRow("justo a la izquierda") << QRect(276, 0, 2284, 1000) << true;
        QTest::newRow("la pantalla entera") << QRect(0, 0, 2560, 1400) << false;
        QTest::newRow("al centro, poco sitio a cada lado") << QRect(200, 60, 2160, 900) << false;
    }

    void unPanelSinSitioVuelveALaColumnaYLoDice()
    {
        QFETCH(QRect, marco);
        QFETCH(bool, cabe);
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        QWidget* estudio = programa.ventanas.ventanaEstudio();
        QVERIFY(QTest::qWaitForWindowExposed(estudio));
        estudio->setGeometry(marco);
        QTRY_COMPARE(estudio->geometry(), marco);
        e.elegirPestana(Panel::capas);
        e.soltarPanel(Panel::capas);
        QWidget* ventana = VentanaDePaneles::compartida().ventana(Panel::capas);
        const QString titulo = QStringLiteral("Capas volvió a la columna");
        const auto avisado = [&] {
            return std::find_if(e.avisos().begin(), e.avisos().end(), [&](const Aviso& a) { return a.titulo == titulo; });
        };
        // Whatever the program does next, once the tear-off has settled.
        QTest::qWait(50);
        const auto aviso = avisado();
        if (cabe) {
            QVERIFY(ventana && ventana->isVisible());
            QVERIFY(e.panelesSueltos().contains(Panel::capas));
            const QRect panel = ventana->frameGeometry();
            QVERIFY2(!panel.intersects(estudio->frameGeometry()), "the panel lies over the study window");
            QVERIFY(ventana->screen()->availableGeometry().contains(panel));
            QVERIFY(aviso == e.avisos().end());
        } else {
            QVERIFY2(!ventana || !ventana->isVisible(), "the panel floats over the study window");
            QVERIFY(!e.panelesSueltos().contains(Panel::capas));
            QCOMPARE(e.donde(Panel::capas), EstudioFacade::DondeEsta::aqui);
            QVERIFY2(aviso != e.avisos().end(), "nothing says why the panel came back");
            QCOMPARE(aviso->tono, Aviso::Tono::cuidado);
            QCOMPARE(aviso->cuerpo, QStringLiteral("No queda sitio en la pantalla junto a la ventana principal."));
        }
        e.regresarTodoALaVentana();
    }

    // The catalogue takes the focus when it opens, and one Esc from there closes it.
    void unEscCierraElCatalogo()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        QWidget* estudio = programa.ventanas.ventanaEstudio();
        QVERIFY(QTest::qWaitForWindowActive(estudio));
        e.ponerMostrandoCatalogo(true);
        ModalCatalogoCompleto* catalogo = nullptr;
        QTRY_VERIFY((catalogo = estudio->findChild<ModalCatalogoCompleto*>()) && catalogo->isVisible());
        QTRY_VERIFY2(catalogo->isAncestorOf(QApplication::focusWidget()), "the focus is not in the catalogue");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY2(!e.mostrandoCatalogo(), "one Esc left the catalogue open");
        QTRY_VERIFY(!estudio->findChild<ModalCatalogoCompleto*>() || !estudio->findChild<ModalCatalogoCompleto*>()->isVisible());
    }

    void escCierraLaVentanaDeBandas()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        e.ponerVista(Vista::analisis);
        e.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::suelta);
        QWidget* ventana = &VentanaDeBandas::compartida();
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        pulsar(ventana, Qt::Key_Escape, Qt::NoModifier);
        QCOMPARE(e.estadoDeMezcladora(), EstudioFacade::EstadoDeMezcladora::tira);
        QVERIFY(!ventana->isVisible());
    }

    // A torn-off panel's window: its edges resize it, down to 240 × 240 and no further,
    // the opposite edge staying put; it hides while another program is in front.
    void unPanelSueltoSeEstiraDesdeSusBordes()
    {
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        Muestras::abrir(e);
        programa.ventanas.abrirEstudio();
        e.soltarPanel(Panel::capas);
        QWidget* v = VentanaDePaneles::compartida().ventana(Panel::capas);
        QVERIFY(v && QTest::qWaitForWindowExposed(v));
        QCOMPARE(v->size(), QSize(264, 560));
        auto* bordes = v->findChild<BordesDeVentana*>();
        QVERIFY(bordes);

        arrastrar(bordes->asa(Qt::RightEdge), QPoint(60, 0));
        QCOMPARE(v->size(), QSize(324, 560));
        arrastrar(bordes->asa(Qt::RightEdge | Qt::BottomEdge), QPoint(-500, -500));
        QCOMPARE(v->size(), QSize(240, 240));
        const QRect antes = v->geometry();
        arrastrar(bordes->asa(Qt::LeftEdge), QPoint(-40, 0));
        QCOMPARE(v->width(), 280);
        QCOMPARE(v->geometry().right(), antes.right());
        arrastrar(bordes->asa(Qt::TopEdge), QPoint(0, 30));
        QCOMPARE(v->height(), 240);
        QCOMPARE(v->geometry().bottom(), antes.bottom());
        // The corners are cut round.
        QVERIFY(!v->mask().isEmpty());
        QVERIFY(!v->mask().contains(QPoint(0, 0)));
        QVERIFY(v->mask().contains(QPoint(v->width() / 2, v->height() / 2)));

        VentanaDePaneles::compartida().seguirALaAplicacion(Qt::ApplicationInactive);
        QVERIFY(!v->isVisible());
        VentanaDePaneles::compartida().seguirALaAplicacion(Qt::ApplicationActive);
        QVERIFY(v->isVisible());
        QCOMPARE(v->size(), QSize(280, 240));
        // Docked meanwhile: it stays away.
        VentanaDePaneles::compartida().seguirALaAplicacion(Qt::ApplicationInactive);
        e.regresarPanel(Panel::capas);
        VentanaDePaneles::compartida().seguirALaAplicacion(Qt::ApplicationActive);
        QVERIFY(!v->isVisible());
    }

    void salirPorTeclaGuardaElMarcoDelEstudio()
    {
        const QString clave = QStringLiteral("ventanas/") + Ventanas::marcoDelEstudio;
        QSettings().remove(clave);
        QRect marco;
        {
            ProgramaAlArrancar programa;
            Muestras::abrir(programa.estudio);
            programa.ventanas.abrirEstudio();
            QWidget* ventana = programa.ventanas.ventanaEstudio();
            ventana->setGeometry(ventana->geometry().translated(37, 21).adjusted(0, 0, 60, 40));
            marco = ventana->geometry();
            // Ctrl+Q ends the event loop; the program then winds down.
            QTimer::singleShot(0, ventana, [ventana] { pulsar(ventana, Qt::Key_Q); });
            QCOMPARE(QApplication::exec(), 0);
        }
        QVERIFY(QSettings().contains(clave));
        ProgramaAlArrancar otra;
        otra.ventanas.abrirEstudio();
        QCOMPARE(otra.ventanas.ventanaEstudio()->geometry(), marco);
    }

    // Ctrl+Q with a project whose last changes are not on disk (another program saved its
    // package, or the disk is full) asks first: "Cancelar" keeps the program and the change,
    // "Salir sin guardar" ends it. Its tab says it is unsaved for as long as it is. A project
    // that saves ends the program without a question, its change on disk.
    void salirConCambiosQueNoEstanEnElDiscoPregunta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("respuesta"); // empty: no question expected
        QTest::addColumn<int>("salida");        // 0: the program ended
        QTest::newRow("otro programa guardó · cancelar") << "conflicto" << "Cancelar" << 7;
        QTest::newRow("otro programa guardó · salir") << "conflicto" << "Salir sin guardar" << 0;
        QTest::newRow("disco lleno · cancelar") << "lleno" << "Cancelar" << 7;
        QTest::newRow("disco lleno · salir") << "lleno" << "Salir sin guardar" << 0;
        QTest::newRow("se guarda") << "guardado" << QString() << 0;
    }

    void salirConCambiosQueNoEstanEnElDiscoPregunta()
    {
        QFETCH(QString, caso);
        QFETCH(QString, respuesta);
        QFETCH(int, salida);
        ProgramaAlArrancar programa;
        EstudioFacade& e = programa.estudio;
        PaqueteAbierto paquete;
        QVERIFY(paquete.abrirEn(programa));
        const Proyecto& p = paquete.p;
        const QString& ruta = paquete.ruta;
        QWidget* ventana = programa.ventanas.ventanaEstudio();
        auto* tiras = ventana->findChild<PestanasDeProyecto*>();
        QVERIFY(tiras);

        std::optional<TopeDeEscritura> tope;
        if (caso == QLatin1String("conflicto")) {
            paquete.guardadoPorOtro();
        } else if (caso == QLatin1String("lleno")) {
            tope.emplace(512);
            QVERIFY(tope->puesto());
        }
        e.renombrar(p.id, QStringLiteral("Editado"));
        QTRY_VERIFY(!e.guardadoPendiente());
        const bool sinGuardar = caso != QLatin1String("guardado");
        QCOMPARE(e.activo()->sucio, sinGuardar);
        TeclaDeZona* tecla = tiras->teclaDe(PestanasDeProyecto::pestana(0));
        QVERIFY(tecla);
        QTRY_COMPARE(tecla->accessibleName().contains(QStringLiteral("no están guardados")), sinGuardar);

        // The question is answered as a person answers it.
        Contestador contestador(respuesta);
        // Ctrl+Q ends the event loop when the program quits; otherwise the loop ends a moment
        // later with 7.
        QTimer sigue;
        sigue.setSingleShot(true);
        connect(&sigue, &QTimer::timeout, this, [] { QCoreApplication::exit(7); });
        QTimer::singleShot(0, ventana, [ventana, &sigue] {
            pulsar(ventana, Qt::Key_Q);
            sigue.start(500);
        });
        QCOMPARE(QApplication::exec(), salida);
        sigue.stop();
        contestador.parar();
        tope.reset();

        const QStringList& preguntas = contestador.preguntas;
        QCOMPARE(preguntas.size(), respuesta.isEmpty() ? 0 : 1);
        if (!respuesta.isEmpty())
            QVERIFY2(preguntas.front().contains(QStringLiteral("«Editado»")), qPrintable(preguntas.front()));
        if (caso == QLatin1String("guardado"))
            QCOMPARE(Archivo::abrir(ruta).nombre, QStringLiteral("Editado"));
        if (salida != 0) {
            // Still open, with the change, and still marked unsaved.
            QCOMPARE(e.abiertos().size(), size_t(1));
            QCOMPARE(e.proyecto()->nombre, QStringLiteral("Editado"));
            QVERIFY(e.activo()->sucio);
            QVERIFY(tecla->accessibleName().contains(QStringLiteral("no están guardados")));
        }
    }

    // However the program ends, a change that its own package cannot take reaches a disk
    // in a new package: Ctrl+Q then Return, a termination (the session ends, `kill`), the
    // display going away (Qt's X11 support then calls exit()). Beside its package first,
    // else in the projects folder, the backup folder, then the settings folder; under a
    // name cut short where the project's is too long for a folder. The next start names it.
    void cadaFinDejaLosCambiosEnUnDisco_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("nombre"); // the edit: the project renamed so
        QTest::addColumn<QString>("donde");  // where the change lands
        const QString japones = QString(78, QChar(0x97F3));
        QTest::newRow("Ctrl+Q y Return · otro programa guardó") << "teclas" << "conflicto" << "Editado" << "junto";
        QTest::newRow("Ctrl+Q y Return · 78 caracteres japoneses") << "teclas" << "conflicto" << japones << "junto";
        QTest::newRow("terminación · sin lugar, respaldo libre") << "senal" << "sinLugar" << "Editado" << "respaldo";
        QTest::newRow("terminación · sin lugar ni respaldo") << "senal" << "sinLugarNiRespaldo" << "Editado" << "ajustes";
        QTest::newRow("terminación · 80 caracteres japoneses, otro programa guardó")
            << "senal" << "conflicto" << QString(80, QChar(0x97F3)) << "junto";
        QTest::newRow("la pantalla se va · otro programa guardó") << "pantalla" << "conflicto" << "Editado" << "junto";
        QTest::newRow("la pantalla se va · sin lugar, respaldo libre") << "pantalla" << "sinLugar" << "Editado" << "respaldo";
    }
    void cadaFinDejaLosCambiosEnUnDisco()
    {
        QFETCH(QString, fin);
        QFETCH(QString, estado);
        QFETCH(QString, nombre);
        QFETCH(QString, donde);
        // The display's end leaves the process: that row runs again in a program of its own,
        // which keeps this one's preferences, and this one looks at what it left.
        const QString enOtroPrograma = qEnvironmentVariable("QUILVANO_FIN_POR_PANTALLA");
        if (!enOtroPrograma.isEmpty()) {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, enOtroPrograma);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, enOtroPrograma);
        }
        if (fin == QLatin1String("pantalla") && enOtroPrograma.isEmpty()) {
            QProcess hijo;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("QUILVANO_FIN_POR_PANTALLA"), carpeta.filePath(QStringLiteral("preferencias")));
            hijo.setProcessEnvironment(entorno);
            hijo.setProcessChannelMode(QProcess::MergedChannels);
            hijo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("cadaFinDejaLosCambiosEnUnDisco:") + QString::fromUtf8(QTest::currentDataTag())});
            QVERIFY(hijo.waitForFinished(50000));
            const QString salida = QString::fromUtf8(hijo.readAll());
            // exit(1), as the display's end makes it.
            QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 1, qPrintable(salida));
        }
        const QByteArray carpetaAntes = qgetenv("QUILVANO_CARPETA");
        const std::shared_ptr<void> restaurar(nullptr, [&](void*) {
            qputenv("QUILVANO_CARPETA", carpetaAntes);
            Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>());
        });
        QTemporaryDir otra;
        const QString respaldo = otra.filePath(QStringLiteral("respaldo"));
        QVERIFY(QDir().mkpath(respaldo));
        QString esperado;
        // Kept to the end: what is written beside the package is in its folder.
        PaqueteAbierto paquete;
        if (fin != QLatin1String("pantalla") || !enOtroPrograma.isEmpty()) {
            ProgramaAlArrancar programa;
            QVERIFY(paquete.abrirEn(programa));
            // Its temporary folder is given back as a folder.
            const std::shared_ptr<void> devolver(nullptr, [&](void*) {
                if (QFileInfo(paquete.aqui.path()).isFile()) {
                    QFile::remove(paquete.aqui.path());
                    QDir().mkpath(paquete.aqui.path());
                }
            });
            if (estado == QLatin1String("conflicto")) {
                paquete.guardadoPorOtro();
                esperado = paquete.aqui.path();
            } else {
                // The package's disk went away, and nothing stands where the projects folder
                // (and, in the last case, the backup folder) should be.
                QVERIFY(QDir(paquete.aqui.path()).removeRecursively());
                QFile estorbo(paquete.aqui.path());
                QVERIFY(estorbo.open(QIODevice::WriteOnly));
                estorbo.close();
                qputenv("QUILVANO_CARPETA", QFile::encodeName(paquete.aqui.filePath(QStringLiteral("proyectos"))));
                const bool sinRespaldo = estado == QLatin1String("sinLugarNiRespaldo");
                QVERIFY(Ajustes::compartidos().asignar(
                    &Ajustes::Datos::carpetaDeCopia,
                    std::optional<QString>(sinRespaldo ? paquete.aqui.filePath(QStringLiteral("respaldo")) : respaldo)));
                esperado = sinRespaldo ? QFileInfo(QSettings().fileName()).absolutePath() : respaldo;
            }
            programa.estudio.renombrar(paquete.p.id, nombre);
            QTRY_VERIFY(!programa.estudio.guardadoPendiente());
            QVERIFY(programa.estudio.activo()->sucio);

            if (fin == QLatin1String("teclas")) {
                QStringList preguntas;
                const int salida = salirConCtrlQ(programa, preguntas);
                QVERIFY2(salida == 0, qPrintable(preguntas.join(QStringLiteral(" | "))));
                QCOMPARE(preguntas.size(), 1);
                QVERIFY2(preguntas.front().endsWith(QStringLiteral("[Guardar aparte y salir]")), qPrintable(preguntas.front()));
            } else if (fin == QLatin1String("senal")) {
                QCOMPARE(terminarConSenal(programa), 0);
            } else {
                // What Qt's X11 support does when the display's connection breaks: a warning,
                // then exit(), from the window's thread in the loop. Then the program leaves as it always
                // does, without the libraries' teardown.
                SenalesDeFin senales([] {}, [&] {
                    programa.ventanas.guardarSinPreguntar();
                    std::fflush(nullptr);
                    std::_Exit(1);
                });
                QTimer::singleShot(0, [] {
                    qWarning("The X11 connection broke (error %d). Did the X11 server die?", 1);
                    std::exit(1);
                });
                QApplication::exec();
                QFAIL("exit() came back");
            }
        }
        if (fin == QLatin1String("pantalla"))
            esperado.clear(); // the other program's folders: not known here

        // The change is in a new package, first in the recent list, where it was expected.
        const QString aparte = Recientes::guardadas().value(0);
        QVERIFY2(QFileInfo(aparte).isDir(), qPrintable(aparte));
        if (!esperado.isEmpty())
            QCOMPARE(QFileInfo(aparte).absolutePath(), QFileInfo(esperado).absoluteFilePath());
        QVERIFY(QFile::encodeName(QFileInfo(aparte).fileName()).size() <= 255);
        const Proyecto apartado = Archivo::abrir(aparte);
        QCOMPARE(apartado.nombre, nombre + QStringLiteral(" (cambios sin guardar)"));

        // The next start names it, once.
        ProgramaAlArrancar siguiente;
        QStringList alertas;
        siguiente.ventanas.ponerAlerta([&](const QString& titulo, const QString& texto) { alertas << titulo + QLatin1Char('\n') + texto; });
        siguiente.ventanas.avisarApartados();
        QCOMPARE(alertas.size(), 1);
        QVERIFY2(alertas.front().contains(QDir::toNativeSeparators(aparte)), qPrintable(alertas.front()));
        siguiente.ventanas.avisarApartados();
        QCOMPARE(alertas.size(), 1);
    }

    // Every folder of the program takes nothing: the package's disk went away, and files
    // stand where the projects, backup and settings folders go, so that the note for the
    // next start cannot be written either. The change goes into the temporary folder, and
    // the person is told at once where it is: in a desktop notification when the session
    // ends the program, in an alert before it quits by Ctrl+Q.
    void conTodoLlenoQuedaEnLaTemporalYSeDice_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("terminación") << "senal";
        QTest::newRow("Ctrl+Q y Return") << "teclas";
    }
    void conTodoLlenoQuedaEnLaTemporalYSeDice()
    {
        QFETCH(QString, fin);
        QTemporaryDir temporal;
        const QByteArray carpetaAntes = qgetenv("QUILVANO_CARPETA"), tmpAntes = qgetenv("TMPDIR");
        const bool habiaTmp = qEnvironmentVariableIsSet("TMPDIR");
        const QString ajustes = EnDisco::carpetaDeLosAjustes();
        const QString ajustesApartados = ajustes + QStringLiteral(".apartados");
        std::shared_ptr<void> restaurar(nullptr, [&](void*) {
            qputenv("QUILVANO_CARPETA", carpetaAntes);
            if (habiaTmp)
                qputenv("TMPDIR", tmpAntes);
            else
                qunsetenv("TMPDIR");
            if (QFileInfo(ajustes).isFile()) {
                QFile::remove(ajustes);
                QDir().rename(ajustesApartados, ajustes);
            }
            Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia, std::optional<QString>());
        });
        QStringList notificado, alertado;
        {
            ProgramaAlArrancar programa;
            programa.estudio.ponerEscritorio({[] {}, [&](const QString& titulo, const QString& cuerpo) {
                                                  notificado << titulo + QLatin1Char('\n') + cuerpo;
                                              }});
            programa.ventanas.ponerAlerta([&](const QString& titulo, const QString& texto) {
                alertado << titulo + QLatin1Char('\n') + texto;
            });
            PaqueteAbierto paquete;
            QVERIFY(paquete.abrirEn(programa));
            const std::shared_ptr<void> devolver(nullptr, [&](void*) {
                if (QFileInfo(paquete.aqui.path()).isFile()) {
                    QFile::remove(paquete.aqui.path());
                    QDir().mkpath(paquete.aqui.path());
                }
            });
            QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::carpetaDeCopia,
                                                   std::optional<QString>(paquete.aqui.filePath(QStringLiteral("respaldo")))));
            QVERIFY(QDir(paquete.aqui.path()).removeRecursively());
            QFile estorbo(paquete.aqui.path());
            QVERIFY(estorbo.open(QIODevice::WriteOnly));
            estorbo.close();
            qputenv("QUILVANO_CARPETA", QFile::encodeName(paquete.aqui.filePath(QStringLiteral("proyectos"))));
            QVERIFY(QDir().mkpath(ajustes));
            QVERIFY(QDir().rename(ajustes, ajustesApartados));
            QFile sinAjustes(ajustes);
            QVERIFY(sinAjustes.open(QIODevice::WriteOnly));
            sinAjustes.close();
            qputenv("TMPDIR", QFile::encodeName(temporal.path()));

            programa.estudio.renombrar(paquete.p.id, QStringLiteral("Editado"));
            QTRY_VERIFY(!programa.estudio.guardadoPendiente());
            QVERIFY(programa.estudio.activo()->sucio);
            if (fin == QLatin1String("senal")) {
                QCOMPARE(terminarConSenal(programa), 0);
            } else {
                QStringList preguntas;
                QCOMPARE(salirConCtrlQ(programa, preguntas), 0);
                QCOMPARE(preguntas.size(), 1);
            }
        }

        // The change is a new package in the temporary folder.
        const QStringList apartes = QDir(temporal.path()).entryList({QStringLiteral("*.qlv")}, QDir::Dirs);
        QCOMPARE(apartes.size(), 1);
        const QString aparte = temporal.filePath(apartes.front());
        QCOMPARE(Archivo::abrir(aparte).nombre, QStringLiteral("Editado (cambios sin guardar)"));
        // Said at once, naming where it is.
        const QStringList& dicho = fin == QLatin1String("senal") ? notificado : alertado;
        QCOMPARE(dicho.size(), 1);
        QVERIFY2(dicho.front().contains(QDir::toNativeSeparators(aparte)) && dicho.front().contains(QStringLiteral("temporal")),
                 qPrintable(dicho.front()));
        if (fin == QLatin1String("senal"))
            QVERIFY(alertado.isEmpty());
        // Nothing of this end is left for the next test's start to name.
        restaurar.reset();
        EnDisco::apartadosDeLaVezAnterior();
    }

    // The desktop's session ends (a logout). Allowed to ask, the program asks as Ctrl+Q
    // does; forbidden to, nothing waits for an answer: changes the package cannot take
    // (another program saved it, or a file stands where its outputs folder goes) go into a
    // new package beside it, and the package keeps what it held.
    void alTerminarLaSesionNadaSePierde_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("preguntar");
        QTest::addColumn<QString>("respuesta"); // empty: no question expected
        QTest::addColumn<bool>("termina");
        QTest::addColumn<bool>("aparte");
        QTest::newRow("otro programa guardó · sin preguntas") << "conflicto" << false << QString() << true << true;
        QTest::newRow("no se puede escribir · sin preguntas") << "estorbo" << false << QString() << true << true;
        QTest::newRow("se guarda · sin preguntas") << "guardado" << false << QString() << true << false;
        QTest::newRow("otro programa guardó · cancelar") << "conflicto" << true << "Cancelar" << false << false;
        QTest::newRow("no se puede escribir · salir") << "estorbo" << true << "Salir sin guardar" << true << false;
        QTest::newRow("se guarda · se puede preguntar") << "guardado" << true << QString() << true << false;
    }

    void alTerminarLaSesionNadaSePierde()
    {
        QFETCH(QString, caso);
        QFETCH(bool, preguntar);
        QFETCH(QString, respuesta);
        QFETCH(bool, termina);
        QFETCH(bool, aparte);
        ProgramaAlArrancar programa;
        PaqueteAbierto paquete;
        QVERIFY(paquete.abrirEn(programa));
        const QString salidas = paquete.ruta + QStringLiteral("/salidas");
        if (caso == QLatin1String("conflicto")) {
            paquete.guardadoPorOtro();
        } else if (caso == QLatin1String("estorbo")) {
            QVERIFY(QDir(salidas).removeRecursively());
            QFile archivo(salidas);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
        }
        programa.estudio.renombrar(paquete.p.id, QStringLiteral("Editado"));
        QTRY_VERIFY(!programa.estudio.guardadoPendiente());
        QCOMPARE(programa.estudio.activo()->sucio, caso != QLatin1String("guardado"));

        Contestador contestador(respuesta);
        QCOMPARE(programa.ventanas.alTerminarLaSesion(preguntar), termina);
        contestador.parar();
        QCOMPARE(contestador.preguntas.size(), respuesta.isEmpty() ? 0 : 1);

        // A package written aside comes first in the recent list.
        const QString primero = Recientes::guardadas().value(0);
        QCOMPARE(primero != paquete.ruta, aparte);
        const Proyecto enElPaquete = Archivo::abrir(paquete.ruta);
        QCOMPARE(enElPaquete.nombre == QStringLiteral("Editado"), caso == QLatin1String("guardado"));
        if (aparte) {
            const Proyecto apartado = Archivo::abrir(primero);
            QCOMPARE(apartado.nombre, QStringLiteral("Editado (cambios sin guardar)"));
            QVERIFY(apartado.id != paquete.p.id);
        }
        if (!termina) {
            QCOMPARE(programa.estudio.proyecto()->nombre, QStringLiteral("Editado"));
            QVERIFY(programa.estudio.activo()->sucio);
        }
    }

    // The start window's circles, and the study window's: the same shared ones.
    void losBotonesDelInicio_data()
    {
        QTest::addColumn<bool>("estudio");
        QTest::addColumn<int>("circulo");
        QTest::newRow("cerrar") << false << 0;
        QTest::newRow("minimizar") << false << 1;
        QTest::newRow("estudio · minimizar") << true << 1;
        QTest::newRow("estudio · zoom") << true << 2;
    }

    void losBotonesDelInicio()
    {
        QFETCH(bool, estudio);
        QFETCH(int, circulo);
        ProgramaAlArrancar programa;
        QWidget* ventana = nullptr;
        if (estudio) {
            Muestras::abrir(programa.estudio);
            programa.ventanas.abrirEstudio();
            ventana = programa.ventanas.ventanaEstudio();
        } else {
            programa.ventanas.abrirInicio();
            ventana = programa.ventanas.ventanaInicio();
        }
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        auto* semaforos = ventana->findChild<Semaforos*>();
        QVERIFY(semaforos && semaforos->isVisible());
        // Drawn inside the window, at its top left.
        const QRect donde(semaforos->mapTo(ventana, QPoint()), semaforos->size());
        QVERIFY(ventana->rect().contains(donde));
        QVERIFY(donde.top() < 40 && donde.left() < 40);

        // The middle of that circle along the row.
        int desde = -1, hasta = -1;
        for (int x = 0; x < semaforos->width(); ++x)
            if (semaforos->circuloEn(QPointF(x, semaforos->height() / 2.0)) == circulo) {
                desde = desde < 0 ? x : desde;
                hasta = x;
            }
        QVERIFY(desde >= 0);
        PULSAR_EN(semaforos, QPoint((desde + hasta) / 2, semaforos->height() / 2));
        if (circulo == 0)
            QVERIFY(!ventana->isVisible());
        else if (circulo == 1)
            QVERIFY(ventana->isMinimized());
        else
            QVERIFY(ventana->isMaximized());
    }

    void laBarraDeRecientesMueveElInicio()
    {
        ProgramaAlArrancar programa;
        programa.ventanas.abrirInicio();
        QWidget* ventana = programa.ventanas.ventanaInicio();
        QApplication::setActiveWindow(ventana);
        // An empty part of the right column's header bar, between its caption and the search.
        const QPoint enLaVentana(240 + 150, 20);
        QWidget* barra = ventana->childAt(enLaVentana);
        QVERIFY(barra);
        const QPoint donde = barra->mapFrom(ventana, enLaVentana);
        const QPoint antes = ventana->pos();
        QTest::mousePress(barra, Qt::LeftButton, {}, donde);
        QTest::mouseMove(barra, donde + QPoint(40, 25));
        QTest::mouseRelease(barra, Qt::LeftButton, {}, donde + QPoint(40, 25));
        QCOMPARE(ventana->pos(), antes + QPoint(40, 25));
    }
};

QTEST_MAIN(PruebaTeclas)
#include "tst_arranque_teclas.moc"
