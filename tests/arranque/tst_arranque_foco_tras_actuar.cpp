// Where the keyboard focus is after a person acts from the keyboard in the study window:
// after the design's quote action it is in the quotation that opened, not on the steps'
// header; a tear-off that cannot float the panel leaves it on the key that asked for it; a
// dialog that closes gives it back to the control that opened it. Wherever the program
// put it, its ring is drawn.

#include "Anillo.h"
#include "Muestras.h"

#include "../estudio/TomaDePrueba.h"
#include "ProgramaAlArrancar.h"

#include "App/Teclado.h"
#include "Herramientas/Arranque/Arranque.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "tests/PantallaAmplia.h"
#include "tests/Pulsar.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QString cual(const QWidget* w)
{
    return w ? Pulsar::nombreDe(w) + QStringLiteral(" «") + w->accessibleName() + QStringLiteral("»")
             : QStringLiteral("nothing");
}

// Whether the focus ring of `w` is drawn.
bool conAnillo(QWidget* w)
{
    return Anillo::de(w).value_or(false);
}

Boton* botonQueEmpieza(QWidget* ventana, const QString& titulo)
{
    for (auto* b : ventana->findChildren<Boton*>())
        if (b->isVisible() && b->titulo().startsWith(titulo))
            return b;
    return nullptr;
}

// The study window's key stop read as `nombre`, shown.
TeclaDeZona* teclaLlamada(QWidget* ventana, const QString& nombre)
{
    for (auto* t : ventana->findChildren<TeclaDeZona*>())
        if (t->isVisible() && t->accessibleName() == nombre)
            return t;
    return nullptr;
}

// Whether `w` is a close circle, which Space would press, or a tick or a switch, which
// Space would turn.
bool espacioDestruye(const QWidget* w)
{
    if (!w)
        return false;
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
        if (const auto* barra = qobject_cast<const BarraDeTitulo*>(a); barra && barra->botonDeCierre() == w)
            return true;
    return w->inherits("BotonDeCierre") || w->inherits("Casilla") || w->inherits("Interruptor");
}

// Answers the dialog a key may open with Esc, so that a nested loop never waits for a person.
void cerrarLoQueSeAbra()
{
    QTimer::singleShot(300, qApp, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
    });
}

// Gives `w` the focus as Tab would have brought it there.
void llegarConTab(QWidget* w)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::TabFocusReason);
}

} // namespace

