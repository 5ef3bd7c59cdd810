// Each window of the program as it opens: the focus starts where a person begins to work
// (the canvas, the card's first field, the main action), never on a window button, and a
// Space pressed right away leaves every window on screen.

#include "Muestras.h"

#include "App/Teclado.h"
#include "App/Ventanas.h"
#include "Herramientas/FotoDeVentana.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Inicio/Piezas.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "SistemaDeDiseno/Componentes/Semaforos.h"
#include "tests/Pulsar.h"

#include <QApplication>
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
                v.alFrente();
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
