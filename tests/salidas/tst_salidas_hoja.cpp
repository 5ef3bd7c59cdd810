// The quotation sheet and its lines used as a person uses them: totals, quantity and
// price editing with one number rule, removal, and the empty states' ways on.

#include "Fixtura.h"
#include "Folio.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Drives the quotation sheet from outside, through key and mouse events on its widgets. The
// sheet's tests open a fixture project in a new EstudioFacade, build a LienzoSalidas over it, act
// on a row, and then check both the project held by the facade and the text on screen. Two tests,
// on reading amounts and on stale prices, call static functions of FilaDePartida with no sheet at
// all. Edits reach the project at once but the sheet is redrawn a turn of the event loop later, so
// the helpers look rows and amounts up again by id or name. The metatype declarations let the data
// tables carry these types to QFETCH.
Q_DECLARE_METATYPE(std::vector<Cotizacion::Partida>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Trabajo)
Q_DECLARE_METATYPE(LienzoSalidas::Contenido)
Q_DECLARE_METATYPE(Vista::Caso)

namespace {

// Finds a totals row by object name, "total " plus the key, so "iva" looks for "total iva", and
// reads its child named "monto". A missing row or amount gives an empty string, which makes the
// caller's comparison fail with a message instead of crashing.
QString montoDe(LienzoSalidas& lienzo, const QString& fila)
{
    // An edit redraws the sheet at the next turn of the event loop, and the sheet it
    // replaced goes then.
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletions by itself. Without this call the
    // replaced widgets could still be children of the sheet, and findChild could return an old row
    // with the old amount. The null receiver means the deletions of every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* w = lienzo.findChild<QWidget*>(QStringLiteral("total ") + fila);
    if (!w)
        return {};
    Texto* monto = w->findChild<Texto*>(QStringLiteral("monto"));
    return monto ? monto->text() : QString();
}

// Asks the sheet for its current rows on each call. The row belongs to the sheet, so the pointer
// serves only until the redraw that follows an edit; after that, look it up again. Null when no
// row has the id.
FilaDePartida* filaDe(LienzoSalidas& lienzo, const QString& id)
{
    for (FilaDePartida* f : lienzo.filas())
        if (f->partida().id == id)
            return f;
    return nullptr;
}

// Reads the quotation stored in the project, not e.cotizacion(), which can also give one that has
// not been stored. Null therefore means no project, no stored quotation or no such line. The
// pointer goes into the stored vector, so fetch it again after another edit.
const Cotizacion::Partida* guardada(const EstudioFacade& e, const QString& id)
{
    const Proyecto* p = e.proyecto();
    if (!p || !p->cotizacion)
        return nullptr;
    // Iterating by reference matters: the address returned must be that of the stored line, not of
    // a loop copy.
    for (const Cotizacion::Partida& x : p->cotizacion->partidas)
        if (x.id == id)
            return &x;
    return nullptr;
}

// Replaces the whole text of a field by keystrokes, leaving it unconfirmed: the caller sends
// Return, Escape or whatever ends the edit.
void escribir(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    // The explicit Backspace is what empties the field when the text is "": keyClicks would then
    // send no key, and the old text would stay selected but present.
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
}

// Types a quantity into line "a" of the shown sheet and confirms it; false without the line.
bool cambiarCantidad(LienzoSalidas& lienzo, const QString& texto)
{
    FilaDePartida* fila = filaDe(lienzo, QStringLiteral("a"));
    if (!fila)
        return false;
    QLineEdit* campo = fila->campoDeCantidad()->edicion();
    escribir(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
    // True says only that the text was typed and confirmed. A refused text such as "dos" also ends
    // here, so callers check the stored quantity themselves.
    return true;
}

// The sheet on screen, in front, with the keys going to it.
bool alFrente(LienzoSalidas& lienzo)
{
    lienzo.resize(800, 500);
    lienzo.show();
    // Focus changes and QApplication::focusWidget() depend on the window being active. Activation
    // is asynchronous, hence the wait; it gives false on timeout, and callers verify it before
    // sending Tab.
    QApplication::setActiveWindow(&lienzo);
    return QTest::qWaitForWindowActive(&lienzo);
}

} // namespace

// Qt Test runs the private slots in order, once per row where a slot of the same name ending in
// _data fills a table. The temporary directory is a member so that it outlives all the tests.
class PruebaHoja : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // Runs once before the first test. A failure here stops the rest, so no test runs without the
    // prepared directory.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Fixtura::preparar(carpeta);
    }

    // The values streamed into a row must follow the order of the columns and have their exact
    // types: 0.0 and not 0 for a double, a built std::optional<bool> and not a bare bool.
    void totales_data()
    {
        QTest::addColumn<std::vector<Cotizacion::Partida>>("partidas");
        QTest::addColumn<double>("iva");
        QTest::addColumn<std::optional<bool>>("incluido");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("impuesto");
        QTest::addColumn<double>("total");
        // Two at 1000 and one at 500 give the 2500 that the rows below start from.
        const std::vector<Cotizacion::Partida> dos{Fixtura::partida("a", 2, 1000), Fixtura::partida("b", 1, 500)};
        // With no word on whether tax is included it is added on top: 2500 × 0.16 = 400, total
        // 2900. The next row expects an explicit false to give the same.
        QTest::newRow("IVA aparte") << dos << 0.16 << std::optional<bool>() << 2500.0 << 400.0 << 2900.0;
        QTest::newRow("IVA falso") << dos << 0.16 << std::optional<bool>(false) << 2500.0 << 400.0 << 2900.0;
        // With tax included the total stays at 2500 and the tax is the part already inside it:
        // 2500 − 2500 / 1.16, about 344.83. The subtotal row still shows 2500, so here subtotal
        // plus tax is not the total.
        QTest::newRow("IVA incluido") << dos << 0.16 << std::optional<bool>(true) << 2500.0 << 2500.0 - 2500.0 / 1.16
                                      << 2500.0;
        QTest::newRow("sin IVA") << dos << 0.0 << std::optional<bool>() << 2500.0 << 0.0 << 2500.0;
        QTest::newRow("sin partidas") << std::vector<Cotizacion::Partida>{} << 0.16 << std::optional<bool>() << 0.0
                                      << 0.0 << 0.0;
    }

    // The sheet shows the figures the quotation gives, in its currency.
    void totales()
    {
        QFETCH(std::vector<Cotizacion::Partida>, partidas);
        QFETCH(double, iva);
        QFETCH(std::optional<bool>, incluido);
        QFETCH(double, subtotal);
        QFETCH(double, impuesto);
        QFETCH(double, total);
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion(partidas, iva, incluido), std::nullopt);
        LienzoSalidas lienzo(e);
        // Holds for the row without lines too: a stored quotation that is empty still shows the
        // sheet with zeros, not one of the empty states.
        QCOMPARE(lienzo.contenido(), LienzoSalidas::Contenido::hoja);
        const LienzoSalidas::Totales t = LienzoSalidas::totales(*e.cotizacion());
        QCOMPARE(t.subtotal, subtotal);
        // An absolute tolerance, because the included tax is a rounded division and other rows
        // expect 0, where a relative comparison of doubles gives no margin.
        QVERIFY(std::abs(t.iva - impuesto) < 1e-9);
        QCOMPARE(t.total, total);
        const std::optional<QString> moneda = e.cotizacion()->moneda;
        QCOMPARE(montoDe(lienzo, QStringLiteral("subtotal")), Formato::pesos(subtotal, moneda));
        QCOMPARE(montoDe(lienzo, QStringLiteral("iva")), Formato::pesos(impuesto, moneda));
        QCOMPARE(montoDe(lienzo, QStringLiteral("total")), Formato::pesos(total, moneda));
        QCOMPARE(int(lienzo.filas().size()), int(partidas.size()));
    }

    // One separator followed by exactly three digits could mean thousands or decimals, so "1,250"
    // and "1.250" are refused rather than guessed. Two digits settle it, "12,50" being 12.5, and
    // so does having both signs: in "1,250.00" the comma marks thousands.
    void leerImporte_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<double>>("valor");
        QTest::newRow("coma: miles o decimales") << "1,250" << std::optional<double>();
        QTest::newRow("con coma de miles y decimales") << "1,250.00" << std::optional<double>(1250);
        QTest::newRow("entero") << "1250" << std::optional<double>(1250);
        QTest::newRow("con signo de pesos") << "$1,250.5" << std::optional<double>(1250.5);
        QTest::newRow("coma decimal") << "12,50" << std::optional<double>(12.5);
        QTest::newRow("con espacios") << "  1250 " << std::optional<double>(1250);
        QTest::newRow("decimales") << "1250.5" << std::optional<double>(1250.5);
        QTest::newRow("punto: miles o decimales") << "1.250" << std::optional<double>();
        QTest::newRow("punto decimal") << "1.25" << std::optional<double>(1.25);
        // Zero is a readable amount, while the empty text in the next row is no amount at all; the
        // optional keeps the two apart.
        QTest::newRow("cero") << "0" << std::optional<double>(0);
        QTest::newRow("vacío") << "" << std::optional<double>();
        QTest::newRow("letras") << "abc" << std::optional<double>();
        QTest::newRow("negativo") << "-5" << std::optional<double>();
        QTest::newRow("infinito") << "inf" << std::optional<double>();
    }

    void leerImporte()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<double>, valor);
        QCOMPARE(FilaDePartida::leerImporte(texto), valor);
    }

    // Typing a quantity stores it, marks the line and keeps its base price; the totals
    // follow at once. Quantities read as prices do.
    void cambiarLaCantidad_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("cantidad");
        QTest::newRow("tres") << "3" << 3.0;
        QTest::newRow("miles") << "1,250.0" << 1250.0;
        QTest::newRow("decimal") << "1.25" << 1.25;
        // Refused texts expect 2, the quantity the line starts with. The test works out from this
        // column whether the line should be marked, so a new row that is accepted needs a value
        // other than 2.
        QTest::newRow("miles o decimales, se rechaza") << "1,250" << 2.0;
        QTest::newRow("negativo, se rechaza") << "-5" << 2.0;
        QTest::newRow("letras, se rechazan") << "dos" << 2.0;
    }

    void cambiarLaCantidad()
    {
        QFETCH(QString, texto);
        QFETCH(double, cantidad);
        Cotizacion::Partida a = Fixtura::partida("a", 2, 1000);
        // A base different from the price, so that losing it or overwriting it with the price
        // would show.
        a.base = 900;
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({a, Fixtura::partida("b", 1, 500)}), std::nullopt);
        LienzoSalidas lienzo(e);
        lienzo.show();
        QVERIFY(cambiarCantidad(lienzo, texto));
        // Read before the event loop turns: the Return key must have stored the quantity by
        // itself, without waiting for the redraw.
        const Cotizacion::Partida* g = guardada(e, QStringLiteral("a"));
        QVERIFY(g);
        QCOMPARE(g->cantidad, cantidad);
        const bool cambio = cantidad != 2.0;
        QCOMPARE(g->tocada, cambio);
        QCOMPARE(g->base, std::optional<double>(900));
        // Line "a" costs 1000 each and "b" adds 500: typing "3" gives 3500, "1.25" gives 1750, and
        // a refused text leaves 2500.
        QCOMPARE(montoDe(lienzo, QStringLiteral("subtotal")), Formato::pesos(cantidad * 1000 + 500, QStringLiteral("MXN")));
    }

    // A line of pieces says "pza" for one and "pzs" for more, following the quantity typed.
    void laUnidadSigueALaCantidad_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("unidad");
        QTest::newRow("una") << "1" << "pza";
        QTest::newRow("tres") << "3" << "pzs";
        // The singular belongs to exactly one piece; half a piece takes the plural.
        QTest::newRow("media") << "0.5" << "pzs";
    }
    void laUnidadSigueALaCantidad()
    {
        QFETCH(QString, texto);
        QFETCH(QString, unidad);
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 1000)}), std::nullopt);
        LienzoSalidas lienzo(e);
        lienzo.show();
        QVERIFY(cambiarCantidad(lienzo, texto));
        // Looks the row up on every call, because the retries below turn the event loop and the
        // redraw replaces the row. A captured row pointer would be left behind by it. With no row
        // the list is empty and the check tries again.
        const auto textos = [&] {
            QStringList r;
            if (FilaDePartida* f = filaDe(lienzo, QStringLiteral("a")))
                for (const Texto* t : f->findChildren<Texto*>())
                    r << t->text();
            return r;
        };
        // The sheet is drawn again at the next turn of the event loop.
        QTRY_VERIFY2(textos().contains(unidad), qPrintable(textos().join(QStringLiteral(" | "))));
    }

    // In a narrow sheet a long concept wraps and its line grows to hold it; a short one
    // keeps the line's 36 points.
    void conceptoLargoCrece()
    {
        Cotizacion::Partida larga = Fixtura::partida("larga", 1, 1000);
        larga.concepto = QStringLiteral("Nube de techo suspendida con cámara de aire de 200 mm, tela acústica ignífuga, "
                                        "marco de aluminio y herrajes de cable para colgarla del forjado");
        Cotizacion::Partida corta = Fixtura::partida("corta", 1, 500);
        corta.concepto = QStringLiteral("Panel");
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({larga, corta}), std::nullopt);
        LienzoSalidas lienzo(e);
        // Narrow enough that the long concept cannot fit on one line of text.
        lienzo.resize(560, 600);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));
        FilaDePartida* filaLarga = filaDe(lienzo, QStringLiteral("larga"));
        FilaDePartida* filaCorta = filaDe(lienzo, QStringLiteral("corta"));
        QVERIFY(filaLarga && filaCorta);
        // Heights settle as the layout runs in the event loop, so this one is waited for; once it
        // has grown, the short row can be compared directly.
        QTRY_VERIFY(filaLarga->height() > 36);
        QCOMPARE(filaCorta->height(), 36);
        for (FilaDePartida* fila : {filaLarga, filaCorta}) {
            Texto* concepto = fila->concepto();
            QVERIFY(concepto->wordWrap());
            // The height the text needs at its current width must fit in the row, or its last
            // lines would be cut off.
            QVERIFY(concepto->heightForWidth(concepto->width()) <= fila->height());
        }
    }

    // Visiting the quantity of a quotation not stored yet stores nothing and spends no folio.
    void tabularNoCreaNada()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(), std::nullopt);
        QVERIFY(e.cotizacion());
        // The facade offers a quotation worked out from the proposal while the project stores
        // none. The whole test rests on that difference, so it is checked first.
        QVERIFY(!e.proyecto()->cotizacion);
        // Taken before the sheet is built, so that drawing the sheet is covered as well as tabbing
        // through it.
        const qint64 antes = contador();
        LienzoSalidas lienzo(e);
        QVERIFY(alFrente(lienzo));
        // With no rows the loop below would do nothing and the test would pass without visiting a
        // field.
        QVERIFY(!lienzo.filas().empty());
        for (FilaDePartida* fila : lienzo.filas()) {
            QLineEdit* campo = fila->campoDeCantidad()->edicion();
            campo->setFocus();
            // The focus must really arrive and then really leave, since leaving a field is a
            // moment when an edit can be stored.
            QVERIFY(campo->hasFocus());
            QTest::keyClick(campo, Qt::Key_Tab);
            QVERIFY(!campo->hasFocus());
        }
        QVERIFY(!e.proyecto()->cotizacion);
        QCOMPARE(contador(), antes);
    }

    void cambiarElPrecio_data()
    {
        QTest::addColumn<QString>("texto");
        // No value means the text is refused and the price stays at 1000.75.
        QTest::addColumn<std::optional<double>>("precio");
        QTest::newRow("coma de miles con decimales") << "1,250.00" << std::optional<double>(1250);
        QTest::newRow("con pesos y espacios") << " $1250 " << std::optional<double>(1250);
        QTest::newRow("decimales") << "1250.5" << std::optional<double>(1250.5);
        QTest::newRow("punto") << "1.25" << std::optional<double>(1.25);
        QTest::newRow("miles o decimales") << "1.250" << std::optional<double>();
        QTest::newRow("vacío") << "" << std::optional<double>();
        QTest::newRow("letras") << "abc" << std::optional<double>();
        QTest::newRow("negativo") << "-5" << std::optional<double>();
    }

    // A double click opens the editor on the whole price; Return stores a readable price,
    // clears the base and marks the line; a refused one turns red and stores nothing.
    void cambiarElPrecio()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<double>, precio);
        // The cents reveal an editor that starts from a rounded price instead of the stored one.
        Cotizacion::Partida a = Fixtura::partida("a", 2, 1000.75);
        a.base = 900;
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({a}), std::nullopt);
        LienzoSalidas lienzo(e);
        lienzo.show();
        FilaDePartida* fila = filaDe(lienzo, QStringLiteral("a"));
        QVERIFY(fila);
        // The double click lands on the text inside the price, as a person's would, so it must
        // work through that child and not only on the surrounding widget.
        QWidget* mostrado = fila->precio()->findChild<Texto*>();
        QVERIFY(mostrado);
        QTest::mouseDClick(mostrado, Qt::LeftButton);
        QVERIFY(fila->editor());
        // The editor starts on the whole price, cents and all: what it shows is what it holds.
        QCOMPARE(fila->editor()->text(), QStringLiteral("1000.75"));
        escribir(fila->editor(), texto);
        QTest::keyClick(fila->editor(), Qt::Key_Return);
        const Cotizacion::Partida* g = guardada(e, QStringLiteral("a"));
        QVERIFY(g);
        // Unlike a change of quantity, which keeps the base, an accepted price drops it. The row
        // is not touched again in this branch, since a stored edit has the sheet redrawn.
        if (precio) {
            QCOMPARE(g->unitario, *precio);
            QVERIFY(g->tocada);
            QVERIFY(!g->base);
        } else {
            QCOMPARE(g->unitario, 1000.75);
            QVERIFY(!g->tocada);
            // After a refusal the editor stays open with the text in it, so the person can correct
            // it.
            QVERIFY(fila->editor());
            QVERIFY(fila->invalido());
            // The next keystroke clears the refusal.
            QTest::keyClick(fila->editor(), Qt::Key_1);
            QVERIFY(!fila->invalido());
        }
    }

    // From the keyboard alone: Tab from the quantity reaches the price, which says what it
    // is; Return opens its editor, Return again stores it.
    void elPrecioSeCambiaConElTeclado()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 1000)}), std::nullopt);
        LienzoSalidas lienzo(e);
        QVERIFY(alFrente(lienzo));
        FilaDePartida* fila = filaDe(lienzo, QStringLiteral("a"));
        QVERIFY(fila);
        QLineEdit* cantidad = fila->campoDeCantidad()->edicion();
        cantidad->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(cantidad, Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        // The focus lands on a widget inside the price: isAncestorOf() is false for the price
        // widget itself.
        QVERIFY2(foco && fila->precio()->isAncestorOf(foco), "Tab from the quantity does not reach the price");
        // Named by its column and its line, as every line has one.
        QVERIFY2(foco->accessibleName().startsWith(QStringLiteral("Precio unitario · ")), qPrintable(foco->accessibleName()));
        QTest::keyClick(foco, Qt::Key_Return);
        QVERIFY(fila->editor());
        // The editor must take the focus on opening, or someone without a mouse could not type
        // into it.
        QVERIFY(fila->editor()->hasFocus());
        escribir(fila->editor(), QStringLiteral("1500"));
        QTest::keyClick(fila->editor(), Qt::Key_Return);
        QCOMPARE(guardada(e, QStringLiteral("a"))->unitario, 1500.0);
    }

    // "Type, Tab, type, Return", as in a spreadsheet: the quantity typed over, Tab, the
    // price typed straight onto the price, Return; both are stored.
    void cantidadYPrecioDeCorrido()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 1000), Fixtura::partida("b", 1, 500)}), std::nullopt);
        LienzoSalidas lienzo(e);
        QVERIFY(alFrente(lienzo));
        FilaDePartida* fila = filaDe(lienzo, QStringLiteral("a"));
        QVERIFY(fila);
        QLineEdit* cantidad = fila->campoDeCantidad()->edicion();
        cantidad->setFocus(Qt::TabFocusReason);
        // Selected so that "7" replaces the 2 instead of being added beside it.
        cantidad->selectAll();
        // Asks for the focused widget before each key. The "1" typed on the price opens its
        // editor, which takes the focus, and "250" must go there; keeping the first widget would
        // send those digits to the wrong place. The cast to char limits this to plain ASCII text.
        const auto alFoco = [](const QString& texto) {
            for (QChar c : texto)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        };
        alFoco(QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        alFoco(QStringLiteral("1250"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const Cotizacion::Partida* g = guardada(e, QStringLiteral("a"));
        QVERIFY(g);
        QCOMPARE(g->cantidad, 7.0);
        QCOMPARE(g->unitario, 1250.0);
        // The other line must keep its price, which shows that the digits went to the intended
        // row; the subtotal is then 7 × 1250 + 500 = 9250.
        QCOMPARE(guardada(e, QStringLiteral("b"))->unitario, 500.0);
        QCOMPARE(montoDe(lienzo, QStringLiteral("subtotal")), Formato::pesos(7 * 1250.0 + 500, QStringLiteral("MXN")));
    }

    // Esc and leaving the field discard what was typed.
    void escDescarta()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 1000)}), std::nullopt);
        LienzoSalidas lienzo(e);
        lienzo.show();
        FilaDePartida* fila = filaDe(lienzo, QStringLiteral("a"));
        fila->editarPrecio();
        escribir(fila->editor(), QStringLiteral("5"));
        // Escape takes the place of Return: the editor closes, the price stays at 1000 and the
        // line is not marked as touched.
        QTest::keyClick(fila->editor(), Qt::Key_Escape);
        QVERIFY(!fila->editor());
        QCOMPARE(guardada(e, QStringLiteral("a"))->unitario, 1000.0);
        QVERIFY(!guardada(e, QStringLiteral("a"))->tocada);
    }

    void quitarLaPartida()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 1000), Fixtura::partida("b", 1, 500)}), std::nullopt);
        LienzoSalidas lienzo(e);
        lienzo.show();
        filaDe(lienzo, QStringLiteral("a"))->quitar();
        QCOMPARE(e.cotizacion()->partidas.size(), size_t(1));
        QCOMPARE(e.cotizacion()->partidas.front().id, QStringLiteral("b"));
        // The remaining line is 500, plus 16 % tax of 80.
        QCOMPARE(montoDe(lienzo, QStringLiteral("total")), Formato::pesos(580, QStringLiteral("MXN")));
    }

    // A whole quantity shows no decimals; a fractional one shows one.
    void decimalesDeLaCantidad()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 10), Fixtura::partida("b", 2.5, 10)}), std::nullopt);
        LienzoSalidas lienzo(e);
        // The sheet is never shown here: the text of the field is already right once the sheet is
        // built.
        QCOMPARE(filaDe(lienzo, QStringLiteral("a"))->campoDeCantidad()->textoMostrado(), QStringLiteral("2"));
        QCOMPARE(filaDe(lienzo, QStringLiteral("b"))->campoDeCantidad()->textoMostrado(), QStringLiteral("2.5"));
    }

    // With the default 12 months, a price 12 months old is current and one 13 months old
    // is stale; a line that is no catalogue material never is.
    void precioViejo()
    {
        const std::optional<Material> material = Catalogo::material(QStringLiteral("panel-100"));
        QVERIFY(material);
        QVERIFY(material->fechaDelPrecio);
        // The line carries the material's id, which is what ties it to the catalogue and its price
        // date.
        Cotizacion::Partida linea = Fixtura::partida(material->id, 1, 100);
        std::optional<QDate> doce, trece;
        // Searches for the two dates instead of fixing them, so the test follows the catalogue
        // when its price date changes. It walks month by month from three years back to five ahead
        // and keeps the first day that counts as 12 months and the first that counts as 13.
        for (QDate d = QDate::currentDate().addYears(-3); d < QDate::currentDate().addYears(5); d = d.addMonths(1)) {
            const auto m = Catalogo::mesesDe(material->fechaDelPrecio, d);
            if (m == 12 && !doce)
                doce = d;
            if (m == 13 && !trece)
                trece = d;
        }
        // Fails when the catalogue's price date is too far from today for the search to meet both
        // ages.
        QVERIFY(doce && trece);
        // The limit is inclusive: at 12 months the price still counts as current, and only beyond
        // it is it stale.
        QVERIFY(!FilaDePartida::precioViejo(linea, 12, *doce));
        QVERIFY(FilaDePartida::precioViejo(linea, 12, *trece));
        // Checked on the later date, where a catalogue price would be stale, so it is the missing
        // material and not the age that decides.
        QVERIFY(!FilaDePartida::precioViejo(Fixtura::partida("instalacion", 1, 100), 12, *trece));
    }

    // Each kind of work has its own empty state and one button out of it; the button's title and
    // the view it leads to must change together with the screen.
    void vacios_data()
    {
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<LienzoSalidas::Contenido>("contenido");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<Vista::Caso>("destino");
        QTest::newRow("acondicionamiento") << Trabajo::acondicionamiento << LienzoSalidas::Contenido::nadaQueCotizar
                                           << "Ir a Diseño" << Vista::diseno;
        QTest::newRow("predicción") << Trabajo::prediccion << LienzoSalidas::Contenido::nadaQueEntregar
                                    << "Armar el muro" << Vista::diseno;
        QTest::newRow("impacto") << Trabajo::impacto << LienzoSalidas::Contenido::nadaQueEntregar << "Ir a medir"
                                 << Vista::medicion;
    }

    void vacios()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(LienzoSalidas::Contenido, contenido);
        QFETCH(QString, boton);
        QFETCH(Vista::Caso, destino);
        EstudioFacade e;
        e.abrir(Fixtura::proyecto(QStringLiteral("Sala"), trabajo), std::nullopt);
        // Starts in the outputs view, so that the view compared at the end can only come from
        // pressing the button.
        e.ponerVista(Vista::salidas);
        LienzoSalidas lienzo(e);
        lienzo.resize(800, 600);
        lienzo.show();
        QCOMPARE(lienzo.contenido(), contenido);
        Boton* b = nullptr;
        // Buttons are matched by the title shown, so rewording one in the sheet means changing its
        // row in the table too.
        for (Boton* x : lienzo.findChildren<Boton*>())
            if (x->titulo() == boton)
                b = x;
        QVERIFY(b);
        PULSAR(b);
        // Converted to the plain enum because QCOMPARE needs both sides to have the same type.
        QCOMPARE(Vista::Caso(e.vista()), destino);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the class. The .moc file is
// included after it because a Q_OBJECT class defined in a .cpp has no header for moc to process.
QTEST_MAIN(PruebaHoja)
#include "tst_salidas_hoja.moc"
