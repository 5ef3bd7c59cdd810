// Each window and dialog of the program as it opens to a person who works with the
// keyboard: the focus starts where a person begins to work (the canvas, the card's first
// field, the main action), never on a window button or an unnamed card; a screen reader
// reads it by a name and a role of its own, its ring is drawn, and a Space pressed right
// away leaves every window on screen. The take window keeps a control with the focus as
// its screens follow one another.

#include "Anillo.h"
#include "Muestras.h"

#include "../estudio/TomaDePrueba.h"

#include "App/Teclado.h"
#include "App/Ventanas.h"
#include "Herramientas/FotoDeVentana.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Inicio/Piezas.h"
#include "Pantallas/Inicio/PrimeraVez.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Semaforos.h"
#include "tests/Pulsar.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

struct Apertura {
    // Opens the window; answers it.
    std::function<QWidget*(Ventanas&, EstudioFacade&, InicioFacade&, const QString& carpeta)> abrir;
    // The part of the window that must hold the focus (null: anywhere but a window button).
    std::function<QWidget*(QWidget* ventana)> dondeEmpieza;
};

QWidget* elLienzo(QWidget* ventana)
{
    auto* v = ventana->findChild<VentanaEstudio*>();
    return v ? v->lienzo() : nullptr;
}

QWidget* elDialogoDelInicio(QWidget* ventana)
{
    auto* v = ventana->findChild<VentanaInicio*>();
    return v ? v->dialogo() : nullptr;
}

bool esBotonDeVentana(QWidget* w)
{
    if (!w)
        return false;
    return qobject_cast<Semaforos*>(w) != nullptr;
}

QString paquete(const QString& carpeta, const QString& nombre, const Proyecto& p)
{
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
    return ruta;
}

// The sample project open in the study window, with the take window on `pantalla`; its
// takes are played by a scripted engine.
QWidget* enLaToma(Ventanas& v, EstudioFacade& e, const PantallaDeToma& pantalla)
{
    e.ponerTurnos(std::make_unique<TurnosDePrueba>());
    Muestras::abrir(e);
    v.abrirEstudio();
    if (!QTest::qWaitForWindowActive(v.ventanaEstudio()))
        return nullptr;
    e.ponerVista(Vista::medicion);
    e.ponerPantallaDeToma(pantalla);
    return v.ventanaDeToma();
}

// The window of the study window's dialog on show.
QWidget* conDialogo(Ventanas& v, EstudioFacade& e, const std::function<void()>& abrir)
{
    Muestras::abrir(e);
    v.abrirEstudio();
    if (!QTest::qWaitForWindowActive(v.ventanaEstudio()))
        return nullptr;
    abrir();
    return v.ventanaEstudio();
}

QWidget* elDialogoDelEstudio(QWidget* ventana)
{
    auto* v = ventana->findChild<VentanaEstudio*>();
    return v ? v->dialogo() : nullptr;
}

// Roles that say nothing of what a control is.
bool rolGenerico(QAccessible::Role rol)
{
    switch (rol) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Border:
    case QAccessible::Whitespace:
        return true;
    default:
        return false;
    }
}

QWidgetList ventanasVisibles()
{
    QWidgetList visibles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !FotoDeVentana::tipo(*w).isEmpty())
            visibles << w;
    return visibles;
}

} // namespace

Q_DECLARE_METATYPE(Apertura)

