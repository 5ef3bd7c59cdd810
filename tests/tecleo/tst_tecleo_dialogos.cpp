// The keyboard inside dialogs and forms, as a person types through them in the study
// window with the autosave running: Tab never leaves a dialog, the project-data dialog
// and a short form keep everything typed and save it, and the first key typed in a form
// lands in its first field instead of pressing its button.

#include "Estudio.h"

#include "../estudio/Diseno.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Pantallas/Comun/Formulario.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "tests/Pulsar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <functional>

using Abrir = std::function<void(EstudioFacade&)>;
Q_DECLARE_METATYPE(Abrir)

namespace {

// Casa Reforma with a proposal holding one panel, so every dialog has something to show
// and the outputs have a quotation.
Proyecto casa()
{
    Proyecto p = Ejemplos::casaReforma();
    p.versiones = {Diseno::version(QStringLiteral("v1 · prueba"),
                                   {Diseno::pieza(Pieza::Tipo::panel, p.recinto().caras[0].id, 1, 1.2, 0.6)})};
    return p;
}

QString paqueteDe(const Estudio& e, const Proyecto& p)
{
    return e.carpeta.filePath(p.id.toString(QUuid::WithoutBraces) + QStringLiteral(".qlv"));
}

// Whether the keyboard focus is inside `dialogo`.
bool dentro(const QWidget* dialogo)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == dialogo || dialogo->isAncestorOf(f));
}

QString nombreDelFoco()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? Pulsar::nombreDe(f) + QStringLiteral(" in ") + (f->window() ? Pulsar::nombreDe(f->window()) : QString())
             : QStringLiteral("nothing");
}

void teclaAlFoco(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY2(f, "no widget has the keyboard focus");
    QTest::keyClick(f, Qt::Key(k), m);
}

void escribir(const QString& texto)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY2(f, "no widget has the keyboard focus");
    QTest::keyClicks(f, texto);
}

// Runs `abrir`, which waits in a form until it closes, and `hacer` on the form once it
// shows. A form `hacer` leaves open is cancelled.
// Runs `abrir`, which shows a form, and `hacer` on the form once it is up. Returns what
// went wrong: "" when the form was seen and nothing else asked for an answer; a message
// box that came up afterwards (a refused value) is closed and named, so the test fails
// with its text instead of waiting on it.
QString enElFormulario(const std::function<void()>& abrir, const std::function<void(Formulario&)>& hacer)
{
    bool visto = false;
    QString inesperado;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
            inesperado += caja->text() + QLatin1Char(' ') + caja->informativeText() + QLatin1Char(';');
            caja->reject();
            return;
        }
        auto* f = qobject_cast<Formulario*>(modal);
        if (!f || visto)
            return;
        visto = true;
        QApplication::setActiveWindow(f);
        hacer(*f);
        if (f->isVisible())
            f->reject();
    });
    vigia.start(10);
    abrir();
    vigia.stop();
    if (!visto)
        return QStringLiteral("the form never came up");
    return inesperado.isEmpty() ? QString() : QStringLiteral("a message box came up: ") + inesperado;
}

} // namespace

class PruebaDialogos : public QObject {
    Q_OBJECT

private slots:
    // Every dialog of the study window keeps the keyboard: forty Tabs and forty Shift+Tabs
    // never reach the window behind it, and the dialog stays up.
    void tabNoSaleDelDialogo_data()
    {
        QTest::addColumn<Abrir>("abrir");
        QTest::newRow("datos del proyecto") << Abrir([](EstudioFacade& m) { m.ponerMostrandoDatos(true); });
        QTest::newRow("buscar") << Abrir([](EstudioFacade& m) { m.ponerMostrandoBuscar(true); });
        QTest::newRow("otra propuesta") << Abrir([](EstudioFacade& m) { m.ponerPidiendoOtraVersion(true); });
        QTest::newRow("borrar la propuesta")
            << Abrir([](EstudioFacade& m) { m.ponerPidiendoBorrarVersion(m.proyecto()->versiones.front().id); });
        QTest::newRow("forma nueva") << Abrir([](EstudioFacade& m) { m.ponerPidiendoNuevaForma(true); });
        QTest::newRow("borrar el recinto") << Abrir([](EstudioFacade& m) { m.ponerPidiendoBorrarRecinto(true); });
        QTest::newRow("material de una cara")
            << Abrir([](EstudioFacade& m) { m.ponerCaraEnCatalogo(m.proyecto()->recinto().caras.front().id); });
        QTest::newRow("catálogo") << Abrir([](EstudioFacade& m) { m.ponerMostrandoCatalogo(true); });
        QTest::newRow("guía") << Abrir([](EstudioFacade& m) { m.ponerMostrandoGuia(true); });
        QTest::newRow("exportar") << Abrir([](EstudioFacade& m) { m.ponerMostrandoExportar(true); });
        QTest::newRow("verificación") << Abrir([](EstudioFacade& m) { m.ponerMostrandoVerificacion(true); });
    }

