/*
 * Drives the row menu, the hover tints and the thin scroll bar with synthetic events and checks
 * the state a user would see. Hover is simulated by sending enter and leave events straight to the
 * widget, so the real pointer plays no part. State that flips at once is read right after the
 * event, while fades are polled until they arrive. Within a case the order of steps matters, since
 * each one starts from the hover, focus or scroll position left by the one before.
 */
#include "SistemaDeDiseno/Componentes/BarraFina.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/Resaltable.h"
#include "tests/Pulsar.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

void entrar(QWidget* w)
{
    // An enter event carries one point in widget, window and screen coordinates; all three are
    // derived from (2, 2) so that they agree.
    QEnterEvent evento(QPointF(2, 2), w->mapTo(w->window(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w, &evento);
}

void salir(QWidget* w)
{
    QEvent evento(QEvent::Leave);
    // sendEvent delivers before it returns, so the caller can check the effect on its next line.
    QCoreApplication::sendEvent(w, &evento);
}

} // namespace

class RenglonesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuDeRenglon_data()
    {
        QTest::addColumn<bool>("siempre");
        QTest::newRow("al pasar") << false;
        QTest::newRow("siempre") << true;
    }
    void menuDeRenglon()
    {
        QFETCH(bool, siempre);
        QWidget ventana;
        auto* columna = new QVBoxLayout(&ventana);
        // The window's focus starts in a field above the row, as in a list under a search.
        auto* campo = new QLineEdit;
        columna->addWidget(campo);
        auto* renglon = new QWidget;
        renglon->setFixedHeight(32);
        auto* contenido = new QLabel(QStringLiteral("Sala 1"), renglon);
        columna->addWidget(renglon);
        QStringList hechas;
        // The callback fills the menu it is handed, and the actions note their runs in hechas,
        // which tells the test what was triggered.
        auto* menu = new MenuDeRenglon(
            renglon,
            [&hechas](QMenu& m) {
                m.addAction(QStringLiteral("Renombrar"), [&hechas] { hechas << QStringLiteral("renombrar"); });
                m.addSeparator();
                m.addAction(QStringLiteral("Borrar"), [&hechas] { hechas << QStringLiteral("borrar"); });
            },
            siempre);
        ventana.resize(300, 100);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        auto* puntos = qobject_cast<BotonDePuntos*>(menu->boton());
        QVERIFY(puntos);
        // seVe is not Qt's own visibility: further down, Tab still reaches the button while seVe
        // is false, which a hidden widget would not allow.
        QCOMPARE(puntos->seVe(), siempre);
        QCOMPARE(MenuDeRenglon::visibleEn(contenido), siempre);
        // The window holds the row but is not inside it, so the answer is false even when the
        // button always shows.
        QCOMPARE(MenuDeRenglon::visibleEn(&ventana), false);

        entrar(renglon);
        QVERIFY(puntos->seVe());
        QVERIFY(MenuDeRenglon::visibleEn(contenido));
        // QRect::right() is left + width − 1, so this leaves 6 px free: in a row 200 wide the
        // button's last pixel is 193.
        QCOMPARE(menu->boton()->geometry().right(), renglon->width() - 7);
        QCOMPARE(menu->boton()->toolTip(), QStringLiteral("Más acciones"));
        QCOMPARE(menu->boton()->cursor().shape(), Qt::PointingHandCursor);
        salir(renglon);
        QCOMPARE(puntos->seVe(), siempre);
        QCOMPARE(MenuDeRenglon::visibleEn(contenido), siempre);

        // A right click anywhere opens the same items as the dots button.
        QContextMenuEvent derecho(QContextMenuEvent::Mouse, QPoint(10, 10), renglon->mapToGlobal(QPoint(10, 10)));
        // The pointer has left the row, so the right click must work without hover. The menu must
        // also open without blocking, or sendEvent would not return to the checks below.
        QCoreApplication::sendEvent(renglon, &derecho);
        QVERIFY(menu->menu());
        // The separator counts as an action, which puts Borrar at index 2.
        QCOMPARE(menu->menu()->actions().size(), 3);
        menu->menu()->actions().at(2)->trigger();
        menu->menu()->close();
        QCOMPARE(hechas, QStringList{QStringLiteral("borrar")});

        entrar(renglon);
        PULSAR(menu->boton());
        QTRY_VERIFY(menu->menu() && menu->menu()->isVisible());
        QCOMPARE(menu->menu()->actions().at(0)->text(), QStringLiteral("Renombrar"));
        menu->menu()->actions().at(0)->trigger();
        QCOMPARE(hechas.last(), QStringLiteral("renombrar"));
        menu->menu()->close();

        // From the keyboard, with the pointer away: Tab reaches the button, which shows
        // while it has the focus, and Space opens the items.
        salir(renglon);
        // Keyboard focus belongs to the active window, so focusWidget() can only be trusted once
        // this one is active.
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        campo->setFocus(Qt::OtherFocusReason);
        QCOMPARE(puntos->seVe(), siempre);
        QTest::keyClick(campo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), menu->boton());
        QVERIFY(puntos->seVe());
        QVERIFY(MenuDeRenglon::visibleEn(contenido));
        QTest::keyClick(menu->boton(), Qt::Key_Space);
        QTRY_VERIFY(menu->menu() && menu->menu()->isVisible());
        QCOMPARE(menu->menu()->actions().at(2)->text(), QStringLiteral("Borrar"));
        menu->menu()->close();
    }

    void resaltable()
    {
        QWidget ventana;
        auto* vista = new QWidget(&ventana);
        vista->setGeometry(10, 10, 100, 30);
        vista->setEnabled(false);
        Resaltable* tinte = Resaltable::sobre(vista, 6);
        ventana.show();
        // The tint covers the whole view, so it has to let mouse events through or it would take
        // the clicks meant for what lies under it.
        QVERIFY(tinte->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(tinte->geometry(), vista->rect());
        QCOMPARE(vista->cursor().shape(), Qt::PointingHandCursor);
        // It tints even inside a disabled group, and fades out on leaving.
        entrar(vista);
        QVERIFY(tinte->encima());
        QTRY_COMPARE(tinte->fase(), 1.0);
        salir(vista);
        QVERIFY(!tinte->encima());
        QTRY_COMPARE(tinte->fase(), 0.0);
    }

    // Across the zones of one painted view (rows, cards): the one left fades out while the
    // one entered fades in, neither at once; coming back picks the fade up where it is.
    void elResalteVaDeUnaZonaAOtra()
    {
        QWidget vista;
        auto* fundido = new FundidoDeResaltado(&vista);
        fundido->ponerEncima(QStringLiteral("a"));
        // No event loop has run since the change, so the fade still stands at its start.
        QCOMPARE(fundido->fase(QStringLiteral("a")), 0.0);
        QTRY_COMPARE(fundido->fase(QStringLiteral("a")), 1.0);
        fundido->ponerEncima(QStringLiteral("b"));
        QCOMPARE(fundido->fase(QStringLiteral("a")), 1.0);
        QCOMPARE(fundido->fase(QStringLiteral("b")), 0.0);
        // Waits until both fades are under way, so that going back to the first zone has to turn
        // an unfinished fade around.
        QTRY_VERIFY(fundido->fase(QStringLiteral("a")) < 1 && fundido->fase(QStringLiteral("b")) > 0);
        fundido->ponerEncima(QStringLiteral("a"));
        const double aVuelta = fundido->fase(QStringLiteral("a"));
        QVERIFY(aVuelta > 0 && aVuelta < 1);
        QTRY_COMPARE(fundido->fase(QStringLiteral("a")), 1.0);
        QTRY_COMPARE(fundido->fase(QStringLiteral("b")), 0.0);
        // A null key stands for no zone: the last one fades out, and the null key itself shows no
        // phase.
        fundido->ponerEncima(QString());
        QTRY_COMPARE(fundido->fase(QStringLiteral("a")), 0.0);
        QCOMPARE(fundido->fase(QString()), 0.0);
    }

    void resaltadoDeBoton()
    {
        Boton boton(QStringLiteral("Nada"), Boton::Estilo::fantasma);
        boton.setResaltado(6);
        boton.show();
        entrar(&boton);
        QTRY_COMPARE(boton.tinte(), 1.0);
        // Disabled, it never shows a tint but keeps the pointing hand.
        boton.setActivo(false);
        QTRY_COMPARE(boton.tinte(), 0.0);
        QCOMPARE(boton.cursor().shape(), Qt::PointingHandCursor);
        salir(&boton);
        entrar(&boton);
        // Polling for 0.0 would pass at once; the wait gives a tint that started after all the
        // time to show.
        QTest::qWait(200);
        QCOMPARE(boton.tinte(), 0.0);
    }

    void barraFina()
    {
        QWidget ventana;
        auto* columna = new QVBoxLayout(&ventana);
        auto* normal = new QScrollArea;
        auto* sinBarra = new QScrollArea;
        // This area and apagada have the same policy; the object name alone marks the one whose
        // bar must stay off.
        sinBarra->setObjectName(QStringLiteral("sin-barra"));
        sinBarra->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* apagada = new QScrollArea;
        apagada->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (QScrollArea* area : {normal, sinBarra, apagada}) {
            auto* alto = new QWidget;
            // 1000 px of content in an area 120 high needs the vertical bar, while 100 px of width
            // fits without a horizontal one.
            alto->setFixedSize(100, 1000);
            area->setWidget(alto);
            area->setFixedHeight(120);
            columna->addWidget(area);
        }
        ventana.resize(300, 420);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        BarraFina::ajustar(&ventana);
        auto* barra = qobject_cast<BarraFina*>(normal->verticalScrollBar());
        QVERIFY(barra);
        QCOMPARE(normal->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!qobject_cast<BarraFina*>(sinBarra->verticalScrollBar()));
        QCOMPARE(sinBarra->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(qobject_cast<BarraFina*>(apagada->verticalScrollBar()));
        QCOMPARE(apagada->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // Fitting again changes nothing.
        BarraFina::ajustar(&ventana);
        // Qt deletes the old bar when an area is given a new one, so a second fit that replaced it
        // would leave barra dangling.
        QCOMPARE(normal->verticalScrollBar(), barra);

        QTRY_VERIFY(barra->isVisible());
        // At rest the knob is 4 px wide, 2 px in from the right edge and, at value 0, 2 px from
        // the top. Under the pointer it widens to 7 at once.
        const QRectF perilla = barra->perilla();
        QCOMPARE(perilla.width(), 4.0);
        QCOMPARE(perilla.right(), barra->width() - 2.0);
        QCOMPARE(perilla.top(), 2.0);
        entrar(barra);
        QCOMPARE(barra->perilla().width(), 7.0);
        salir(barra);
        // Dragging the knob scrolls the content.
        QTest::mousePress(barra, Qt::LeftButton, {}, perilla.center().toPoint());
        QTest::mouseMove(barra, perilla.center().toPoint() + QPoint(0, 40));
        QTest::mouseRelease(barra, Qt::LeftButton, {}, perilla.center().toPoint() + QPoint(0, 40));
        QVERIFY(barra->value() > 0);
    }
};

QTEST_MAIN(RenglonesTest)
#include "tst_renglones.moc"
