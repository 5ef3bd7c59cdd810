// The Tab order after a change of view, made as a person makes it (the view's key, a click
// on a step, a step's action): from the frame's left side Tab reaches the new canvas's
// content first, then its card, and only then, past the right column, the status bar.

#include "Muestras.h"
#include "../tecleo/Programa.h"

#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Estudio/CajaDeHerramientas.h"
#include "Pantallas/Estudio/ColumnaDePanel.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <set>

namespace {

// The study window inside the frame the program puts it in.
VentanaEstudio* estudioDe(const Programa& p)
{
    // Null until the program has a window holding a study. The test checks that once; cambiar and
    // the Cambio rows use the result directly, so they may only run with the study open.
    QWidget* marco = p.ventana();
    return marco ? marco->findChild<VentanaEstudio*>() : nullptr;
}

// How cambiar makes the change: by the view's Ctrl shortcut, or by a click on the step that leads
// there.
enum class Como { tecla, clic };

// A step's row in the list, clicked where it shows; a row below the list's shown part is
// first scrolled to with the wheel.
void pulsarPaso(PasosDelProyecto* pasos, int i)
{
    // A row counts as reached once at least 20 px of it show, since zona shrinks with the list's
    // clipping. The cap of 20 turns ends the loop for a row that scrolling can't bring in.
    for (int vuelta = 0; vuelta < 20 && pasos->zona(PasosDelProyecto::renglon(i)).height() < 20; ++vuelta) {
        const QPointF donde = pasos->rect().center();
        // An angle delta of -120 is one notch of an ordinary wheel, turned so that the list moves
        // down. sendEvent delivers it at once, so the next turn of the loop reads the row's new
        // place.
        QWheelEvent rueda(donde, pasos->mapToGlobal(donde), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pasos, &rueda);
    }
    const QRectF fila = pasos->zona(PasosDelProyecto::renglon(i));
    // A failed check here leaves only this function. The failure stays recorded, and the test body
    // looks for it after the change has run.
    QVERIFY2(!fila.isEmpty(), "the step's row never shows");
    PULSAR_EN(pasos, fila.center().toPoint());
}

void cambiar(Programa& p, Vista vista, Como como)
{
    VentanaEstudio* v = estudioDe(p);
    if (como == Como::tecla) {
        // The shortcut is meant for the active window, so the study's window is made active before
        // the key is sent.
        QApplication::setActiveWindow(v->window());
        // The digit comes from the view's place in the enum: value 0 is Ctrl+1, value 2 is Ctrl+3.
        // Reordering the cases of Vista changes which key is pressed here.
        QTest::keyClick(v->window(), Qt::Key(Qt::Key_1 + int(Vista::Caso(vista))), Qt::ControlModifier);
        return;
    }
    const auto pasos = p.estudio.pasos();
    // The index in the project's steps is also the row's index in the list. The first step that
    // leads to the view is the one clicked.
    for (size_t i = 0; i < pasos.size(); ++i)
        if (pasos[i].paso.vista == vista)
            return pulsarPaso(v->columnaDerecha()->pasos(), int(i));
    QFAIL("no step leads to that view");
}

// A way to the state under test, from a window already open on another view.
struct Cambio {
    // Runs with the study window open and active, and returns once the view has changed. A check
    // that fails inside it ends only this call.
    std::function<void(Programa&)> hacer;
};

} // namespace

// Lets a Cambio travel in a QVariant, which is how a QTest column stores it and QFETCH reads it
// back.
Q_DECLARE_METATYPE(Cambio)

