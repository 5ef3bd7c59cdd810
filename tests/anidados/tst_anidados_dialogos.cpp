// The in-window dialogs that open a file dialog over themselves (the export card, the
// verification act, the plan import), in the program's real windows, as a person meets
// them: Esc, then a click on the card's button before its fade-out has ended; or a file
// dialog left open while the program closes the card under it. Either way the card's fade
// ends inside the file dialog's nested loop. The program lives, the card goes once the
// loop has returned, and the person's answer is still carried out.

#include "tests/tecleo/Programa.h"
#include "tests/tecleo/Quietud.h"

#include "Herramientas/Arranque/Arranque.h"
#include "Herramientas/Arranque/Opciones.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/PaginasDelInforme.h"
#include "Pantallas/Inicio/ModalImportar.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "Pantallas/Salidas/ModalVerificacion.h"
#include "SistemaDeDiseno/Componentes/Boton.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

// Answers the file dialog as a person who leaves it open a while: once it shows, `alVerlo`
// runs (what the program does meanwhile); once `seFue` holds (the card has finished fading
// and its deletion was asked for) and the loop has turned a while longer, the dialog is
// answered: the file it proposes taken when `aceptar`, else cancelled.
class Contestador : public QObject {
public:
    Contestador(std::function<bool()> seFue, bool aceptar, std::function<void()> alVerlo = {})
        : seFue_(std::move(seFue)), aceptar_(aceptar), alVerlo_(std::move(alVerlo))
    {
        connect(&vigia_, &QTimer::timeout, this, &Contestador::mirar);
        vigia_.start(20);
    }

    int vistos = 0;
    QString elegido;

private:
    void mirar()
    {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel)
            return;
        if (panel != visto_) {
            visto_ = panel;
            ++vistos;
            desde_.start();
            reposo_.invalidate();
            if (alVerlo_)
                alVerlo_();
        }
        // The fade (a fraction of a second) ends inside the loop; a card stuck on screen is
        // the test's to report, after the dialog is answered.
        if (!seFue_() && desde_.elapsed() < 10000)
            return;
        if (!reposo_.isValid())
            reposo_.start();
        // Deferred deletions get their turns inside the loop first.
        if (reposo_.elapsed() < 300)
            return;
        if (!aceptar_) {
            panel->reject();
            return;
        }
        elegido = panel->selectedFiles().value(0);
        static_cast<QDialog*>(panel)->accept();
    }

    std::function<bool()> seFue_;
    bool aceptar_;
    std::function<void()> alVerlo_;
    QTimer vigia_;
    QPointer<QFileDialog> visto_;
    QElapsedTimer desde_;
    QElapsedTimer reposo_;
};

// A click where a device's lands: through the window, so what lies on top takes it.
void clicComoUnaPersona(QWidget* objetivo)
{
    QWidget* ventana = objetivo->window();
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {},
                      objetivo->mapTo(ventana, objetivo->rect().center()));
}

// One of the cards, up in its window: its button, how it is closed, and what its answer did.
struct CartaArriba {
    QPointer<QWidget> tarjeta;
    QPointer<QWidget> boton;
    std::function<bool()> mostrada;
    std::function<void()> cerrarDesdeElPrograma;
};

bool escrito(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

} // namespace