class PrimerFoco : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void initTestCase()
    {
        // No sound server: the checks before measuring stop the start, whatever the
        // machine has.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void cadaVentanaEmpiezaDondeSeTrabaja_data()
    {
        QTest::addColumn<Apertura>("apertura");
        QTest::newRow("estudio con las muestras") << Apertura{
            [](Ventanas& v, EstudioFacade& e, InicioFacade&, const QString&) {
                Muestras::abrir(e);
                v.abrirEstudio();
                return v.ventanaEstudio();
            },
            elLienzo};
        QTest::newRow("estudio tras crear un proyecto") << Apertura{
            [](Ventanas& v, EstudioFacade&, InicioFacade& i, const QString& carpeta) {
                v.abrirInicio();
                Q_EMIT i.alNacer(paquete(carpeta, QStringLiteral("Nuevo.qlv"), Ejemplos::casaReforma()));
                return v.ventanaEstudio();
            },
            elLienzo};
        QTest::newRow("estudio al abrir un paquete") << Apertura{
            [](Ventanas& v, EstudioFacade&, InicioFacade&, const QString& carpeta) {
                v.abrirPaquetes({paquete(carpeta, QStringLiteral("Abierto.qlv"), Ejemplos::aulaTlalpan())});
                return v.ventanaEstudio();
            },
            elLienzo};
        QTest::newRow("estudio cerrado y vuelto a abrir") << Apertura{
            [](Ventanas& v, EstudioFacade& e, InicioFacade&, const QString&) {
                Muestras::abrir(e);
                v.abrirEstudio();
                QWidget* ventana = v.ventanaEstudio();
                if (!QTest::qWaitForWindowActive(ventana))
                    return static_cast<QWidget*>(nullptr);
                // Closed from its own close circle.
                auto* semaforos = ventana->findChild<BarraSuperior*>()->findChild<Semaforos*>();
                const QRect circulo = semaforos->rect();
                QPoint cerrar;
                for (int x = 0; x < circulo.width() && cerrar.isNull(); ++x)
                    if (semaforos->circuloEn(QPointF(x, circulo.height() / 2.0)) == 0)
                        cerrar = QPoint(x + 3, circulo.height() / 2);
                QTest::mouseClick(semaforos, Qt::LeftButton, {}, cerrar);
                if (ventana->isVisible())
                    return static_cast<QWidget*>(nullptr);
                // Opened again from the keyboard.
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
                QCoreApplication::sendEvent(qApp, &tecla);
                v.alFrente();
                // The offscreen platform leaves a window shown again inactive.
                QApplication::setActiveWindow(ventana);
                return ventana;
            },
            elLienzo};
        QTest::newRow("inicio") << Apertura{[](Ventanas& v, EstudioFacade&, InicioFacade&, const QString&) {
                                                v.abrirInicio();
                                                return v.ventanaInicio();
                                            },
                                            nullptr};
        QTest::newRow("inicio en el proyecto nuevo") << Apertura{
            [](Ventanas& v, EstudioFacade&, InicioFacade& i, const QString&) {
                v.abrirInicio();
                i.empezarNuevo();
                return v.ventanaInicio();
            },
            elDialogoDelInicio};
        const auto pasoDelInicio = [](const QString& paso) {
            return Apertura{[paso](Ventanas& v, EstudioFacade&, InicioFacade& i, const QString&) {
                                v.abrirInicio();
                                i.empezarNuevo();
                                i.irAlPaso(paso);
                                return v.ventanaInicio();
                            },
                            elDialogoDelInicio};
        };
        QTest::newRow("inicio, quién y dónde") << pasoDelInicio(QStringLiteral("nuevo"));
        QTest::newRow("inicio, la forma") << pasoDelInicio(QStringLiteral("plantilla"));
        QTest::newRow("guía de la medición") << Apertura{
            [](Ventanas& v, EstudioFacade& e, InicioFacade&, const QString&) {
                return conDialogo(v, e, [&e] { e.ponerMostrandoGuia(true); });
            },
            elDialogoDelEstudio};
        const auto toma = [](PantallaDeToma pantalla) {
            return Apertura{[pantalla](Ventanas& v, EstudioFacade& e, InicioFacade&, const QString&) {
                                return enLaToma(v, e, pantalla);
                            },
                            nullptr};
        };
        QTest::newRow("antes de medir") << toma(PantallaDeToma::antesDeMedir());
        QTest::newRow("modo campo") << toma(PantallaDeToma::campo(1));
        QTest::newRow("toma sonando") << toma(PantallaDeToma::sonando(1, Bocina::Letra::a, 0.2, 1));
        QTest::newRow("toma terminada") << toma(PantallaDeToma::terminada(1));
        QTest::newRow("toma fallida") << toma(PantallaDeToma::falla(QStringLiteral("La salida no arrancó.")));
        QTest::newRow("primera vez") << Apertura{[](Ventanas& v, EstudioFacade&, InicioFacade&, const QString&) {
                                                     v.abrirPrimeraVez();
                                                     return v.ventanaPrimeraVez();
                                                 },
                                                 nullptr};
        QTest::newRow("ajustes") << Apertura{[](Ventanas& v, EstudioFacade& e, InicioFacade&, const QString&) {
                                                 Muestras::abrir(e);
                                                 v.abrirEstudio();
                                                 v.abrirAjustes();
                                                 return v.ventanaAjustes();
                                             },
                                             nullptr};
    }

    void cadaVentanaEmpiezaDondeSeTrabaja()
    {
        QFETCH(Apertura, apertura);
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        TecladoDelEstudio teclado([&] { return &v; });
        qApp->installEventFilter(&teclado);
        const auto quitar = qScopeGuard([&] { qApp->removeEventFilter(&teclado); });
        QTemporaryDir paquetes;
        // A person who works with the keyboard: a key was the last thing pressed.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(qApp, &tecla);
        QWidget* ventana = apertura.abrir(v, e, i, paquetes.path());
        QVERIFY2(ventana, "the window did not open");
        QVERIFY(QTest::qWaitForWindowActive(ventana));
        // The focus the window holds, which keys reach while it is active.
        QTRY_VERIFY(ventana->focusWidget());
        QWidget* foco = ventana->focusWidget();
        const QString cual = Pulsar::nombreDe(foco) + QLatin1Char(' ') + foco->accessibleName();
        QCOMPARE(foco->window(), ventana);
        QVERIFY2(!esBotonDeVentana(foco), qPrintable(QStringLiteral("the focus starts on a window button: ") + cual));
        if (apertura.dondeEmpieza) {
            QWidget* donde = apertura.dondeEmpieza(ventana);
            QVERIFY(donde);
            QVERIFY2(donde == foco || donde->isAncestorOf(foco), qPrintable(QStringLiteral("the focus starts on ") + cual));
        }

        // What a screen reader hears of it: a name, and what kind of control it is.
        QAccessibleInterface* acceso = QAccessible::queryAccessibleInterface(foco);
        QVERIFY(acceso);
        QVERIFY2(!acceso->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(QStringLiteral("unnamed first focus: ") + cual));
        QVERIFY2(!rolGenerico(acceso->role()),
                 qPrintable(QStringLiteral("first focus of a generic role %1: ").arg(int(acceso->role())) + cual));
        // Its ring is drawn.
        const std::optional<bool> anillo = Anillo::de(foco);
        QVERIFY2(anillo, qPrintable(QStringLiteral("no ring known for ") + cual));
        QVERIFY2(*anillo, qPrintable(QStringLiteral("no ring on ") + cual));

        // A take window is named by what it is for, as a screen reader lists the windows.
        if (ventana == v.ventanaDeToma())
            QVERIFY2(!ventana->windowTitle().isEmpty() && ventana->windowTitle() != QCoreApplication::applicationName(),
                     qPrintable(ventana->windowTitle()));

        const QWidgetList antes = ventanasVisibles();
        QTest::keyClick(foco, Qt::Key_Space);
        QTest::qWait(50);
        for (QWidget* w : antes)
            QVERIFY2(w->isVisible(), qPrintable(QStringLiteral("Space on %1 closed the window %2")
                                                    .arg(cual, FotoDeVentana::tipo(*w))));
    }
};

QTEST_MAIN(PrimerFoco)
#include "tst_arranque_primer_foco.moc"