class PruebaOrdenAlCambiar : public QObject {
    Q_OBJECT
    Muestras::Carpeta carpeta;

private Q_SLOTS:
    void elLienzoNuevoVieneAntesDeLaBarraDeEstado_data()
    {
        QTest::addColumn<Cambio>("cambio");
        // Five views by two ways of changing give ten rows; the step action and the insulation
        // project add theirs below.
        const std::pair<Vista::Caso, const char*> vistas[] = {{Vista::recinto, "recinto"},   {Vista::medicion, "medición"},
                                                              {Vista::analisis, "análisis"}, {Vista::diseno, "diseño"},
                                                              {Vista::salidas, "salidas"}};
        // The lambdas copy vista and como into captures of their own, because they run long after
        // these loops have ended.
        for (const auto& [vista, nombre] : vistas)
            for (const auto& [como, dicho] : {std::pair{Como::tecla, "Ctrl+número"}, std::pair{Como::clic, "clic en el paso"}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(nombre), QString::fromUtf8(dicho))))
                    << Cambio{[vista = vista, como = como](Programa& p) {
                           // Away first: the view's canvas is made by the change under test.
                           p.estudio.ponerVista(vista == Vista::analisis ? Vista::recinto : Vista::analisis);
                           // Runs the event loop so the other view settles before the change that
                           // is being tested.
                           QTest::qWait(50);
                           cambiar(p, vista, como);
                           QTRY_COMPARE(p.estudio.vista(), Vista(vista));
                       }};
        QTest::newRow("acción de un paso") << Cambio{[](Programa& p) {
            p.estudio.ponerVista(Vista::analisis);
            QTest::qWait(50);
            // Which view the action leads to is left open; the row only asks that it differs from
            // this one.
            const Vista antes = p.estudio.vista();
            Boton* accion = nullptr;
            for (Boton* b : estudioDe(p)->columnaDerecha()->pasos()->findChildren<Boton*>())
                if (b->isVisible() && !accion)
                    accion = b;
            QVERIFY2(accion, "no step shows an action");
            PULSAR(accion);
            QTRY_VERIFY(p.estudio.vista() != antes);
        }};
        // The insulation canvas swaps its own content from view to view.
        for (const auto& [vista, nombre] : {std::pair{Vista::medicion, "aislamiento, medición"},
                                            std::pair{Vista::analisis, "aislamiento, análisis"}})
            QTest::newRow(nombre) << Cambio{[vista = vista](Programa& p) {
                p.estudio.abrir(EjemplosPro::aereo(), std::nullopt);
                // The project just opened is the last in the list. Making it the active one puts
                // its canvas on show, not the samples' canvas.
                p.estudio.ponerActivoID(p.estudio.abiertos().back().proyecto.id);
                p.estudio.ponerVista(Vista::recinto);
                QTest::qWait(50);
                cambiar(p, vista, Como::tecla);
                QTRY_COMPARE(p.estudio.vista(), Vista(vista));
            }};
    }

    void elLienzoNuevoVieneAntesDeLaBarraDeEstado()
    {
        QFETCH(Cambio, cambio);
        Programa p;
        Muestras::abrir(p.estudio);
        p.ventanas.abrirEstudio();
        VentanaEstudio* v = estudioDe(p);
        QVERIFY(v);
        // A fixed size gives each row the same layout, and so the same visible controls.
        v->window()->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowActive(v->window()));
        cambio.hacer(p);
        // The checks inside hacer return from the lambda, not from here. Without this test the
        // walk would go on in the wrong view and report a misleading order.
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(150);

        QWidget* lienzo = v->lienzo();
        // True for a visible card itself and for whatever lies inside it. Hidden cards don't
        // count.
        const auto enTarjeta = [v](QWidget* w) {
            for (CascaronDeTarjeta* t : v->findChildren<CascaronDeTarjeta*>())
                if (t->isVisible() && (t == w || t->isAncestorOf(w)))
                    return true;
            return false;
        };
        // A card can be a descendant of the canvas, so being inside the canvas is not enough: the
        // card's controls are taken out.
        const auto enElContenido = [&](QWidget* w) { return lienzo->isAncestorOf(w) && !enTarjeta(w); };
        const auto bajo = [](QWidget* raiz, QWidget* w) { return raiz && (raiz == w || raiz->isAncestorOf(w)); };
        const auto alLado = [&](QWidget* w) { return bajo(v->caja(), w) || bajo(v->columnaIzquierda(), w); };
        // What Tab should be able to land on. A widget with a focus proxy is left out because the
        // proxy takes the focus in its place, so it would never turn up in the walk.
        const auto esParada = [v](QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(v) && w->isEnabled() && !w->focusProxy();
        };
        std::set<QWidget*> contenido;
        QWidget* ultimaAlLado = nullptr;
        // The focus chain is a ring, so coming back to v ends the loop. This pass only collects
        // the stops that the Tab walk below has to meet.
        for (QWidget* w = v->nextInFocusChain(); w && w != v; w = w->nextInFocusChain()) {
            if (!esParada(w))
                continue;
            if (enElContenido(w))
                contenido.insert(w);
            // The last stop of the tool box wins. One of the options bar is kept only while no
            // tool box stop has been found: bar a, box c, bar b leaves c.
            if (bajo(v->caja(), w) || (bajo(v->barraDeOpciones(), w) && !(ultimaAlLado && bajo(v->caja(), ultimaAlLado))))
                ultimaAlLado = w;
        }
        QVERIFY2(!contenido.empty(), "the canvas has no stop");
        QVERIFY(ultimaAlLado);

        // From the tool box's last stop (the place bar's where no tools show), on through
        // the left column.
        ultimaAlLado->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), ultimaAlLado);
        // The numbers appear in the failure text: " 0:x 1:y 4:z" reads left side, content, status
        // bar, each with the first widget met there.
        enum Tramo { alLadoIzquierdo, delContenido, deLaTarjeta, otro, deLaBarraDeEstado };
        std::vector<Tramo> tramos;
        std::set<QWidget*> vistas;
        QString recorrido;
        // The cap ends the walk if Tab circles without reaching the status bar; the check on the
        // last stretch then fails.
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            const Tramo t = alLado(foco) ? alLadoIzquierdo
                            : enElContenido(foco) ? delContenido
                            : enTarjeta(foco) ? deLaTarjeta
                            : bajo(v->barraDeEstado(), foco) ? deLaBarraDeEstado : otro;
            if (t == delContenido)
                vistas.insert(foco);
            // Neighbouring stops of one kind are a single stretch: content, content, card, status
            // bar becomes 1, 2, 4.
            if (tramos.empty() || tramos.back() != t) {
                tramos.push_back(t);
                recorrido += QStringLiteral(" %1:%2").arg(int(t)).arg(Pulsar::nombreDe(foco));
            }
            if (t == deLaBarraDeEstado)
                break;
        }
        // Left side (maybe), content, card (maybe), the rest of the frame, status bar.
        std::vector<Tramo> sinLado(tramos.begin() + (!tramos.empty() && tramos.front() == alLadoIzquierdo), tramos.end());
        QVERIFY2(!sinLado.empty() && sinLado.front() == delContenido,
                 qPrintable(QStringLiteral("after the left side came:") + recorrido));
        QVERIFY2(sinLado.back() == deLaBarraDeEstado, qPrintable(QStringLiteral("never reached the status bar:") + recorrido));
        // The card and the rest of the frame are expected only if they were met, but in this order
        // and once each. Content, other, content, status bar fails, because the content comes
        // back.
        std::vector<Tramo> esperado{delContenido};
        for (Tramo t : {deLaTarjeta, otro})
            if (std::find(sinLado.begin(), sinLado.end(), t) != sinLado.end())
                esperado.push_back(t);
        esperado.push_back(deLaBarraDeEstado);
        QVERIFY2(sinLado == esperado, qPrintable(QStringLiteral("out of order:") + recorrido));
        // The right order could still skip a control, so the content stops met by Tab must be
        // exactly those collected from the chain.
        QVERIFY2(vistas == contenido, qPrintable(QStringLiteral("%1 of the canvas's %2 stops came before the status bar")
                                                    .arg(vistas.size())
                                                    .arg(contenido.size())));
    }
};

QTEST_MAIN(PruebaOrdenAlCambiar)
#include "tst_arranque_orden_al_cambiar_de_vista.moc"