class DialogosQueSeVan : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void cleanup()
    {
        ModalExportar::ponerPedirRuta({});
        ModalVerificacion::ponerPedirRuta({});
    }

    void laTarjetaSeVaDuranteSuSelector_data()
    {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<bool>("conEsc");
        for (const char* dialogo : {"exportar", "verificacion", "importar"}) {
            QTest::addRow("%s, Esc y clic en su botón", dialogo) << QString::fromLatin1(dialogo) << true;
            QTest::addRow("%s, se cierra bajo su selector", dialogo) << QString::fromLatin1(dialogo) << false;
        }
    }
    void laTarjetaSeVaDuranteSuSelector()
    {
        QFETCH(QString, dialogo);
        QFETCH(bool, conEsc);
        Programa programa;
        Informe::conectar(programa.estudio);
        programa.estudio.ponerAlAbrirInforme([](const QString&) {});
        programa.estudio.ponerRenderizadorDelActa([&programa](const Proyecto& proyecto) {
            return Informe::acta(Informe::entradaDe(programa.estudio, proyecto));
        });

        CartaArriba t;
        if (dialogo == QLatin1String("importar")) {
            programa.ventanas.abrirInicio();
            QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaInicio()));
            programa.inicio.ponerNombre(QStringLiteral("Depto"));
            programa.inicio.ponerPaso(InicioFacade::Paso::importar);
            auto* v = programa.ventanas.ventanaInicio()->findChild<VentanaInicio*>();
            QTRY_VERIFY(v && (t.tarjeta = qobject_cast<ModalImportar*>(v->dialogo())));
            t.boton = static_cast<ModalImportar*>(t.tarjeta.data())->botonElegir();
            t.mostrada = [&programa] { return programa.inicio.paso() == InicioFacade::Paso::importar; };
            t.cerrarDesdeElPrograma = [&programa] { programa.inicio.ponerPaso(InicioFacade::Paso::nada); };
        } else {
            programa.abrir(Ejemplos::casaReforma(), carpeta);
            programa.alFrente();
            if (dialogo == QLatin1String("exportar")) {
                // As a person calls it up: its menu key.
                QTest::keyClick(alFoco(), Qt::Key_E, Qt::ControlModifier);
                QTRY_VERIFY(t.tarjeta = programa.ventana()->findChild<ModalExportar*>());
                t.boton = static_cast<ModalExportar*>(t.tarjeta.data())->guardar();
                t.mostrada = [&programa] { return programa.estudio.mostrandoExportar(); };
                t.cerrarDesdeElPrograma = [&programa] { programa.estudio.ponerMostrandoExportar(false); };
            } else {
                // Measured before and after the works, as the harness leaves it.
                Arranque::aplicar(Arranque::leer({"quilvano", "--salidas", "verificacion"}), programa.estudio);
                QTRY_VERIFY_WITH_TIMEOUT(t.tarjeta = programa.ventana()->findChild<ModalVerificacion*>(), 30000);
                t.boton = static_cast<ModalVerificacion*>(t.tarjeta.data())->exportarActa();
                t.mostrada = [&programa] { return programa.estudio.mostrandoVerificacion(); };
                t.cerrarDesdeElPrograma = [&programa] { programa.estudio.ponerMostrandoVerificacion(false); };
            }
        }
        QTRY_VERIFY(t.tarjeta->isVisible() && t.boton->isVisible() && t.boton->isEnabled());
        // Its fade-in over, as a person waits to read it.
        Quietud::esperar(400);

        const QPointer<QWidget> tarjeta = t.tarjeta;
        const auto seFue = [tarjeta] { return !tarjeta || !tarjeta->isVisible(); };
        // The save dialogs take the name they propose; the open dialog is cancelled.
        Contestador contestador(seFue, dialogo != QLatin1String("importar"),
                                conEsc ? std::function<void()>() : t.cerrarDesdeElPrograma);
        if (conEsc) {
            QTest::keyClick(alFoco(), Qt::Key_Escape);
            QVERIFY(!t.mostrada());
        }
        // Within the fade, or on a card at rest.
        clicComoUnaPersona(t.boton);

        QTRY_VERIFY(contestador.vistos > 0 || conEsc);
        QTRY_VERIFY2(!QApplication::activeModalWidget(), "the file dialog was never answered");
        QVERIFY(!t.mostrada());
        // Gone once the loop has returned, not before.
        QTRY_VERIFY(!tarjeta);
        if (conEsc) {
            // A card on its way out took no click: nothing was asked.
            QCOMPARE(contestador.vistos, 0);
            QVERIFY(!programa.estudio.generandoPDF());
            return;
        }
        QCOMPARE(contestador.vistos, 1);
        // The answer given is carried out, the card gone or not.
        if (dialogo != QLatin1String("importar")) {
            QTRY_VERIFY_WITH_TIMEOUT(!programa.estudio.generandoPDF(), 90000);
            QVERIFY2(!programa.estudio.ultimoError(), qPrintable(programa.estudio.ultimoError().value_or(QString())));
            QVERIFY2(escrito(contestador.elegido), qPrintable(contestador.elegido));
        }
        // The window still answers.
        QWidget* ventana = dialogo == QLatin1String("importar") ? programa.ventanas.ventanaInicio() : programa.ventana();
        QVERIFY(ventana->isVisible());
        QVERIFY(!ventana->grab().isNull());
    }
};

QTEST_MAIN(DialogosQueSeVan)
#include "tst_anidados_dialogos.moc"