class FocoTrasActuar : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;
    std::unique_ptr<ProgramaAlArrancar> programa;
    std::unique_ptr<TecladoDelEstudio> teclado;

    QWidget* abrirEstudio(const QStringList& opciones)
    {
        Muestras::abrir(programa->estudio);
        programa->ventanas.abrirEstudio();
        Arranque::aplicar(Arranque::leer(QStringList{QStringLiteral("quilvano")} + opciones), programa->estudio);
        // The design view with proposals that have pieces, so each can be quoted.
        if (opciones.contains(QStringLiteral("--diseno")))
            programa->estudio.sembrarVersiones();
        QWidget* ventana = programa->ventanas.ventanaEstudio();
        if (!QTest::qWaitForWindowActive(ventana))
            return nullptr;
        return ventana;
    }

    // The design view's button whose title starts with `titulo`, reached with Tab and
    // pressed with Return; null when the view has none.
    Boton* pulsarEnElDiseno(const QString& titulo)
    {
        QWidget* ventana = abrirEstudio({QStringLiteral("--diseno"), QStringLiteral("plano")});
        Boton* boton = ventana ? botonQueEmpieza(ventana, titulo) : nullptr;
        if (boton) {
            llegarConTab(boton);
            QTest::keyClick(boton, Qt::Key_Return);
        }
        return boton;
    }

    // The action of a row of `despuesDeActuarElEspacioNoDestruye`, done; what Space must
    // then leave as it is, or nothing when the action could not be done.
    std::function<QString()> actuar(int caso)
    {
        FocoTrasActuar& t = *this;
        switch (caso) {
        case 0: { // «Agregar partida…» y Return
            // A quotation made as a person makes one: "Cotizar v…" in the design view.
            if (!t.pulsarEnElDiseno(QStringLiteral("Cotizar ")))
                return {};
            QWidget* ventana = t.programa->ventanas.ventanaEstudio();
            if (!QTest::qWaitFor([&] { return t.programa->estudio.cotizacion() && botonQueEmpieza(ventana, QStringLiteral("Agregar partida")); }))
                return {};
            Boton* agregar = botonQueEmpieza(ventana, QStringLiteral("Agregar partida"));
            llegarConTab(agregar);
            // The form opens in a loop of its own: a concept and a price, then Return.
            QTimer::singleShot(300, qApp, [] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Flete"));
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            const size_t antes = t.programa->estudio.cotizacion()->partidas.size();
            QTest::keyClick(agregar, Qt::Key_Return);
            if (t.programa->estudio.cotizacion()->partidas.size() != antes + 1)
                return {};
            EstudioFacade& e = t.programa->estudio;
            return [&e] {
                return QStringLiteral("%1 lines, card %2, view %3")
                    .arg(e.cotizacion()->partidas.size())
                    .arg(e.tarjeta() ? e.tarjeta()->tipo.clave() : QStringLiteral("none"))
                    .arg(int(Vista::Caso(e.vista())));
            };
        }
        case 1: { // F6 a un panel suelto
            if (!t.abrirEstudio({}))
                return {};
            EstudioFacade& e = t.programa->estudio;
            e.soltarPanel(Panel::capas);
            QWidget* suelto = VentanaDePaneles::compartida().ventana(Panel::capas);
            if (!suelto || !QTest::qWaitForWindowExposed(suelto))
                return {};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            if (!QTest::qWaitForWindowActive(suelto))
                return {};
            return [&e] { return QStringLiteral("floating %1").arg(e.panelesSueltos().count(Panel::capas)); };
        }
        case 2: { // Esc en la ventana de la toma
            EstudioFacade& e = t.programa->estudio;
            e.ponerTurnos(std::make_unique<TurnosDePrueba>());
            QWidget* ventana = t.abrirEstudio({QStringLiteral("--vista"), QStringLiteral("medicion")});
            if (!ventana)
                return {};
            // Started from the guide's button, which goes with the guide.
            e.ponerMostrandoGuia(true);
            QTest::qWait(100);
            e.ponerMostrandoGuia(false);
            e.ponerPantallaDeToma(PantallaDeToma::campo(1));
            QWidget* toma = t.programa->ventanas.ventanaDeToma();
            if (!toma || !QTest::qWaitForWindowActive(toma))
                return {};
            QTest::keyClick(toma->focusWidget() ? toma->focusWidget() : toma, Qt::Key_Escape);
            if (!QTest::qWaitForWindowActive(ventana))
                return {};
            QTest::qWait(100);
            return [&e] {
                return QStringLiteral("view %1, take %2, panels %3")
                    .arg(int(Vista::Caso(e.vista())))
                    .arg(e.pantallaDeToma().has_value())
                    .arg(e.panelesSueltos().size());
            };
        }
        case 3: { // una tarjeta arrancada
            QWidget* ventana = t.abrirEstudio({QStringLiteral("--seleccion"), QStringLiteral("bocina-A")});
            if (!ventana)
                return {};
            EstudioFacade& e = t.programa->estudio;
            VentanaDeTarjeta::sacar(e, QPoint(760, 160));
            QWidget* suelta = VentanaDeTarjeta::actual();
            if (!suelta || !QTest::qWaitForWindowExposed(suelta))
                return {};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            if (!QTest::qWaitForWindowActive(suelta))
                return {};
            return [&e] { return QStringLiteral("card %1").arg(e.tarjeta() ? e.tarjeta()->tipo.clave() : QStringLiteral("none")); };
        }
        case 4: { // la guía al abrirse
            if (!t.abrirEstudio({QStringLiteral("--vista"), QStringLiteral("medicion")}))
                return {};
            EstudioFacade& e = t.programa->estudio;
            e.ponerMostrandoGuia(true);
            QTest::qWait(300);
            return [] { return QStringLiteral("guide shown again: %1").arg(Ajustes::compartidos().d().mostrarLaGuia); };
        }
        }
        return {};
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaAlArrancar>();
        teclado = std::make_unique<TecladoDelEstudio>([this] { return &programa->ventanas; });
        qApp->installEventFilter(teclado.get());
    }

    void cleanup()
    {
        qApp->removeEventFilter(teclado.get());
        teclado.reset();
        programa.reset();
    }

    // "Cotizar v…" takes the person to the quotation: the focus goes into the sheet that
    // opened, with its ring, never to the steps' header the hidden button was followed by.
    void cotizarLlevaElFocoALaCotizacion()
    {
        QVERIFY2(pulsarEnElDiseno(QStringLiteral("Cotizar ")), "no quote action in the design view");
        QWidget* ventana = programa->ventanas.ventanaEstudio();
        QTRY_COMPARE(Vista::Caso(programa->estudio.vista()), Vista::salidas);
        QTest::qWait(50);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(foco, "nothing holds the focus after the quote action");
        auto* estudio = ventana->findChild<VentanaEstudio*>();
        QVERIFY(estudio);
        QVERIFY2(estudio->lienzo()->isAncestorOf(foco), qPrintable(QStringLiteral("the focus went to ") + cual(foco)));
        QVERIFY2(!qobject_cast<PasosDelProyecto*>(foco->parentWidget()), qPrintable(cual(foco)));
        QVERIFY2(!foco->accessibleName().isEmpty(), qPrintable(cual(foco)));
        QVERIFY2(conAnillo(foco), qPrintable(QStringLiteral("no ring on ") + cual(foco)));
    }

    // A tear-off with no room beside the study window docks the panel again: the focus stays
    // on the key that asked for it, with its ring.
    void unPanelQueNoSeSaltaDejaElFocoDondeEstaba()
    {
        QWidget* ventana = abrirEstudio({});
        QVERIFY(ventana);
        const QRect pantalla(0, 0, 2560, 1400);
        ventana->setGeometry(pantalla);
        QTRY_COMPARE(ventana->geometry(), pantalla);
        programa->estudio.elegirPestana(Panel::capas);
        const QString nombre = QStringLiteral("Sacar Capas a su ventana");
        QTRY_VERIFY(teclaLlamada(ventana, nombre));
        TeclaDeZona* sacar = teclaLlamada(ventana, nombre);
        llegarConTab(sacar);
        QTest::keyClick(sacar, Qt::Key_Space);
        QTest::qWait(100);
        QVERIFY2(!programa->estudio.panelesSueltos().contains(Panel::capas), "the panel floats: this screen had room");
        QCOMPARE(programa->estudio.donde(Panel::capas), EstudioFacade::DondeEsta::aqui);
        QTRY_VERIFY2(teclaLlamada(ventana, nombre), "the tear-off key is gone");
        QTRY_VERIFY2(QApplication::focusWidget() == teclaLlamada(ventana, nombre),
                     qPrintable(QStringLiteral("the focus went to ") + cual(QApplication::focusWidget())));
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(foco == teclaLlamada(ventana, nombre), qPrintable(QStringLiteral("the focus went to ") + cual(foco)));
        QVERIFY2(conAnillo(foco), qPrintable(QStringLiteral("no ring on ") + cual(foco)));
        programa->estudio.regresarTodoALaVentana();
    }

    // A dialog opened from a button and closed with Esc gives the focus back to that button,
    // its ring drawn.
    void alCerrarseUnDialogoElFocoVuelveAQuienLoAbrio()
    {
        Boton* otra = pulsarEnElDiseno(QStringLiteral("Otra propuesta"));
        QVERIFY2(otra, "no \"Otra propuesta…\" in the design view");
        QWidget* ventana = programa->ventanas.ventanaEstudio();
        auto* estudio = ventana->findChild<VentanaEstudio*>();
        QTRY_VERIFY(estudio->dialogo());
        QTRY_VERIFY(QApplication::focusWidget() && estudio->dialogo()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!programa->estudio.pidiendoOtraVersion());
        QTRY_VERIFY2(QApplication::focusWidget() == otra,
                     qPrintable(QStringLiteral("the focus went to ") + cual(QApplication::focusWidget())));
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(foco == otra, qPrintable(QStringLiteral("the focus went to ") + cual(foco)));
        QVERIFY2(conAnillo(foco), qPrintable(QStringLiteral("no ring on ") + cual(foco)));
    }

    // The take window closed with Esc gives the keyboard back to the study window's control
    // the person was on, with its ring.
    void alCerrarseLaTomaElFocoVuelveAlEstudio()
    {
        programa->estudio.ponerTurnos(std::make_unique<TurnosDePrueba>());
        QWidget* ventana = abrirEstudio({QStringLiteral("--vista"), QStringLiteral("medicion")});
        QVERIFY(ventana);
        TeclaDeZona* herramienta = teclaLlamada(ventana, QStringLiteral("Micrófono"));
        QVERIFY2(herramienta, "no microphone tool in the measurement view");
        llegarConTab(herramienta);
        programa->estudio.ponerPantallaDeToma(PantallaDeToma::campo(1));
        QWidget* toma = programa->ventanas.ventanaDeToma();
        QVERIFY(toma);
        QVERIFY(QTest::qWaitForWindowActive(toma));
        QTRY_VERIFY(toma->focusWidget());
        QTest::keyClick(toma->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!programa->estudio.pantallaDeToma());
        QTRY_VERIFY(QTest::qWaitForWindowActive(ventana));
        QTRY_VERIFY2(QApplication::focusWidget() == herramienta,
                     qPrintable(QStringLiteral("the focus went to ") + cual(QApplication::focusWidget())));
        QVERIFY2(conAnillo(herramienta), qPrintable(QStringLiteral("no ring on ") + cual(herramienta)));
    }

    // The new project's use cards are one set of choices: the arrows move to the card
    // beside or below and choose it, as a click would, and the focus follows with its ring.
    void lasTarjetasDeUsoSeEligenConLasFlechas()
    {
        programa->ventanas.abrirInicio();
        programa->inicio.empezarNuevo();
        QWidget* ventana = programa->ventanas.ventanaInicio();
        QVERIFY(QTest::qWaitForWindowActive(ventana));
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget* primera = QApplication::focusWidget();
        const auto elegida = [](QWidget* w) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            return i && i->role() == QAccessible::RadioButton && i->state().checked;
        };
        QVERIFY2(elegida(primera), qPrintable(QStringLiteral("the step does not start on the chosen card: ") + cual(primera)));
        const UsoDelCuarto usoInicial = programa->inicio.uso();

        QTest::keyClick(primera, Qt::Key_Right);
        QWidget* derecha = QApplication::focusWidget();
        QVERIFY2(derecha != primera, "Right left the focus where it was");
        QVERIFY2(derecha->y() == primera->y() && derecha->x() > primera->x(), qPrintable(cual(derecha)));
        QVERIFY2(elegida(derecha), qPrintable(QStringLiteral("the card the arrow reached is not chosen: ") + cual(derecha)));
        QVERIFY(programa->inicio.uso() != usoInicial);
        QVERIFY2(conAnillo(derecha), qPrintable(QStringLiteral("no ring on ") + cual(derecha)));

        QTest::keyClick(derecha, Qt::Key_Down);
        QWidget* abajo = QApplication::focusWidget();
        QVERIFY2(abajo->y() > derecha->y(), qPrintable(cual(abajo)));
        QVERIFY(elegida(abajo));
        QVERIFY(!elegida(derecha));

        QTest::keyClick(abajo, Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), primera);
        QVERIFY(elegida(primera));
        QCOMPARE(programa->inicio.uso(), usoInicial);
        // The first card has nothing before it: Left leaves the choice as it is.
        QTest::keyClick(primera, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), primera);
        QCOMPARE(programa->inicio.uso(), usoInicial);
    }

    // A lap of Tab visits every stop a lap of Shift+Tab visits, and no other.
    void tabYMayusTabDanLaMismaVuelta_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::newRow("medición tras planear")
            << QStringList{QStringLiteral("--vista"), QStringLiteral("medicion"), QStringLiteral("--simular"), QStringLiteral("plan-listo")};
        QTest::newRow("recinto con una selección")
            << QStringList{QStringLiteral("--vista"), QStringLiteral("recinto"), QStringLiteral("--seleccion"), QStringLiteral("bocina-A")};
    }
    void tabYMayusTabDanLaMismaVuelta()
    {
        QFETCH(QStringList, opciones);
        QWidget* ventana = abrirEstudio(opciones);
        QVERIFY(ventana);
        QTest::qWait(200);
        QTRY_VERIFY(QApplication::focusWidget());
        const auto vuelta = [](Qt::KeyboardModifiers teclas) {
            QList<QWidget*> vistos;
            QWidget* inicio = QApplication::focusWidget();
            for (int i = 0; i < 400 && QApplication::focusWidget(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, teclas);
                QWidget* w = QApplication::focusWidget();
                if (w == inicio)
                    break;
                if (!vistos.contains(w))
                    vistos << w;
            }
            if (inicio && !vistos.contains(inicio))
                vistos << inicio;
            return vistos;
        };
        const QList<QWidget*> adelante = vuelta(Qt::NoModifier);
        const QList<QWidget*> atras = vuelta(Qt::ShiftModifier);
        QStringList faltan;
        for (QWidget* w : atras)
            if (!adelante.contains(w))
                faltan << QStringLiteral("only Shift+Tab reaches ") + cual(w);
        for (QWidget* w : adelante)
            if (!atras.contains(w))
                faltan << QStringLiteral("only Tab reaches ") + cual(w);
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QLatin1Char('\n'))));
        QVERIFY(adelante.size() > 5);
    }

    // A card's keys are one run of the Tab order, its body's and footer's right after its
    // title's, however often its body is made anew; a button that makes the card give way
    // to another leaves the focus in the card that comes, never on the window's logo; and
    // a dialog whose opener went meanwhile gives the keyboard back to the card it was in.
    void unaTarjetaSeRecorreEnteraYGuardaElFoco()
    {
        QWidget* ventana = abrirEstudio({QStringLiteral("--vista"), QStringLiteral("medicion")});
        QVERIFY(ventana);
        EstudioFacade& e = programa->estudio;
        QVERIFY(e.proyecto() && e.proyecto()->plan.posiciones.empty());
        const auto tarjeta = [ventana]() -> QWidget* {
            for (QWidget* t : ventana->findChildren<QWidget*>(QStringLiteral("tarjeta")))
                if (t->isVisible())
                    return t;
            return nullptr;
        };
        // From the card's first key, Tab goes over every key it shows before leaving it.
        const auto recorrerLaTarjeta = [&]() -> QString {
            QWidget* t = tarjeta();
            if (!t)
                return QStringLiteral("no card");
            QList<QWidget*> paradas;
            for (QWidget* w : t->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                    paradas << w;
            QWidget* primero = Foco::primeroEn(t);
            if (!primero)
                return QStringLiteral("no key in the card");
            llegarConTab(primero);
            QList<QWidget*> vistas;
            for (QWidget* w = primero; w && t->isAncestorOf(w) && !vistas.contains(w); w = QApplication::focusWidget()) {
                vistas << w;
                QTest::keyClick(w, Qt::Key_Tab);
            }
            QStringList faltan;
            for (QWidget* w : paradas)
                if (!vistas.contains(w))
                    faltan << cual(w);
            return faltan.isEmpty() ? QString() : QStringLiteral("left the card at %1 before %2")
                                                      .arg(cual(QApplication::focusWidget()), faltan.join(QStringLiteral(", ")));
        };
        QTRY_VERIFY(tarjeta() && botonQueEmpieza(tarjeta(), QStringLiteral("Calcular dónde se mide")));
        // The noise measurement's ticks and the autosave make the body anew meanwhile.
        e.renombrar(*e.activoID(), QStringLiteral("Casa con otro nombre"));
        QTest::qWait(100);
        const QString antes = recorrerLaTarjeta();
        QVERIFY2(antes.isEmpty(), qPrintable(antes));

        Boton* calcular = botonQueEmpieza(tarjeta(), QStringLiteral("Calcular dónde se mide"));
        llegarConTab(calcular);
        QTest::keyClick(calcular, Qt::Key_Return);
        QTRY_VERIFY(!e.proyecto()->plan.posiciones.empty());
        // Once the card shows the plan that was made, and the window has settled.
        QTRY_VERIFY(tarjeta() && !botonQueEmpieza(tarjeta(), QStringLiteral("Calcular dónde se mide")));
        QTest::qWait(300);
        QVERIFY(QApplication::focusWidget());
        QVERIFY2(tarjeta()->isAncestorOf(QApplication::focusWidget()), qPrintable(cual(QApplication::focusWidget())));
        QVERIFY2(!Foco::esCierre(QApplication::focusWidget()), qPrintable(cual(QApplication::focusWidget())));
        QVERIFY(conAnillo(QApplication::focusWidget()));
        const QString despues = recorrerLaTarjeta();
        QVERIFY2(despues.isEmpty(), qPrintable(despues));

        // Its accent key confirms the plan and opens the guide, which takes that key away:
        // Esc gives the keyboard back to the card, not to nowhere.
        Boton* usar = botonQueEmpieza(tarjeta(), QStringLiteral("Usar estas y medir"));
        QVERIFY(usar);
        llegarConTab(usar);
        QTest::keyClick(usar, Qt::Key_Return);
        QTRY_VERIFY(e.mostrandoGuia());
        QTRY_VERIFY(QApplication::focusWidget() && !tarjeta()->isAncestorOf(QApplication::focusWidget()));
        // A person reads the guide: by then the card behind it has made way for the next
        // one, and the key that opened the guide is gone or stands for another action.
        QTRY_VERIFY(!botonQueEmpieza(tarjeta(), QStringLiteral("Usar estas y medir")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!e.mostrandoGuia());
        QTest::qWait(300);
        QWidget* vuelta = QApplication::focusWidget();
        QVERIFY2(vuelta && tarjeta()->isAncestorOf(vuelta), qPrintable(cual(vuelta)));
        QVERIFY(conAnillo(vuelta));
    }

    // After each action the focus stands on a control a person goes on with: never a close
    // circle, a tick or a switch, so that the next Space closes nothing and changes no
    // setting. `actuar` does the action and returns what Space must leave as it is.
    void despuesDeActuarElEspacioNoDestruye_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("«Agregar partida…» y Return") << 0;
        QTest::newRow("F6 a un panel suelto") << 1;
        QTest::newRow("Esc en la ventana de la toma") << 2;
        QTest::newRow("una tarjeta arrancada") << 3;
        QTest::newRow("la guía al abrirse") << 4;
    }

    void despuesDeActuarElEspacioNoDestruye()
    {
        QFETCH(int, caso);
        const std::function<QString()> loQueQueda = actuar(caso);
        QVERIFY2(loQueQueda, "the action could not be done");
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(!espacioDestruye(foco), qPrintable(QStringLiteral("the focus went to ") + cual(foco)));
        QVERIFY2(!foco->accessibleName().isEmpty() || foco->inherits("Plano"), qPrintable(cual(foco)));
        QVERIFY2(!foco->accessibleName().startsWith(QStringLiteral("Quilvano")), qPrintable(cual(foco)));
        const QString antes = loQueQueda();
        cerrarLoQueSeAbra();
        QTest::keyClick(foco, Qt::Key_Space);
        QTest::qWait(400);
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
        QCOMPARE(loQueQueda(), antes);
        programa->estudio.regresarTodoALaVentana();
    }
};

QTEST_MAIN(FocoTrasActuar)
#include "tst_arranque_foco_tras_actuar.moc"
