/*
 * Drives the form widgets with simulated clicks and keys and checks what a user of each widget can
 * observe: the value held, the text shown, the signals sent, the focus and some geometry. Slots
 * ending in _data fill a table, and the slot of the same name without that suffix runs once per
 * row, fetching the columns by name. The usual path is to build the widget, show it in a window,
 * wait until it is exposed, attach a QSignalSpy, send input and compare. Spies are attached after
 * set-up where just the later changes should count, so moving one changes the expected totals.
 */
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <QVBoxLayout>

namespace {

// A window holding the component under test and a plain field to move the focus to.
struct Ventana {
    // Held by value, so the widgets parented to it are destroyed when the Ventana goes out of
    // scope at the end of a test.
    QWidget ventana;
    // Created without a parent; the layout gives it to the window. Setting the focus here is how a
    // test makes the tested field lose it.
    QLineEdit* otro = new QLineEdit;

    // Takes over ownership of probado, because adding it to the window's layout reparents it. It
    // must therefore be allocated with new and not be deleted by the test.
    explicit Ventana(QWidget* probado)
    {
        auto* columna = new QVBoxLayout(&ventana);
        columna->addWidget(probado);
        columna->addWidget(otro);
        ventana.resize(320, 120);
        ventana.show();
        // Focus needs an active window: hasFocus() stays false in an inactive one, and many tests
        // below rely on it.
        ventana.activateWindow();
    }
};

} // namespace

