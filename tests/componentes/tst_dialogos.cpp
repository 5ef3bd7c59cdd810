/*
 * Drives a veil that covers a window's content with a card, using real Qt key and mouse events on
 * windows that are shown first. The cases with a veil start from the same small fixture, hand a
 * card to mostrar() under a key and, where the case needs it, take it away with ocultar(). State
 * that must change at once is compared directly, while state that may settle later is polled with
 * the QTRY macros. The remaining cases use a card that is a window by itself, and a title bar
 * alone.
 */
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The card comes back without a parent, so the caller has to hand it on; the cases here pass it to
// mostrar().
Modal* tarjeta(const QString& titulo)
{
    auto* modal = new Modal(QStringLiteral("info"), titulo, QStringLiteral("Un párrafo que explica."), 420);
    modal->agregarBoton(new Boton(QStringLiteral("Cancelar")));
    modal->agregarBoton(new Boton(QStringLiteral("Aceptar"), Boton::Estilo::acento));
    return modal;
}

// Member order matters: the initialiser of boton uses fondo as its parent, so fondo has to be
// declared before it.
struct VentanaConVelo {
    ConVelo velo;
    QWidget* fondo = new QWidget;
    Boton* boton = new Boton(QStringLiteral("Detrás"), fondo);

    VentanaConVelo()
    {
        velo.setFondo(fondo);
        velo.resize(700, 500);
        velo.show();
        // A widget only reports hasFocus() in the active window, so the focus checks depend on
        // this activation.
        velo.activateWindow();
    }
};

// Counts the paints of a widget and of everything inside it.
class Contador : public QObject {
public:
    // The filter sits on the application because one installed on raiz would see only its own
    // events, not those of its descendants. The counter is held by reference, so the caller's int
    // must outlive this object.
    Contador(QWidget* raiz, int& cuantas) : raiz_(raiz), cuantas_(cuantas) { qApp->installEventFilter(this); }
    ~Contador() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // isAncestorOf() is false for the widget itself, hence the separate comparison with raiz_.
        // The isWidgetType() test comes first because it makes the static_cast valid.
        if (evento->type() == QEvent::Paint && objeto->isWidgetType()
            && (objeto == raiz_ || raiz_->isAncestorOf(static_cast<QWidget*>(objeto))))
            ++cuantas_;
        // Returning false lets the event go on to its widget, so counting does not suppress the
        // painting.
        return false;
    }

private:
    QWidget* raiz_;
    int& cuantas_;
};

} // namespace

class DialogosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The click and the focus change are tried while the card is up. Esc is then expected to emit
    // cerrar exactly once, and the test calls ocultar() itself afterwards.
    void escCierraYElVeloNo()
    {
        VentanaConVelo v;
        QVERIFY(QTest::qWaitForWindowExposed(&v.velo));
        Modal* modal = tarjeta(QStringLiteral("Nueva versión"));
        QSignalSpy cerrar(modal, &Modal::cerrar);
        v.velo.mostrar(QStringLiteral("version"), modal);
        QVERIFY(v.velo.mostrando());
        QVERIFY(modal->isVisible());
        // The content is never drawn again through an effect while veiled.
        QVERIFY(!v.fondo->graphicsEffect());
        // A click on the veil reaches neither the content below nor the dialog's close.
        QSignalSpy detras(v.boton, &Boton::pulsado);
        // The point goes from the button to the screen and back into the veil's coordinates, so
        // the click lands right over the button, 5 pixels inside its corner, but is delivered to
        // the veil.
        PULSAR_EN(&v.velo, v.velo.mapFromGlobal(v.boton->mapToGlobal(QPoint(5, 5))));
        QCOMPARE(detras.count(), 0);
        QCOMPARE(cerrar.count(), 0);
        // The keyboard cannot wander into the veiled content.
        v.boton->setFocus(Qt::TabFocusReason);
        QVERIFY(!v.boton->hasFocus());
        // Esc wherever the focus is in the window.
        QTest::keyClick(&v.velo, Qt::Key_Escape);
        QCOMPARE(cerrar.count(), 1);
        v.velo.ocultar();
        // mostrando() has to turn false as soon as ocultar() returns, whereas dialogo() below may
        // keep the card a little longer and is polled.
        QVERIFY(!v.velo.mostrando());
        QTRY_VERIFY(!v.fondo->graphicsEffect());
        QTRY_VERIFY(!v.velo.dialogo());
        // The same button and the same spy now count one press, which shows that the earlier zero
        // came from the veil and not from a button that never answers.
        PULSAR(v.boton);
        QCOMPARE(detras.count(), 1);
    }

    // Typing in a card (each key, each caret blink) repaints the card: the content behind
    // it is pictured once when the card comes up and not painted again until it goes.
    void loDeDetrasNoSeRepintaMientrasSeEscribe()
    {
        VentanaConVelo v;
        QVERIFY(QTest::qWaitForWindowExposed(&v.velo));
        int pinturasDetras = 0;
        // Installed before mostrar(), so that paints of the content caused by bringing the card up
        // are part of the baseline.
        Contador contador(v.fondo, pinturasDetras);
        Modal* modal = tarjeta(QStringLiteral("Nombre"));
        auto* campo = new QLineEdit;
        modal->setCuerpo(campo);
        v.velo.mostrar(QStringLiteral("nombre"), modal);
        // The baseline is read only once the card's own graphics effect is gone and 50 ms more
        // have let pending paints run. Read earlier, it could miss a late paint and blame it on
        // the typing.
        QTRY_VERIFY(!modal->graphicsEffect());
        QTest::qWait(50);
        const int alMostrar = pinturasDetras;
        // A baseline of zero would let the later equality hold even if the counter saw nothing.
        QVERIFY(alMostrar > 0);
        for (const char letra : {'c', 'i', 'n', 'c', 'o'}) {
            QTest::keyClick(campo, letra);
            // Runs the event loop between keys, so each letter's repaint really happens instead of
            // being merged with the next one.
            QTest::qWait(30);
        }
        QCOMPARE(campo->text(), QStringLiteral("cinco"));
        // With a baseline of 2, for example, the count must still be 2 after the five letters.
        QCOMPARE(pinturasDetras, alMostrar);
        // Gone, the content is live again.
        v.velo.ocultar();
        QTRY_VERIFY(!v.velo.dialogo());
        // update() only schedules a paint, so the count is polled until it rises above the
        // baseline.
        v.boton->update();
        QTRY_VERIFY(pinturasDetras > alMostrar);
    }

    // The dialog's own action took away the key that opened it: closed, it gives the
    // keyboard to what still stands where that key stood, not to nothing.
    void sinQuienLoAbrioElFocoQuedaDondeEstaba()
    {
        VentanaConVelo v;
        auto* parte = new QWidget(v.fondo);
        parte->setObjectName(QStringLiteral("pie"));
        parte->setGeometry(0, 100, 400, 60);
        auto* otra = new Boton(QStringLiteral("Otra"), parte);
        otra->setObjectName(QStringLiteral("otra"));
        auto* usar = new Boton(QStringLiteral("Usar"), parte);
        usar->setObjectName(QStringLiteral("usar"));
        usar->move(200, 0);
        // The fixture has already shown its window, and a child added to a visible parent stays
        // hidden until it is shown. Hidden, its buttons could not take the focus.
        parte->show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.velo));
        usar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(usar->hasFocus());
        v.velo.mostrar(QStringLiteral("guia"), tarjeta(QStringLiteral("Guía")));
        // focusWidget() may be null while the focus moves, so it is tested before being passed to
        // isAncestorOf().
        QTRY_VERIFY(QApplication::focusWidget() && v.velo.dialogo()->isAncestorOf(QApplication::focusWidget()));
        // Destroyed while the card is up, so the widget that had the focus before mostrar() no
        // longer exists when ocultar() looks for a place to return it.
        delete usar;
        v.velo.ocultar();
        // The focus must land on the sibling in the same part, not on the fixture's own button,
        // which also lives in the content. There is no polling: it has to be there when ocultar()
        // returns.
        QCOMPARE(QApplication::focusWidget(), otra);
    }

    void otraClaveReemplazaLaTarjeta()
    {
        VentanaConVelo v;
        QVERIFY(QTest::qWaitForWindowExposed(&v.velo));
        // QPointer becomes null when the card is destroyed, which lets the test watch the first
        // card's end without touching freed memory.
        QPointer<Modal> primera = tarjeta(QStringLiteral("Versión"));
        v.velo.mostrar(QStringLiteral("version"), primera);
        Modal* segunda = tarjeta(QStringLiteral("Borrar versión"));
        QSignalSpy cerrarSegunda(segunda, &Modal::cerrar);
        v.velo.mostrar(QStringLiteral("borrarVersion"), segunda);
        // Key and dialog must answer for the second card at once, while the first one is given
        // time to be destroyed.
        QCOMPARE(v.velo.clave(), QStringLiteral("borrarVersion"));
        QCOMPARE(v.velo.dialogo(), segunda);
        QVERIFY(v.velo.mostrando());
        QTRY_VERIFY(!primera);
        // Only the card on top answers Esc.
        QTest::keyClick(&v.velo, Qt::Key_Escape);
        QCOMPARE(cerrarSegunda.count(), 1);
    }

    void arrastreYDobleClic()
    {
        VentanaConVelo v;
        QVERIFY(QTest::qWaitForWindowExposed(&v.velo));
        Modal* modal = tarjeta(QStringLiteral("Forma"));
        v.velo.mostrar(QStringLiteral("forma"), modal);
        // Resting position before any drag; both the moved and the restored positions are measured
        // against it.
        const QPoint centrada = modal->pos();
        BarraDeTitulo* barra = modal->barra();
        // Positions in the window: the bar moves under the pointer while dragging.
        const auto arrastrar = [barra](QPoint desde, QPoint hasta) {
            // Both ends are fixed in screen coordinates before the press. Each later event maps
            // them back through the bar's current place, since a point in the bar's own
            // coordinates would shift along with the card.
            const QPoint inicio = barra->mapToGlobal(desde);
            const QPoint fin = barra->mapToGlobal(hasta);
            QTest::mousePress(barra, Qt::LeftButton, {}, desde);
            QTest::mouseMove(barra, barra->mapFromGlobal((inicio + fin) / 2));
            QTest::mouseMove(barra, barra->mapFromGlobal(fin));
            QTest::mouseRelease(barra, Qt::LeftButton, {}, barra->mapFromGlobal(fin));
        };
        arrastrar(QPoint(200, 10), QPoint(260, 30));
        // The pointer went from (200, 10) to (260, 30), so the offset is (60, 20).
        QCOMPARE(modal->desplazamiento(), QPointF(60, 20));
        QCOMPARE(modal->pos(), centrada + QPoint(60, 20));
        // The second drag continues from where the first one left the card.
        arrastrar(QPoint(200, 10), QPoint(190, 10));
        // The second drag adds (-10, 0) to the (60, 20) already there, giving (50, 20); starting
        // again from zero would give (-10, 0).
        QCOMPARE(modal->desplazamiento(), QPointF(50, 20));
        QTest::mouseDClick(barra, Qt::LeftButton, {}, QPoint(200, 10));
        // The way back to the centre may take time, so the offset is polled and the position
        // compared once it reaches zero.
        QTRY_COMPARE(modal->desplazamiento(), QPointF());
        QCOMPARE(modal->pos(), centrada);
    }

    // The card is built with false as its last argument and shown without a veil. A double click
    // on its bar must leave the offset at zero, and its close button must emit cerrar once.
    void tarjetaQueEsLaVentanaNoSeDesplaza()
    {
        Modal modal(QStringLiteral("gear"), QStringLiteral("Ajustes"), QStringLiteral("Texto."), 420, false);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        QTest::mouseDClick(modal.barra(), Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(modal.desplazamiento(), QPointF());
        QSignalSpy cerrar(&modal, &Modal::cerrar);
        PULSAR(modal.barra()->botonDeCierre());
        QCOMPARE(cerrar.count(), 1);
    }

    void barraDeTitulo_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("contexto");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("solo título") << QStringLiteral("Nueva versión") << QString() << QStringLiteral("NUEVA VERSIÓN");
        QTest::newRow("con contexto") << QStringLiteral("Toma") << QStringLiteral("posición 2")
                                      << QStringLiteral("TOMA · POSICIÓN 2");
        // A context without a title yields an empty label, with neither the context nor the
        // separator.
        QTest::newRow("sin título no hay contexto") << QString() << QStringLiteral("posición 2") << QString();
    }
    void barraDeTitulo()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, contexto);
        QFETCH(QString, rotulo);
        BarraDeTitulo barra(titulo);
        barra.setContexto(contexto);
        QCOMPARE(barra.rotuloMostrado(), rotulo);
        // The height must be 28 in each row, including the one whose label is empty.
        QCOMPARE(barra.sizeHint().height(), 28);
    }
};

// Provides main() with a QApplication. The .moc include after it is needed because a Q_OBJECT
// class is declared in a .cpp.
QTEST_MAIN(DialogosTest)
#include "tst_dialogos.moc"