    void tabNoSaleDelDialogo()
    {
        QFETCH(Abrir, abrir);
        Estudio e(casa());
        abrir(e.m());
        e.asentar();
        const auto modal = e.m().modalEncima();
        QVERIFY(modal);
        QWidget* dialogo = e.ventana->dialogo();
        QVERIFY(dialogo && dialogo->isVisible());
        QVERIFY2(dentro(dialogo), qPrintable(nombreDelFoco()));
        QSet<QWidget*> visitados;
        for (const Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)})
            for (int i = 0; i < 40; ++i) {
                teclaAlFoco(Qt::Key_Tab, m);
                QVERIFY2(dentro(dialogo), qPrintable(QStringLiteral("after %1 Tabs: %2").arg(i + 1).arg(nombreDelFoco())));
                visitados.insert(QApplication::focusWidget());
            }
        QCOMPARE(e.m().modalEncima(), modal);
        QVERIFY(dialogo->isVisible());
        // Tab went round the dialog's controls, not stuck on one.
        QVERIFY(visitados.size() >= 2);
    }

    // Name, Tab, client, Tab and back with Shift+Tab, more of the client, Return: both
    // fields reach the saved project, typed around the autosave, the pointer and a
    // settings change.
    void losDatosDelProyectoPorTeclado()
    {
        const Proyecto p = casa();
        Estudio e(p);
        e.m().ponerMostrandoDatos(true);
        e.asentar();
        auto* dialogo = qobject_cast<ModalDatosDelProyecto*>(e.ventana->dialogo());
        QVERIFY(dialogo);
        QVERIFY2(dentro(dialogo) && qobject_cast<QLineEdit*>(QApplication::focusWidget()), qPrintable(nombreDelFoco()));

        teclaAlFoco(Qt::Key_A, Qt::ControlModifier);
        escribir(QStringLiteral("Casa Ruiz"));
        e.otrasAcciones();
        teclaAlFoco(Qt::Key_Tab);
        escribir(QStringLiteral("Ana Ruiz"));
        e.otrasAcciones();
        teclaAlFoco(Qt::Key_Tab);
        QVERIFY2(dentro(dialogo), qPrintable(nombreDelFoco()));
        teclaAlFoco(Qt::Key_Tab, Qt::ShiftModifier);
        teclaAlFoco(Qt::Key_End);
        escribir(QStringLiteral(" y socios"));
        e.otrasAcciones();
        QVERIFY2(dentro(dialogo), qPrintable(nombreDelFoco()));
        teclaAlFoco(Qt::Key_Return);
        e.asentar();

        QVERIFY(!e.m().modalEncima());
        QCOMPARE(e.p().nombre, QStringLiteral("Casa Ruiz"));
        QCOMPARE(e.p().cliente, QStringLiteral("Ana Ruiz y socios"));
        const QString paquete = paqueteDe(e, p);
        QTRY_COMPARE_WITH_TIMEOUT(Archivo::abrir(paquete).cliente, QStringLiteral("Ana Ruiz y socios"), 5000);
        QCOMPARE(Archivo::abrir(paquete).nombre, QStringLiteral("Casa Ruiz"));
    }

    // A client of 4,097 characters pasted into the data dialog, then Return: the dialog
    // stays open with all that was pasted and says which field is too long; nothing is
    // stored. One character less, Return again: it is stored, and the project keeps
    // saving the edits after it.
    void unClienteDeMasPegadoNoPierdeNada()
    {
        const Proyecto p = casa();
        Estudio e(p);
        const QString paquete = paqueteDe(e, p);
        e.m().ponerMostrandoDatos(true);
        e.asentar();
        auto* dialogo = qobject_cast<ModalDatosDelProyecto*>(e.ventana->dialogo());
        QVERIFY(dialogo);
        QVERIFY2(dentro(dialogo), qPrintable(nombreDelFoco()));
        teclaAlFoco(Qt::Key_Tab);
        QLineEdit* cliente = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(cliente && dentro(dialogo), qPrintable(nombreDelFoco()));
        const QString largo = QStringLiteral("Ana ") + QString(4093, u'x');
        QCOMPARE(largo.size(), 4097);
        QGuiApplication::clipboard()->setText(largo);
        teclaAlFoco(Qt::Key_A, Qt::ControlModifier);
        teclaAlFoco(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cliente->text(), largo);
        e.otrasAcciones();
        teclaAlFoco(Qt::Key_Return);
        e.asentar();

        QCOMPARE(e.ventana->dialogo(), dialogo);
        QVERIFY(dialogo->isVisible());
        QCOMPARE(cliente->text(), largo);
        QCOMPARE(e.p().cliente, p.cliente);
        QVERIFY(!e.m().activo()->sucio);
        const Aviso& aviso = e.m().avisos().back();
        QCOMPARE(aviso.titulo, QStringLiteral("No se guardaron los datos"));
        QVERIFY2(aviso.cuerpo.startsWith(QStringLiteral("Cliente: ")) && aviso.cuerpo.contains(QStringLiteral("4096")),
                 qPrintable(aviso.cuerpo));
        QVERIFY(std::none_of(e.m().avisos().begin(), e.m().avisos().end(),
                             [](const Aviso& a) { return a.titulo == QStringLiteral("Datos guardados"); }));

        cliente->setFocus(Qt::MouseFocusReason);
        teclaAlFoco(Qt::Key_End);
        teclaAlFoco(Qt::Key_Backspace);
        teclaAlFoco(Qt::Key_Return);
        e.asentar();
        QVERIFY(!e.m().modalEncima());
        QCOMPARE(e.p().cliente, largo.chopped(1));
        QTRY_COMPARE_WITH_TIMEOUT(Archivo::abrir(paquete).cliente, largo.chopped(1), 5000);
        // The edits after it reach the disk too.
        e.m().cambiarRecinto(QStringLiteral("Subió el techo"), QStringLiteral("techo"), [](Recinto& r) { r.alto += 0.2; });
        QTRY_VERIFY_WITH_TIMEOUT(!e.m().activo()->sucio && !e.m().guardadoPendiente(), 5000);
        QCOMPARE(Archivo::abrir(paquete).recinto().alto, e.p().recinto().alto);
        QVERIFY(!e.m().ultimoError());
    }

    // A template's element name is shown in the person's language; Return on it unchanged
    // keeps the stored name, so a colleague in another language reads it in theirs; a
    // name typed over it is stored as typed.
    void elNombreDeUnaPlantillaSeMuestraTraducido()
    {
        Idioma::ponerIdioma(QStringLiteral("en"));
        const Proyecto p = EjemplosPro::prediccion();
        QCOMPARE(p.elemento->nombre, QStringLiteral("Muro M-1"));
        const auto campoDelElemento = [](QWidget* dialogo, const QString& texto) -> QLineEdit* {
            for (auto* c : dialogo->findChildren<CampoDeTexto*>())
                if (c->edicion()->text() == texto)
                    return c->edicion();
            return nullptr;
        };
        {
            Estudio e(p);
            e.m().ponerMostrandoDatos(true);
            e.asentar();
            auto* dialogo = qobject_cast<ModalDatosDelProyecto*>(e.ventana->dialogo());
            QVERIFY(dialogo);
            QVERIFY(campoDelElemento(dialogo, QStringLiteral("Wall M-1")));
            // The sample's own name too, as its tab reads it.
            QVERIFY(campoDelElemento(dialogo, Idioma::traducir(p.nombre)));
            QVERIFY(Idioma::traducir(p.nombre) != p.nombre);
            teclaAlFoco(Qt::Key_Return);
            e.asentar();
            QVERIFY(!e.m().modalEncima());
            QCOMPARE(e.p().elemento->nombre, QStringLiteral("Muro M-1"));
            QCOMPARE(e.p().nombre, p.nombre);

            e.m().ponerMostrandoDatos(true);
            e.asentar();
            dialogo = qobject_cast<ModalDatosDelProyecto*>(e.ventana->dialogo());
            QVERIFY(dialogo);
            QLineEdit* campo = campoDelElemento(dialogo, QStringLiteral("Wall M-1"));
            QVERIFY(campo);
            campo->setFocus(Qt::TabFocusReason);
            teclaAlFoco(Qt::Key_A, Qt::ControlModifier);
            escribir(QStringLiteral("Wall W-2"));
            teclaAlFoco(Qt::Key_Return);
            e.asentar();
            QCOMPARE(e.p().elemento->nombre, QStringLiteral("Wall W-2"));
        }
        Idioma::ponerTabla({});
    }

    // The outputs' "Agregar partida…" button, then concept, Tab, quantity, Tab, unit,
    // Tab, price, Return: the line is in the saved project as typed.
    void unaPartidaPorTeclado()
    {
        const Proyecto p = casa();
        Estudio e(p);
        e.m().ponerVista(Vista::salidas);
        e.asentar();
        Boton* agregar = nullptr;
        for (auto* b : e.ventana->findChildren<Boton*>(QStringLiteral("agregarPartida")))
            if (b->isVisible())
                agregar = b;
        QVERIFY(agregar);
        Pulsar::traerALaVista(agregar);
        QVERIFY(e.m().cotizacion());
        const size_t antes = e.m().cotizacion()->partidas.size();

        const QString falla = enElFormulario([&] { PULSAR(agregar); }, [&](Formulario& f) {
            QVERIFY2(dentro(&f) && qobject_cast<QLineEdit*>(QApplication::focusWidget()), qPrintable(nombreDelFoco()));
            escribir(QStringLiteral("Flete y maniobras"));
            e.otrasAcciones();
            teclaAlFoco(Qt::Key_Tab);
            escribir(QStringLiteral("3"));
            teclaAlFoco(Qt::Key_Tab);
            escribir(QStringLiteral("viaje"));
            e.otrasAcciones();
            teclaAlFoco(Qt::Key_Tab);
            escribir(QStringLiteral("1200"));
            teclaAlFoco(Qt::Key_Return);
        });
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
        e.asentar();

        QVERIFY(e.m().cotizacion());
        QCOMPARE(e.m().cotizacion()->partidas.size(), antes + 1);
        const auto guardada = [&]() -> std::optional<Cotizacion::Partida> {
            const Proyecto leido = Archivo::abrir(paqueteDe(e, p));
            if (!leido.cotizacion)
                return std::nullopt;
            for (const Cotizacion::Partida& x : leido.cotizacion->partidas)
                if (x.concepto == QLatin1String("Flete y maniobras"))
                    return x;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(guardada(), 5000);
        QCOMPARE(guardada()->cantidad, 3.0);
        QCOMPARE(guardada()->unidad, QStringLiteral("viaje"));
        QCOMPARE(guardada()->unitario, 1200.0);
    }

    // A line refused for a figure that reads two ways keeps its form open with everything
    // typed: the person corrects the quantity alone, Return, and the line is added.
    void unaPartidaRehusadaSeCorrige()
    {
        Estudio e(casa());
        e.m().ponerVista(Vista::salidas);
        e.asentar();
        QVERIFY(e.m().cotizacion());
        const size_t antes = e.m().cotizacion()->partidas.size();
        bool abiertoTrasElRechazo = false;
        QString concepto, precio, dicho;
        // The refusal's alert comes up over the form, from its own nested loop: read and closed.
        QTimer alerta;
        QObject::connect(&alerta, &QTimer::timeout, [&] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                dicho += caja->text() + QLatin1Char(' ') + caja->informativeText() + QLatin1Char(';');
                caja->accept();
            }
        });
        alerta.start(10);
        const QString otro = enElFormulario([&] { Pedidos::agregarPartida(e.m()); }, [&](Formulario& f) {
            escribir(QStringLiteral("Flete"));
            teclaAlFoco(Qt::Key_Tab);
            teclaAlFoco(Qt::Key_A, Qt::ControlModifier);
            escribir(QStringLiteral("1.500"));
            QLineEdit* cantidad = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(cantidad);
            teclaAlFoco(Qt::Key_Tab);
            teclaAlFoco(Qt::Key_Tab);
            escribir(QStringLiteral("450"));
            teclaAlFoco(Qt::Key_Return);
            e.otrasAcciones();
            // Refused: the alert has come and gone, the form is still there as it was typed.
            abiertoTrasElRechazo = f.isVisible();
            QList<QLineEdit*> campos = f.findChildren<QLineEdit*>();
            QVERIFY(campos.size() >= 4);
            concepto = campos[0]->text();
            precio = campos[3]->text();
            QCOMPARE(cantidad->text(), QStringLiteral("1.500"));
            cantidad->setFocus(Qt::MouseFocusReason);
            cantidad->selectAll();
            escribir(QStringLiteral("1500"));
            teclaAlFoco(Qt::Key_Return);
        });
        alerta.stop();
        QVERIFY2(otro.isEmpty(), qPrintable(otro));
        QVERIFY2(dicho.contains(QStringLiteral("Cantidad: Puede ser 1.5 o 1500")), qPrintable(dicho));
        QCOMPARE(dicho.count(QLatin1Char(';')), 1);
        QVERIFY(abiertoTrasElRechazo);
        QCOMPARE(concepto, QStringLiteral("Flete"));
        QCOMPARE(precio, QStringLiteral("450"));
        e.asentar();
        QCOMPARE(e.m().cotizacion()->partidas.size(), antes + 1);
        QCOMPARE(e.m().cotizacion()->partidas.back().concepto, QStringLiteral("Flete"));
        QCOMPARE(e.m().cotizacion()->partidas.back().cantidad, 1500.0);
    }

    // Each form starts in its first field: "Flete y " typed at once lands there, the
    // space presses nothing, and Esc then leaves the project as it was.
    void laPrimeraTeclaVaAlPrimerCampo_data()
    {
        QTest::addColumn<Abrir>("abrir");
        QTest::newRow("guardar una versión")
            << Abrir([](EstudioFacade& m) { Pedidos::guardarVersionConNombre(m, {}); });
        QTest::newRow("renombrar la propuesta")
            << Abrir([](EstudioFacade& m) { Pedidos::renombrarVersion(m, m.proyecto()->versiones.front().id); });
        QTest::newRow("agregar una partida") << Abrir([](EstudioFacade& m) { Pedidos::agregarPartida(m); });
        QTest::newRow("agregar una exclusión") << Abrir([](EstudioFacade& m) { Pedidos::agregarExclusion(m); });
        QTest::newRow("agregar una capa propia") << Abrir([](EstudioFacade& m) { Pedidos::agregarCapaPropia(m); });
    }

    void laPrimeraTeclaVaAlPrimerCampo()
    {
        QFETCH(Abrir, abrir);
        Estudio e(casa());
        const Proyecto antes = e.p();
        const QString falla = enElFormulario([&] { abrir(e.m()); }, [&](Formulario& f) {
            auto* primero = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY2(primero && f.isAncestorOf(primero), qPrintable(nombreDelFoco()));
            escribir(QStringLiteral("Flete y "));
            QVERIFY(f.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &f);
            QCOMPARE(primero->text(), QStringLiteral("Flete y "));
            QVERIFY(!f.botonConfirmar()->hasFocus());
            // Tab goes round the form's own controls.
            for (int i = 0; i < 12; ++i) {
                teclaAlFoco(Qt::Key_Tab);
                QVERIFY2(dentro(&f), qPrintable(nombreDelFoco()));
            }
            QVERIFY(f.isVisible());
            QTest::keyClick(&f, Qt::Key_Escape);
            QVERIFY(!f.isVisible());
        });
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
        e.asentar();
        QVERIFY(e.p() == antes);
    }

    // Return confirms from any field, and the confirming button names the form's action.
    void returnConfirmaElFormulario()
    {
        Estudio e(casa());
        const size_t antes = e.p().versiones.size();
        const QString falla = enElFormulario([&] { Pedidos::renombrarVersion(e.m(), e.p().versiones.front().id); },
                                          [&](Formulario& f) {
                                              QCOMPARE(f.botonConfirmar()->titulo(), QStringLiteral("Renombrar"));
                                              QCOMPARE(f.botonCancelar()->titulo(), QStringLiteral("Cancelar"));
                                              escribir(QStringLiteral("con nubes"));
                                              teclaAlFoco(Qt::Key_Return);
                                              QVERIFY(!f.isVisible());
                                          });
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
        QCOMPARE(e.p().versiones.size(), antes);
        QCOMPARE(e.p().versiones.front().nombre,
                 Pedidos::partirNombre(e.p().versiones.front().nombre).numero + QStringLiteral(" · con nubes"));
    }
};

QTEST_MAIN(PruebaDialogos)
#include "tst_tecleo_dialogos.moc"