// QTest runs the private slots as test functions, in the order they are declared. Each one builds
// its own widgets, so none depends on what another left behind.
class CamposTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The search box draws its ring when the keyboard brings the focus to it, and when the
    // program puts it there while the person works with the keyboard; not after a click.
    void laBusquedaDibujaSuAnillo_data()
    {
        // The focus reason travels through the table as a plain int and is cast back to
        // Qt::FocusReason where the focus is set.
        QTest::addColumn<int>("razon");
        QTest::addColumn<bool>("conTeclado");
        QTest::addColumn<bool>("anillo");
        // The first two rows set the reason against the last input: Tab draws the ring even after
        // a click, and a mouse reason draws none even after a key. The last two share
        // OtherFocusReason, so there the last input alone decides.
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << false << true;
        QTest::newRow("clic") << int(Qt::MouseFocusReason) << true << false;
        QTest::newRow("el programa, tras una tecla") << int(Qt::OtherFocusReason) << true << true;
        QTest::newRow("el programa, tras un clic") << int(Qt::OtherFocusReason) << false << false;
    }
    void laBusquedaDibujaSuAnillo()
    {
        QFETCH(int, razon);
        QFETCH(bool, conTeclado);
        QFETCH(bool, anillo);
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* antes = new QLineEdit;
        auto* caja = new CajaDeBusqueda(QStringLiteral("Buscar"));
        capa->addWidget(antes);
        capa->addWidget(caja);
        // Created before the first key or click is sent and kept alive for the whole row, since
        // Foco::conTeclado() is read after that input.
        Foco::VigiaDelTeclado vigia;
        ventana.show();
        // The window must be active before the focus moves, otherwise the hasFocus() check further
        // down could not hold.
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        antes->setFocus();
        // Shift counts as keyboard input but types nothing, so the field it goes to stays
        // unchanged.
        if (conTeclado)
            QTest::keyClick(antes, Qt::Key_Shift);
        else
            QTest::mouseClick(antes, Qt::LeftButton);
        // Checks the starting condition by itself, so that a failure here is not mistaken for a
        // wrong ring.
        QCOMPARE(Foco::conTeclado(), conTeclado);
        caja->edicion()->setFocus(Qt::FocusReason(razon));
        QVERIFY(caja->edicion()->hasFocus());
        QCOMPARE(caja->conAnillo(), anillo);
        // Losing the focus removes the ring even when the reason is Tab, which would draw it on
        // the widget that gains the focus.
        antes->setFocus(Qt::TabFocusReason);
        QVERIFY(!caja->conAnillo());
    }

    // Each row gives a starting value, what is typed, how the entry ends, and the value, text and
    // number of valorCambiado signals expected afterwards.
    void campoNumerico_data()
    {
        QTest::addColumn<double>("inicial");
        // The least number of decimals shown, not a rounding: 1.5 with 2 decimals reads 1.50,
        // while 2.75 with 0 decimals still reads 2.75.
        QTest::addColumn<int>("decimales");
        QTest::addColumn<bool>("conRango");  // 0 … 100
        QTest::addColumn<bool>("escribe");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("conRetorno");  // else the focus leaves
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<int>("avisos");

        // A field shows what it holds, with the digits a finer value needs.
        QTest::newRow("visitar sin escribir no redondea") << 2.75 << 0 << false << false << QString() << false << 2.75
                                                          << QStringLiteral("2.75") << 0;
        QTest::newRow("retorno sin escribir") << 2.75 << 0 << false << false << QString() << true << 2.75
                                              << QStringLiteral("2.75") << 0;
        // A comma is read as the decimal separator, but the field writes the number back with a
        // point.
        QTest::newRow("coma decimal") << 0.0 << 2 << false << true << QStringLiteral("1,5") << true << 1.5
                                      << QStringLiteral("1.50") << 1;
        QTest::newRow("negativo") << 0.0 << 2 << false << true << QStringLiteral("-3") << false << -3.0
                                  << QStringLiteral("-3.00") << 1;
        // Exponents are read by no field: "1e3" is refused as a mistyped number.
        QTest::newRow("exponente") << 0.0 << 1 << false << true << QStringLiteral("1e3") << false << 0.0
                                   << QStringLiteral("0.0") << 0;
        QTest::newRow("sin cero delante") << 0.0 << 2 << false << true << QStringLiteral(".5") << true << 0.5
                                          << QStringLiteral("0.50") << 1;
        // The decimals do not limit what can be entered either: 2.75 typed into a field of 0
        // decimals is held as 2.75, not as 3.
        QTest::newRow("escrito se guarda entero") << 1.0 << 0 << false << true << QStringLiteral("2.75") << true
                                                  << 2.75 << QStringLiteral("2.75") << 1;
        // Typing the number already held is a valid entry but no change, so no signal is sent.
        QTest::newRow("mismo valor no avisa") << 4.0 << 2 << false << true << QStringLiteral("4") << true << 4.0
                                              << QStringLiteral("4.00") << 0;
        // Each of these leaves 7.25 in place without a signal. Among them are a number with a
        // space on either side, one too large for a double, one with two separators, and the empty
        // text, which does not count as zero.
        for (const char* malo : {"5 m", "nan", "inf", "-inf", "1e999", "abc", " 5", "5 ", "", "1.2.3", "+", "e5",
                                 "0x10", "1,5,0"})
            QTest::addRow("rechaza «%s»", malo)
                << 7.25 << 2 << false << true << QString::fromLatin1(malo) << false << 7.25 << QStringLiteral("7.25")
                << 0;
        // Outside the range an entry is refused, never brought to the nearer end.
        QTest::newRow("rango por arriba") << 50.0 << 0 << true << true << QStringLiteral("150") << true << 50.0
                                          << QStringLiteral("50") << 0;
        QTest::newRow("rango por abajo") << 50.0 << 0 << true << true << QStringLiteral("-5") << false << 50.0
                                         << QStringLiteral("50") << 0;
        // The upper end belongs to the range: 100 is accepted in 0 … 100, where 150 is refused.
        QTest::newRow("en el borde del rango") << 50.0 << 0 << true << true << QStringLiteral("100") << true << 100.0
                                               << QStringLiteral("100") << 1;
        QTest::newRow("dentro del rango") << 50.0 << 1 << true << true << QStringLiteral("12,25") << true << 12.25
                                          << QStringLiteral("12.25") << 1;
    }
    // Plays one visit to the field: click into it, perhaps type, perhaps press Return, then move
    // the focus away. Value, text and signals are compared after the focus has left.
    void campoNumerico()
    {
        QFETCH(double, inicial);
        QFETCH(int, decimales);
        QFETCH(bool, conRango);
        QFETCH(bool, escribe);
        QFETCH(QString, entrada);
        QFETCH(bool, conRetorno);
        QFETCH(double, valor);
        QFETCH(QString, mostrado);
        QFETCH(int, avisos);

        auto* campo = new CampoNumerico(inicial, QStringLiteral("m"), decimales, 90);
        if (conRango)
            campo->setRango(std::pair{0.0, 100.0});
        Ventana v(campo);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        // Attached after the starting value and the range are set, so it counts what the visit
        // itself causes.
        QSignalSpy cambiado(campo, &CampoNumerico::valorCambiado);
        PULSAR(campo->edicion());
        QVERIFY(campo->edicion()->hasFocus());
        if (escribe) {
            // Selecting and deleting first matters for the row with an empty entry: keyClicks
            // sends nothing for it, and without the Delete the old number would still stand in the
            // field.
            campo->edicion()->selectAll();
            QTest::keyClick(campo->edicion(), Qt::Key_Delete);
            QTest::keyClicks(campo->edicion(), entrada);
        }
        // Return commits the entry and keeps the focus in the field.
        if (conRetorno) {
            QTest::keyClick(campo->edicion(), Qt::Key_Return);
            QVERIFY(campo->edicion()->hasFocus());
        }
        // Rows that pressed Return leave the field as well, so their expected count of 1 also
        // proves that leaving does not report the same entry a second time.
        v.otro->setFocus();
        QVERIFY(!campo->edicion()->hasFocus());
        QCOMPARE(campo->valor(), valor);
        QCOMPARE(campo->textoMostrado(), mostrado);
        QCOMPARE(cambiado.count(), avisos);
        // Guarded because last() must not be called on an empty list, which is what the spy holds
        // when no signal is expected.
        if (avisos)
            QCOMPARE(cambiado.last().at(0).toDouble(), valor);
    }

    // A refused entry says which values the field takes, in the field's own words when it
    // has them; typing again clears the message.
    void campoNumericoDiceQuePorQueRehusa_data()
    {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<bool>("excluido");
        QTest::addColumn<QString>("propio");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("mensaje");
        // An infinite maximum stands for no upper end, and the message then names the lower end
        // alone.
        const double sinTope = std::numeric_limits<double>::infinity();
        QTest::newRow("entre") << 2.0 << 20.0 << false << QString() << "25" << "Tiene que estar entre 2.00 y 20.00 m";
        // With the lower end excluded, 0 itself is refused and the wording changes from "entre" to
        // "mayor que"; the upper end is still described as included.
        QTest::newRow("mayor que cero") << 0.0 << 5.4 << true << QString() << "0" << "Tiene que ser mayor que 0.00 y hasta 5.40 m";
        QTest::newRow("sin tope") << 0.5 << sinTope << false << QString() << "0.2" << "Tiene que ser al menos 0.50 m";
        QTest::newRow("sin tope y sin cero") << 0.0 << sinTope << true << QString() << "-1" << "Tiene que ser mayor que 0.00 m";
        // The ends follow the same display rule as the value: 0.005 keeps its third decimal in a
        // field of 2, instead of being shown rounded.
        QTest::newRow("un borde fino") << 0.005 << 1.0 << false << QString() << "0" << "Tiene que estar entre 0.005 y 1.00 m";
        // Words given through setMensaje replace the generated sentence whole, with no range or
        // unit added.
        QTest::newRow("sus palabras") << 1.0 << 9.0 << false << "Cabe de 1 a 9" << "10" << "Cabe de 1 a 9";
    }
    void campoNumericoDiceQuePorQueRehusa()
    {
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(bool, excluido);
        QFETCH(QString, propio);
        QFETCH(QString, entrada);
        QFETCH(QString, mensaje);
        auto* campo = new CampoNumerico(1, QStringLiteral("m"), 2, 90);
        // Setting a range does not touch the value already held. In the first row the field holds
        // 1, outside 2 … 20, and the checks below still expect 1.0.
        campo->setRango(std::pair{minimo, maximo}, excluido);
        if (!propio.isEmpty())
            campo->setMensaje(propio);
        Ventana v(campo);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        QSignalSpy rehusado(campo, &CampoNumerico::rehusado);
        QSignalSpy cambiado(campo, &CampoNumerico::valorCambiado);
        PULSAR(campo->edicion());
        campo->edicion()->selectAll();
        // No Delete is needed here as no row has an empty entry: the first character typed
        // replaces the selection.
        QTest::keyClicks(campo->edicion(), entrada);
        QTest::keyClick(campo->edicion(), Qt::Key_Return);
        QCOMPARE(campo->mensaje(), mensaje);
        // One Return gives one refusal, and valorCambiado stays silent because the value has not
        // moved.
        QCOMPARE(rehusado.count(), 1);
        QCOMPARE(cambiado.count(), 0);
        QCOMPARE(campo->valor(), 1.0);
        // What was typed stays for correction; typing again clears the message.
        QCOMPARE(campo->textoMostrado(), entrada);
        // The message goes away on typing, not on a valid result: no Return has been sent yet, so
        // the new text has not been judged.
        QTest::keyClicks(campo->edicion(), QStringLiteral("2"));
        QVERIFY(campo->mensaje().isEmpty());
        // Left without a correction the field goes back to what it holds, the message kept.
        campo->edicion()->selectAll();
        QTest::keyClicks(campo->edicion(), entrada);
        QTest::keyClick(campo->edicion(), Qt::Key_Return);
        QCOMPARE(campo->mensaje(), mensaje);
        // Leaving after a refusal restores the text from the held value: the entry is dropped,
        // 1.00 is shown again and no change is reported.
        v.otro->setFocus();
        QCOMPARE(campo->valor(), 1.0);
        QCOMPARE(campo->textoMostrado(), QStringLiteral("1.00"));
        QCOMPARE(cambiado.count(), 0);
    }

    // A field whose rule is to limit holds a number beyond its range at the nearer end;
    // what is no number is still refused where it can be seen, as in any field.
    void campoNumericoQueAcota_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mensaje");
        // The sentence expected when the entry is no number. Numbers beyond the range are moved to
        // its end and leave no message.
        const QString rango = QStringLiteral("Tiene que estar entre 1 y 365 días");
        QTest::newRow("dentro") << "90" << 90.0 << QString();
        // Three hundred nines are close to 1e300, still within what a double can hold, so this is
        // a finite number far above the range and ends at 365.
        QTest::newRow("desmedido") << QString(300, QLatin1Char('9')) << 365.0 << QString();
        QTest::newRow("de más") << "1000000000000000" << 365.0 << QString();
        // Read as an exponent this would be 1000 and end at 365. It is refused as text instead, so
        // the field keeps 30.
        QTest::newRow("exponente") << "1e3" << 30.0 << rango;
        QTest::newRow("negativo") << "-3" << 1.0 << QString();
        QTest::newRow("letras") << "abc" << 30.0 << rango;
        QTest::newRow("nada") << "" << 30.0 << rango;
        // Limiting does not round: 3.2 lies inside 1 … 365 and is held as it is, although the
        // field has 0 decimals.
        QTest::newRow("coma decimal") << "3,2" << 3.2 << QString();
    }
    void campoNumericoQueAcota()
    {
        QFETCH(QString, entrada);
        QFETCH(double, valor);
        QFETCH(QString, mensaje);
        auto* campo = new CampoNumerico(30, QStringLiteral("días"), 0, 90);
        // Fuera::acotar selects the limiting behaviour; the tests above call setRango without it
        // and expect a refusal.
        campo->setRango(Rango{1, 365}, CampoNumerico::Fuera::acotar);
        Ventana v(campo);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        QSignalSpy rehusado(campo, &CampoNumerico::rehusado);
        PULSAR(campo->edicion());
        campo->edicion()->selectAll();
        // Needed for the row that types nothing, which must meet an empty field and not the old
        // 30.
        QTest::keyClick(campo->edicion(), Qt::Key_Delete);
        QTest::keyClicks(campo->edicion(), entrada);
        QTest::keyClick(campo->edicion(), Qt::Key_Return);
        QCOMPARE(campo->valor(), valor);
        QCOMPARE(campo->mensaje(), mensaje);
        // Ties the signal to the message: a refused entry gives one of each, a limited one gives
        // neither.
        QCOMPARE(rehusado.count(), mensaje.isEmpty() ? 0 : 1);
        // Whichever way the entry went, the value ends inside the range. rango() can be
        // dereferenced here because a range was set above.
        QVERIFY(campo->rango()->admite(campo->valor()));
    }

    // Without a range a field takes any finite number, and still says so of what is none.
    void campoSinRangoDiceQueNoEsNumero()
    {
        auto* campo = new CampoNumerico(7.25, QStringLiteral("m"), 2, 90);
        Ventana v(campo);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        PULSAR(campo->edicion());
        campo->edicion()->selectAll();
        QTest::keyClicks(campo->edicion(), QStringLiteral("abc"));
        QTest::keyClick(campo->edicion(), Qt::Key_Return);
        // With no range to describe, the message just asks for a number, and the value stays as it
        // was.
        QCOMPARE(campo->mensaje(), QStringLiteral("Tiene que ser un número"));
        QCOMPARE(campo->valor(), 7.25);
    }

    void campoNumericoGuardaLoEscritoFrenteAFuera()
    {
        auto* campo = new CampoNumerico(1, {}, 2, 90);
        Ventana v(campo);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        campo->setValor(2);
        // Focused but untouched, the field follows the value.
        QCOMPARE(campo->textoMostrado(), QStringLiteral("2.00"));
        PULSAR(campo->edicion());
        campo->edicion()->selectAll();
        QTest::keyClicks(campo->edicion(), QStringLiteral("9"));
        // A value arriving from elsewhere while typing keeps the typed text; the entry wins.
        campo->setValor(5);
        QCOMPARE(campo->textoMostrado(), QStringLiteral("9"));
        // Attached after setValor(5), so the single signal expected below is the commit of the
        // typed 9.
        QSignalSpy cambiado(campo, &CampoNumerico::valorCambiado);
        // Leaving commits the 9 that was typed over the 2, although the value had become 5 in the
        // meantime.
        v.otro->setFocus();
        QCOMPARE(campo->valor(), 9.0);
        QCOMPARE(cambiado.count(), 1);
        // A NaN passed by the program is ignored and the field keeps 9.
        campo->setValor(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(campo->valor(), 9.0);
    }

    // A click on the unit caption inside the box is a click in the field: the digits
    // typed next replace the value.
    void unClicEnLaUnidadEnfocaElCampo()
    {
        auto* campo = new CampoNumerico(12, QStringLiteral("kg/m²"), 1, 110);
        Ventana v(campo);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        // The focus is moved away first, so that finding it in the field afterwards proves the
        // click put it there.
        v.otro->setFocus();
        // findChild returns a single match, so the text is compared to make sure it is the unit.
        // The pointer is tested first because findChild gives null when nothing matches.
        auto* unidad = campo->findChild<Texto*>();
        QVERIFY(unidad && unidad->text() == QStringLiteral("kg/m²"));
        PULSAR(unidad);
        QVERIFY(campo->edicion()->hasFocus());
        QSignalSpy cambiado(campo, &CampoNumerico::valorCambiado);
        // The keys go to whatever widget has the focus, not to the field by name, as with a real
        // keyboard. The result is 25.5 only if the click also selected the old 12; otherwise the
        // digits would mix with it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(cambiado.count(), 1);
        QCOMPARE(campo->valor(), 25.5);
    }

    void deslizador_data()
    {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<double>("valor");
        // The track runs from x = 6 to x = 206 in a 212-wide slider over −10 … 10.
        QTest::newRow("extremo izquierdo") << 6 << 6 << -10.0;
        // Position 106 is (106 − 6) / 200 = 0.5 of the track, and −10 + 0.5 × 20 = 0.
        QTest::newRow("mitad") << 20 << 106 << 0.0;
        // A drag that goes on past either end of the track holds the value at that end of the
        // range.
        QTest::newRow("más allá de la derecha") << 100 << 400 << 10.0;
        QTest::newRow("más allá de la izquierda") << 100 << -50 << -10.0;
    }
    void deslizador()
    {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(double, valor);
        Deslizador deslizador(3, -10, 10);
        // The expected values depend on this width, because the positions in the table are
        // computed for a track of 200 pixels.
        deslizador.setFixedWidth(212);
        deslizador.show();
        QVERIFY(QTest::qWaitForWindowExposed(&deslizador));
        QSignalSpy cambiado(&deslizador, &Deslizador::valorCambiado);
        QTest::mousePress(&deslizador, Qt::LeftButton, {}, QPoint(desde, 8));
        // An intermediate step makes this a drag and not a single jump: from 20 to 106 it passes x
        // = 63.
        QTest::mouseMove(&deslizador, QPoint((desde + hasta) / 2, 8));
        QTest::mouseMove(&deslizador, QPoint(hasta, 8));
        QTest::mouseRelease(&deslizador, Qt::LeftButton, {}, QPoint(hasta, 8));
        QCOMPARE(deslizador.valor(), valor);
        // In the first row press, moves and release all fall on x = 6, and two reports are still
        // expected, so a repeated value is reported again.
        QVERIFY(cambiado.count() >= 2);
        QCOMPARE(cambiado.last().at(0).toDouble(), valor);
    }

    void deslizadorConTeclasYRangoVacio()
    {
        Deslizador deslizador(0, 0, 100);
        deslizador.resize(200, 16);
        deslizador.show();
        deslizador.setFocus();
        QTest::keyClick(&deslizador, Qt::Key_Right);
        QCOMPARE(deslizador.valor(), 1.0);
        QTest::keyClick(&deslizador, Qt::Key_End);
        QCOMPARE(deslizador.valor(), 100.0);
        // At the upper end another step to the right changes nothing.
        QTest::keyClick(&deslizador, Qt::Key_Right);
        QCOMPARE(deslizador.valor(), 100.0);
        // With both ends equal the range has no length to divide a position by. Clicks and keys
        // must then leave the value alone and send no signal; the spy starts after this call, so
        // it covers the input alone.
        deslizador.setRango(5, 5);
        QSignalSpy cambiado(&deslizador, &Deslizador::valorCambiado);
        PULSAR_EN(&deslizador, QPoint(50, 8));
        QTest::keyClick(&deslizador, Qt::Key_Left);
        QCOMPARE(cambiado.count(), 0);
    }

    void teclasPorClicYFlechas()
    {
        // Each option pairs the value that is reported with the label that is drawn.
        const QList<Opcion> opciones{{QStringLiteral("a"), QStringLiteral("Claro")},
                                     {QStringLiteral("b"), QStringLiteral("Oscuro")},
                                     {QStringLiteral("c"), QStringLiteral("Sistema")}};
        auto* teclas = new Teclas(opciones, QStringLiteral("a"));
        // The caller owns the value: it follows each choice.
        connect(teclas, &Teclas::elegida, teclas, &Teclas::setValor);
        Ventana v(teclas);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        QSignalSpy elegida(teclas, &Teclas::elegida);
        // Keys are counted from 0, so index 2 is the third key, whose value is "c".
        PULSAR_EN(teclas, teclas->rectDeTecla(2).center().toPoint());
        QCOMPARE(teclas->valor(), QVariant(QStringLiteral("c")));
        QCOMPARE(teclas->indiceElegido(), 2);
        // Clicking the lit key reports it again.
        PULSAR_EN(teclas, teclas->rectDeTecla(2).center().toPoint());
        QCOMPARE(elegida.count(), 2);
        teclas->setFocus(Qt::TabFocusReason);
        QTest::keyClick(teclas, Qt::Key_Left);
        QCOMPARE(teclas->valor(), QVariant(QStringLiteral("b")));
        // The first Left goes from "b" to "a"; the second finds no key further left and stays
        // there instead of wrapping round to the last.
        QTest::keyClick(teclas, Qt::Key_Left);
        QTest::keyClick(teclas, Qt::Key_Left);
        QCOMPARE(teclas->valor(), QVariant(QStringLiteral("a")));
        QTest::keyClick(teclas, Qt::Key_End);
        QCOMPARE(teclas->indiceElegido(), 2);
    }

    void teclasDeslizanSoloTrasUnaEleccion()
    {
        // Values here start at 1 and key positions at 0, so value 2 is the key at index 1.
        Teclas teclas({{1, QStringLiteral("Uno")}, {2, QStringLiteral("Dos")}, {3, QStringLiteral("Tres")}}, 1);
        connect(&teclas, &Teclas::elegida, &teclas, &Teclas::setValor);
        teclas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&teclas));
        // A value set from outside jumps.
        teclas.setValor(2);
        // The thumb's rectangle is optional, so the expected one is wrapped to give both sides the
        // same type.
        QCOMPARE(teclas.rectDelPulgar(), std::optional<QRectF>(teclas.rectDeTecla(1)));
        // One chosen by a click slides there with the spring.
        PULSAR_EN(&teclas, teclas.rectDeTecla(2).center().toPoint());
        // Read straight after the click, while the thumb is still on its way; waiting before this
        // line would let it arrive and make the check fail.
        QVERIFY(teclas.rectDelPulgar() != std::optional<QRectF>(teclas.rectDeTecla(2)));
        // QTRY_COMPARE keeps the event loop running while it retries, which lets the animation
        // advance until the thumb rests on the key.
        QTRY_COMPARE(teclas.rectDelPulgar(), std::optional<QRectF>(teclas.rectDeTecla(2)));
    }

    void teclasSinQueElDuenoCambie()
    {
        // Here elegida is not connected to setValor, so a choice is reported and the value stays
        // with the first key.
        Teclas teclas({{1, QStringLiteral("Uno")}, {2, QStringLiteral("Dos")}}, 1);
        teclas.show();
        QSignalSpy elegida(&teclas, &Teclas::elegida);
        PULSAR_EN(&teclas, teclas.rectDeTecla(1).center().toPoint());
        QCOMPARE(elegida.count(), 1);
        QCOMPARE(elegida.last().at(0), QVariant(2));
        // A click lights nothing by itself.
        QCOMPARE(teclas.indiceElegido(), 0);
        // A value that none of the options has leaves no key chosen, and the index becomes -1.
        teclas.setValor(7);
        QCOMPARE(teclas.indiceElegido(), -1);
    }

    void teclasCrecen()
    {
        QWidget ventana;
        auto* columna = new QVBoxLayout(&ventana);
        auto* natural = new Teclas({{1, QStringLiteral("Uno")}, {2, QStringLiteral("Dos")}}, 1);
        auto* crece = new Teclas({{1, QStringLiteral("Uno")}, {2, QStringLiteral("Dos")}}, 1);
        crece->setCrece(true);
        // Aligned to the left, the first strip keeps its preferred width; the second has no
        // alignment and can take the whole row.
        columna->addWidget(natural, 0, Qt::AlignLeft);
        columna->addWidget(crece);
        ventana.resize(500, 100);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(natural->width(), natural->sizeHint().width());
        QVERIFY(crece->width() > 400);
        // The keys themselves have to spread, not just the widget around them: the last one must
        // end beyond x = 400.
        QVERIFY(crece->rectDeTecla(1).right() > 400);
    }

    // Offered less than their natural width (a longer translation), growing keys stay in
    // the widget, side by side, each at least as wide as its label at the smallest step;
    // offered enough, they keep their natural widths.
    void teclasEstrechasBajanDeTamano_data()
    {
        QTest::addColumn<int>("ancho");
        // Tells whether the strip's preferred width fits into ancho; the test checks it against
        // the real size hint.
        QTest::addColumn<bool>("natural");
        QTest::newRow("holgadas") << 400 << true;
        QTest::newRow("justas") << 239 << false;
        QTest::newRow("muy justas") << 228 << false;
    }
    void teclasEstrechasBajanDeTamano()
    {
        QFETCH(int, ancho);
        QFETCH(bool, natural);
        const QStringList nombres{QStringLiteral("Elemente"), QStringLiteral("Öffnungen"), QStringLiteral("Materialien")};
        QWidget ventana;
        auto* columna = new QVBoxLayout(&ventana);
        // Without margins the strip gets exactly the window's width, so ancho can be compared with
        // it directly.
        columna->setContentsMargins(0, 0, 0, 0);
        auto* teclas = new Teclas({{0, nombres[0]}, {1, nombres[1]}, {2, nombres[2]}}, 0);
        teclas->setCrece(true);
        teclas->setMinimumWidth(0);
        columna->addWidget(teclas);
        ventana.setFixedWidth(ancho);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(teclas->width(), ancho);
        // Checks that the row really is the case it names. If a font change altered the label
        // widths, the test would stop here instead of passing without squeezing anything.
        QCOMPARE(teclas->sizeHint().width() <= ancho, natural);
        // Measures the labels at 9.5, the smallest size the keys may fall to, which gives the
        // least width each key must have.
        const QFontMetricsF menor(Dibujo::fuente(9.5, QFont::DemiBold, 0.4));
        for (int i = 0; i < nombres.size(); ++i) {
            const QRectF r = teclas->rectDeTecla(i);
            QVERIFY2(r.left() >= 0 && r.right() <= ancho, qPrintable(nombres[i]));
            QVERIFY2(r.width() >= menor.horizontalAdvance(nombres[i]), qPrintable(nombres[i]));
            // The comparison is strict, so neighbouring keys may neither overlap nor share an
            // edge.
            if (i > 0)
                QVERIFY(r.left() > teclas->rectDeTecla(i - 1).right());
        }
        // With room to spare, every key is wider than its label at the full size.
        if (natural) {
            const QFontMetricsF normal(Dibujo::fuente(11.5, QFont::DemiBold, 0.4));
            for (int i = 0; i < nombres.size(); ++i)
                QVERIFY(teclas->rectDeTecla(i).width() >= normal.horizontalAdvance(nombres[i]) + 16);
        }
    }

    // The keys keep what their labels measure, and measure again when the labels or the
    // width change: new names of the same count, then a narrower strip.
    void teclasSeMidenDeNuevoSiCambianSusNombres()
    {
        QWidget ventana;
        // A child of the window without a layout, so the strip has exactly the size the test gives
        // it.
        auto* teclas = new Teclas({{0, QStringLiteral("Uno")}, {1, QStringLiteral("Dos")}}, 0, &ventana);
        teclas->resize(teclas->sizeHint());
        ventana.resize(600, 60);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QRectF corta = teclas->rectDeTecla(1);
        const int natural = teclas->sizeHint().width();
        // The number of options stays at two, so a measurement renewed only when the count changes
        // would still hold the old widths.
        teclas->setOpciones({{0, QStringLiteral("Uno")}, {1, QStringLiteral("Dos más largos")}});
        QVERIFY(teclas->sizeHint().width() > natural);
        teclas->resize(teclas->sizeHint());
        const QRectF larga = teclas->rectDeTecla(1);
        // The margin of 20 asks for a clearly wider key, so that a small rounding difference
        // cannot pass for a new measurement.
        QVERIFY(larga.width() > corta.width() + 20);
        const QFontMetricsF normal(Dibujo::fuente(11.5, QFont::DemiBold, 0.4));
        QVERIFY(larga.width() >= normal.horizontalAdvance(QStringLiteral("Dos más largos")) + 16);
        // Narrower than the labels: they give up padding at once.
        teclas->resize(teclas->sizeHint().width() - 6, teclas->height());
        // Read right after the resize, with no wait in between: 6 pixels less must already show in
        // a narrower key that still ends inside the strip.
        QVERIFY(teclas->rectDeTecla(1).width() < larga.width());
        QVERIFY(teclas->rectDeTecla(1).right() <= teclas->width());
    }

    // A check box's title on two lines is narrower than on one and keeps within a bar's
    // height; given that size, the box still toggles from anywhere on it.
    void casillaEnDosLineas()
    {
        auto* casilla = new Casilla(QStringLiteral("An der Fläche ausrichten"));
        const QSize dos = casilla->tamanoEnDosLineas();
        QVERIFY(dos.width() < casilla->sizeHint().width() * 0.75);
        // In whole pixels this means at least as tall as the one-line box.
        QVERIFY(dos.height() > casilla->sizeHint().height() - 1);
        QVERIFY(dos.height() <= 36);
        QWidget ventana;
        // The window takes ownership here. Being a child before the window is shown, the box
        // appears with it, and with no layout the geometry set next is kept.
        casilla->setParent(&ventana);
        casilla->setGeometry(QRect(QPoint(0, 0), dos));
        ventana.resize(300, 60);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // Three pixels in from the bottom right corner, well away from the start of the title, so
        // the whole area must react.
        PULSAR_EN(casilla, QPoint(dos.width() - 3, dos.height() - 3));
        QVERIFY(casilla->encendida());
        // A title that fits one line is as narrow on two.
        QVERIFY(Casilla(QStringLiteral("Ver")).tamanoEnDosLineas().width() <= Casilla(QStringLiteral("Ver")).sizeHint().width());
    }

    void casillaAlterna()
    {
        auto* casilla = new Casilla(QStringLiteral("Con firma"));
        Ventana v(casilla);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        QSignalSpy cambiada(casilla, &Casilla::encendidaCambiada);
        // The click lands near the right edge, so the title toggles the box as well.
        PULSAR_EN(casilla, QPoint(casilla->width() - 3, 12));
        QVERIFY(casilla->encendida());
        casilla->setFocus(Qt::TabFocusReason);
        QTest::keyClick(casilla, Qt::Key_Space);
        QVERIFY(!casilla->encendida());
        // Click and Space go through the same signal, which carries the new state: first true,
        // then false.
        QCOMPARE(cambiada.count(), 2);
        QCOMPARE(cambiada.at(0).at(0).toBool(), true);
        QCOMPARE(cambiada.at(1).at(0).toBool(), false);
    }

    void desplegableElige()
    {
        auto* desplegable = new Desplegable(
            {{QStringLiteral("carta"), QStringLiteral("Carta")}, {QStringLiteral("a4"), QStringLiteral("A4")}},
            QStringLiteral("carta"));
        Ventana v(desplegable);
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        QSignalSpy elegida(desplegable, &Desplegable::elegida);
        PULSAR(desplegable);
        // Asked for after the click, once the menu has been opened. The click returns while the
        // menu is open, so the test can go on and examine it.
        QMenu* menu = desplegable->menu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("A4"));
        QVERIFY(!menu->actions().at(0)->isCheckable());
        // Triggers the entry directly, which tests what a choice reports without depending on
        // where the menu is on the screen.
        menu->actions().at(1)->trigger();
        QCOMPARE(elegida.count(), 1);
        QCOMPARE(elegida.last().at(0), QVariant(QStringLiteral("a4")));

        // From the keyboard: Space opens, the arrow and Return pick the current entry again.
        desplegable->setFocus(Qt::TabFocusReason);
        QTest::keyClick(desplegable, Qt::Key_Space);
        // Opening may take a few turns of the event loop, hence the retry; the pointer is tested
        // before isVisible() because there may be no menu yet.
        QTRY_VERIFY(desplegable->menu() && desplegable->menu()->isVisible());
        // One Down reaches "carta", the first entry, although "a4" was the last one picked.
        QTest::keyClick(desplegable->menu(), Qt::Key_Down);
        QTest::keyClick(desplegable->menu(), Qt::Key_Return);
        QTRY_COMPARE(elegida.count(), 2);
        QCOMPARE(elegida.last().at(0), QVariant(QStringLiteral("carta")));
    }

    void borrarBusqueda()
    {
        QWidget ventana;
        auto* fila = new QVBoxLayout(&ventana);
        auto* campo = new QLineEdit;
        auto* borrar = new BorrarBusqueda(10);
        fila->addWidget(campo);
        fila->addWidget(borrar);
        // Ties the button to the field: it is visible while there is text and hidden while the
        // field is empty, even right after the window is shown.
        borrar->seguir(campo);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QVERIFY(!borrar->isVisible());
        QCOMPARE(borrar->size(), QSize(16, 16));
        QTest::keyClicks(campo, QStringLiteral("lana"));
        QVERIFY(borrar->isVisible());
        // The square's corner lies outside the disc.
        PULSAR_EN(borrar, QPoint(1, 1));
        QCOMPARE(campo->text(), QStringLiteral("lana"));
        // The centre of the 16-pixel square. The corner tried before, (1, 1), is about 9.9 from
        // it, more than half the side, so that click had to leave the text alone.
        PULSAR_EN(borrar, QPoint(8, 8));
        QCOMPARE(campo->text(), QString());
        QVERIFY(!borrar->isVisible());
    }

    void botonDeCierreYRotulo()
    {
        BotonDeCierre cierre(10, 26);
        QCOMPARE(cierre.size(), QSize(26, 26));
        QCOMPARE(cierre.toolTip(), QStringLiteral("Cerrar"));
        cierre.show();
        QSignalSpy pulsado(&cierre, &BotonDeCierre::pulsado);
        // Unlike the clear button above, the close button answers near the corner of its 26-pixel
        // square, not just in the middle.
        PULSAR_EN(&cierre, QPoint(2, 2));
        QCOMPARE(pulsado.count(), 1);

        RotuloDeCampo rotulo(QStringLiteral("Nombre"), true);
        QVERIFY(rotulo.obligatorio());
        // The mark given to the constructor can be withdrawn later, and the label need not be
        // shown for that.
        rotulo.setObligatorio(false);
        QVERIFY(!rotulo.obligatorio());
    }
};

// Provides main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CamposTest)
#include "tst_campos.moc"
