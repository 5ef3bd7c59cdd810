// The settings window as a user drives it, offscreen: the sidebar and its search, the
// notice banner, Esc over the overlays, and controls that store their key at once.

#include "Pantallas/Ajustes/VentanaAjustes.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Ajustes/Filas.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"
#include "SistemaDeDiseno/Fichas.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives the real settings window with clicks and keys and checks what reaches the record, the
// settings file and the screen. Each test starts from emptied settings: init loads an Ajustes,
// puts an AjustesFacade on it and a VentanaAjustes on that, and cleanup takes them down in the
// opposite order. A test moves to a section with ir, finds its control on the current page and
// reads the outcome from ajustes_, from the facade or from the stored JSON. The settings path is a
// temporary folder set once, before anything is loaded. The declaration here lets a section be a
// column of test data.
Q_DECLARE_METATYPE(AjustesFacade::Seccion)

class PruebaVentanaAjustes : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    std::unique_ptr<Ajustes> ajustes_;
    std::unique_ptr<AjustesFacade> modelo_;
    std::unique_ptr<VentanaAjustes> ventana_;
    // Filled only by the test that needs the audio engine. The facade is given a plain pointer to
    // it, so it has to outlive the facade.
    std::unique_ptr<Tomador> tomador_;

    AjustesFacade& modelo() { return *modelo_; }
    VentanaAjustes& ventana() { return *ventana_; }

    // Brings the widget into view before pressing it. The test that measures the scroll position
    // uses PULSAR directly, because this first step could move the page.
    void clic(QWidget* w)
    {
        Pulsar::traerALaVista(w);
        PULSAR(w);
    }
    // Searches the page on show at the moment of the call, so a pointer from an earlier page
    // should not be kept across a change of section. With no name it gives the first child of that
    // type, and null when there is none.
    template <class T>
    T* enLaPagina(const QString& nombre = {})
    {
        return ventana().pagina()->findChild<T*>(nombre);
    }
    // Finds the row by its title on the current page only, so ir has to come first. The first
    // match is returned, and null when no row has that title; callers check it.
    FilaDeAjuste* filaTitulada(const QString& titulo)
    {
        for (auto* f : ventana().pagina()->findChildren<FilaDeAjuste*>())
            if (f->titulo()->fuente() == titulo)
                return f;
        return nullptr;
    }
    // Gives null both when the row is missing and when it holds no text field.
    CampoDeTexto* campoDeLaFila(const QString& titulo)
    {
        FilaDeAjuste* f = filaTitulada(titulo);
        return f ? f->findChild<CampoDeTexto*>() : nullptr;
    }
    // A key of the record as the settings file holds it now (undefined when not stored).
    static QJsonValue guardado(const QString& clave)
    {
        // The whole record is one JSON object under a single settings key, so reading one member
        // means parsing all of it. Bytes that are not JSON give an empty object, and so an
        // undefined value as well.
        const QByteArray bytes = QSettings().value(QStringLiteral("ajustes.v2")).toByteArray();
        return QJsonDocument::fromJson(bytes).object().value(clave);
    }
    // Changes section as a user does, by the sidebar. A failed QCOMPARE leaves only this helper:
    // the test is marked as failed, but the caller goes on with its next line.
    void ir(AjustesFacade::Seccion s)
    {
        clic(ventana().fila(AjustesFacade::id(s)));
        QCOMPARE(modelo().seccion(), s);
    }

private slots:
    // Must finish before any settings are opened. The organization and application names choose
    // the file, and setPath affects only QSettings objects made after it, so a later call could
    // leave a test on the user's own settings.
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("ventanaAjustes"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        qputenv("QUILVANO_CARPETA", carpeta_.filePath(QStringLiteral("datos")).toUtf8());
        // The page dialogs are replaced by functions that return no value at once, so that no test
        // stops at a dialog waiting for a person. A test that needs an answer puts its own
        // function in and restores these afterwards.
        Paginas::dialogos() = {[](const QString&) { return std::optional<QString>(); },
                               [](const QString&, const QStringList&) { return std::optional<QString>(); },
                               [](const QString&) { return std::optional<QString>(); }};
    }

    void init()
    {
        // Clearing comes before loading, so each test starts from the default values whatever the
        // one before it stored.
        QSettings().clear();
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        modelo_ = std::make_unique<AjustesFacade>(*ajustes_);
        ventana_ = std::make_unique<VentanaAjustes>(*modelo_);
        ventana_->resize(900, 640);
        ventana_->show();
        // Clicks and grabbed pixels need a window that is really on screen, so the test waits for
        // that instead of trusting show().
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
    }

    // The window uses the facade, and the facade uses the record and perhaps the audio engine, so
    // each goes before what it depends on. Calling it twice does no harm, since resetting an empty
    // pointer does nothing; one test calls it by hand.
    void cleanup()
    {
        ventana_.reset();
        modelo_.reset();
        ajustes_.reset();
        tomador_.reset();
    }

    // A table's column titles in a longer language step down to fit their columns, so the
    // objectives' "Max. Geräusch" stays within its own; in Spanish they keep their size.
    void losTitulosDeUnaTablaCabenEnSusColumnas_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("alemán") << QStringLiteral("de");
        QTest::newRow("español") << QStringLiteral("es");
    }
    void losTitulosDeUnaTablaCabenEnSusColumnas()
    {
        QFETCH(QString, idioma);
        // Puts the empty language table back in its destructor, so a check that returns early does
        // not leave the next tests in German.
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        // The window from init was built before the table was set, so a new one is made with the
        // language in place. The assignment builds the new window before destroying the old one.
        ventana_ = std::make_unique<VentanaAjustes>(*modelo_);
        ventana_->resize(900, 640);
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
        ir(AjustesFacade::Seccion::objetivos);
        QWidget* cabecera = enLaPagina<QWidget>(QStringLiteral("cabecera"));
        QVERIFY(cabecera);
        const auto titulos = cabecera->findChildren<Versalitas*>();
        // Guards the loop below, which would pass without checking anything if the header held no
        // titles.
        QVERIFY(titulos.size() > 2);
        for (const Versalitas* t : titulos) {
            // The width a title asks for must not exceed the width it was given; otherwise its
            // text would be cut.
            QVERIFY2(t->sizeHint().width() <= t->width(), qPrintable(t->text()));
            // The size is fixed only for Spanish, at 8.5 points as Dibujo::fuente gives it; in
            // German the titles may be smaller.
            if (idioma == u"es")
                QCOMPARE(t->font().pointSizeF(), Dibujo::fuente(8.5, QFont::DemiBold).pointSizeF());
        }
    }

    void unClicEnLaListaCambiaLaPagina()
    {
        QCOMPARE(ventana().pagina()->objectName(), QStringLiteral("general"));
        ir(AjustesFacade::Seccion::marca);
        QCOMPARE(ventana().pagina()->objectName(), QStringLiteral("marca"));
        QVERIFY(ventana().fila(QStringLiteral("marca"))->activo());
        QVERIFY(!ventana().fila(QStringLiteral("general"))->activo());
    }

    // The search only hides rows of the sidebar: fila returns null for a hidden one. The brand
    // page stays open although its own row is gone, and clearing the search brings that row back
    // still marked as active.
    void laBusquedaFiltraLaListaSinCambiarLaPagina()
    {
        ir(AjustesFacade::Seccion::marca);
        QTest::keyClicks(ventana().busqueda(), QStringLiteral("margen"));
        QCOMPARE(modelo().busqueda(), QStringLiteral("margen"));
        QVERIFY(ventana().fila(QStringLiteral("medicion")));
        QVERIFY(ventana().fila(QStringLiteral("cotizacion")));
        QVERIFY(!ventana().fila(QStringLiteral("marca")));
        QCOMPARE(ventana().pagina()->objectName(), QStringLiteral("marca"));
        ventana().busqueda()->clear();
        QVERIFY(ventana().fila(QStringLiteral("marca"))->activo());
    }

    // Follows a notice both ways: set in the model it shows the banner, and the banner's button
    // clears it from the model, which hides the banner again.
    void entendidoQuitaElAviso()
    {
        QVERIFY(ventana().banner()->isHidden());
        modelo().fijarAviso(QStringLiteral("No se pudo copiar el logotipo: falta"), Aviso::Tono::mal);
        QVERIFY(!ventana().banner()->isHidden());
        clic(ventana().banner()->findChild<Boton*>(QStringLiteral("entendido")));
        QCOMPARE(modelo().aviso(), std::nullopt);
        QVERIFY(ventana().banner()->isHidden());
    }

    // The logo page stores its notice already translated: the banner must draw a failure
    // as one in every language, and a success as one.
    void unAvisoSeDibujaConSuTonoEnCadaIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        // Says whether the logo file is created before it is chosen. A path to a file that is not
        // there makes the copy fail, and that produces the failure notice.
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("comienzo");
        QTest::addColumn<QString>("icono");
        QTest::newRow("inglés, falla") << "en" << false << "Could not copy the logo" << "x";
        QTest::newRow("alemán, falla") << "de" << false << "Das Logo konnte nicht kopiert werden" << "x";
        QTest::newRow("español, falla") << "es" << false << "No se pudo copiar el logotipo" << "x";
        QTest::newRow("alemán, guardado") << "de" << true << "" << "check";
    }
    void unAvisoSeDibujaConSuTonoEnCadaIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, existe);
        QFETCH(QString, comienzo);
        QFETCH(QString, icono);
        struct Restaurar {
            // The dialogs are saved as the object is built, so it has to stand before the line
            // that replaces abrir. The destructor restores them and the language on any way out of
            // the test.
            Paginas::Dialogos antes = Paginas::dialogos();
            ~Restaurar()
            {
                Idioma::ponerTabla({});
                Paginas::dialogos() = antes;
            }
        } restaurar;
        if (idioma != u"es")
            Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        if (existe) {
            QImage imagen(8, 8, QImage::Format_RGB32);
            imagen.fill(Qt::darkBlue);
            QVERIFY(imagen.save(logo));
        }
        // Answers the file dialog with the prepared path. The path is captured by copy, so the
        // function does not depend on the local variable.
        Paginas::dialogos().abrir = [logo](const QString&, const QStringList&) { return std::optional<QString>(logo); };
        ventana_ = std::make_unique<VentanaAjustes>(*modelo_);
        ventana_->resize(900, 640);
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
        ir(AjustesFacade::Seccion::marca);
        clic(enLaPagina<Boton>(QStringLiteral("elegirLogo")));
        QVERIFY(modelo().aviso());
        QVERIFY2(modelo().aviso()->startsWith(comienzo), qPrintable(*modelo().aviso()));
        QVERIFY(!ventana().banner()->isHidden());
        auto* dibujo = ventana().banner()->findChild<VIcono*>(QStringLiteral("iconoDelAviso"));
        QVERIFY(dibujo);
        QCOMPARE(dibujo->nombre(), icono);
        // The icon's ink is the tone's colour: red for a failure, green for good news.
        const QImage pintado = dibujo->grab().toImage();
        // The opposite tone is measured as well, because finding the expected colour alone would
        // not rule out an icon drawn with both.
        const QColor esperado = (icono == u"x" ? Fichas::rojo() : Fichas::verde()).actual();
        const QColor otro = (icono == u"x" ? Fichas::verde() : Fichas::rojo()).actual();
        int cerca = 0, lejos = 0;
        for (int y = 0; y < pintado.height(); ++y)
            for (int x = 0; x < pintado.width(); ++x) {
                const QColor c = pintado.pixelColor(x, y);
                // A pixel counts when its hue is within 20 degrees of the tone's and its
                // saturation is above 60 of 255, which leaves out the grey and nearly grey ones.
                // One matching pixel is enough, but a single one of the other tone fails the test.
                if (qAbs(c.hslHue() - esperado.hslHue()) < 20 && c.hslSaturation() > 60)
                    ++cerca;
                if (qAbs(c.hslHue() - otro.hslHue()) < 20 && c.hslSaturation() > 60)
                    ++lejos;
            }
        QVERIFY2(cerca > 0 && lejos == 0, qPrintable(QStringLiteral("%1 / %2").arg(cerca).arg(lejos)));
    }

    // Opens the catalogue and a new material together, then presses Esc once for each. The
    // material must close first with the catalogue still open, and only the second press closes
    // the catalogue. The window itself closes only when neither is open and no field is being
    // edited.
    void escCierraPrimeroLoDeEncima()
    {
        modelo().fijarMostrandoCatalogo(true);
        modelo().fijarMaterialAbierto(AjustesFacade::materialNuevo());
        QTest::keyClick(&ventana(), Qt::Key_Escape);
        QCOMPARE(modelo().materialAbierto(), std::nullopt);
        QVERIFY(modelo().mostrandoCatalogo());
        QTest::keyClick(&ventana(), Qt::Key_Escape);
        QVERIFY(!modelo().mostrandoCatalogo());
        // With the search field being edited Esc stays with it: the window does not close.
        ventana().busqueda()->setFocus();
        QTest::keyClick(ventana().busqueda(), Qt::Key_Escape);
        QVERIFY(ventana().isVisible());
        // Nothing over the page and no field being edited: Esc closes the window.
        ventana().busqueda()->clearFocus();
        QTest::keyClick(&ventana(), Qt::Key_Escape);
        QVERIFY(!ventana().isVisible());
    }

    void unInterruptorGuardaSuLlave()
    {
        // The starting value is read from the record, not assumed, so the test holds whichever
        // default the switch has.
        const bool antes = ajustes_->d().abrirElUltimo;
        auto* fila = enLaPagina<FilaDeAjuste>();
        QVERIFY(fila);
        Interruptor* s = nullptr;
        for (auto* f : ventana().pagina()->findChildren<FilaDeAjuste*>())
            if (f->titulo()->fuente() == QStringLiteral("Abrir el último proyecto"))
                s = qobject_cast<Interruptor*>(f->control());
        QVERIFY(s);
        clic(s);
        // Read right after the click with no waiting, so the switch has to store its value within
        // the click itself. The second click checks the way back through the same control.
        QCOMPARE(ajustes_->d().abrirElUltimo, !antes);
        QCOMPARE(s->encendido(), !antes);
        clic(s);
        QCOMPARE(ajustes_->d().abrirElUltimo, antes);
    }

    // Where the desktop has no tray, the row says its switch does nothing; once a tray
    // is there, the row reads as usual again.
    void laBarraDeMenuDiceSiNoHayBandeja()
    {
        bool hay = false;
        // The function reads hay by reference, so changing the variable later changes the answer
        // without setting the function again.
        modelo().fijarHayBandeja([&hay] { return hay; });
        // The general page was already on show before the function was set, so the test leaves it
        // and comes back to see the row with the new answer.
        ir(AjustesFacade::Seccion::apariencia);
        ir(AjustesFacade::Seccion::general);
        FilaDeAjuste* fila = filaTitulada(QStringLiteral("Vivir en la barra de menú"));
        QVERIFY(fila);
        QVERIFY2(fila->detalle()->fuente().contains(QStringLiteral("no tiene bandeja")), qPrintable(fila->detalle()->fuente()));
        auto* interruptor = qobject_cast<Interruptor*>(fila->control());
        QVERIFY(interruptor);
        hay = true;
        // Changing hay tells the window nothing by itself; the click on the switch gives the page
        // its occasion to ask again. The row is then looked up afresh, as the old one may have
        // been replaced.
        clic(interruptor);
        fila = filaTitulada(QStringLiteral("Vivir en la barra de menú"));
        QCOMPARE(fila->detalle()->fuente(), QStringLiteral("Para ver una medición en curso sin traer la ventana."));
    }

    // A word typed in a text setting reaches the record key by key, and the disk once the
    // typing pauses: no key writes the settings file on its own.
    void unaPalabraSeGuardaAlPararDeTeclear_data()
    {
        QTest::addColumn<AjustesFacade::Seccion>("seccion");
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nombre o despacho") << AjustesFacade::Seccion::marca << "Nombre o despacho" << "marcaNombre" << "Eco Sur";
        QTest::newRow("aviso legal") << AjustesFacade::Seccion::informe << "Aviso legal" << "avisoLegal" << "Solo hoy";
        QTest::newRow("prefijo del folio") << AjustesFacade::Seccion::cotizacion << "Folio" << "prefijoDeFolio" << "SUR";
    }
    // Compares two places after each key: the record in memory must already hold what was typed,
    // while the stored JSON must still hold the value from before. With "SUR" the record goes
    // through "S", "SU" and "SUR" and the stored key does not move until the typing stops.
    void unaPalabraSeGuardaAlPararDeTeclear()
    {
        QFETCH(AjustesFacade::Seccion, seccion);
        QFETCH(QString, fila);
        QFETCH(QString, clave);
        QFETCH(QString, texto);
        ir(seccion);
        auto* campo = campoDeLaFila(fila);
        QVERIFY(campo);
        clic(campo->edicion());
        QVERIFY(campo->edicion()->hasFocus());
        // Selecting the present text makes the first key replace it, so the field holds exactly
        // the typed prefix.
        campo->edicion()->selectAll();
        const QJsonValue antes = guardado(clave);
        for (qsizetype i = 0; i < texto.size(); ++i) {
            QTest::keyClick(campo->edicion(), texto.at(i).toLatin1());
            // Going through aJson lets one key name serve for reading both the record and the
            // stored settings, whichever field the row tests.
            QCOMPARE(Ajustes::Datos::aJson(ajustes_->d()).value(clave).toString(), texto.left(i + 1));
            QCOMPARE(guardado(clave), antes);
        }
        QVERIFY(ajustes_->hayGuardadoPendiente());
        // The write comes after a pause, so the check is repeated until it passes or the time
        // limit ends. The line above makes sure it was still pending.
        QTRY_COMPARE(guardado(clave), QJsonValue(texto));
    }

    // What was typed just before the window closes is on the disk as it closes.
    void loTecleadoSeGuardaAlCerrar()
    {
        ir(AjustesFacade::Seccion::marca);
        auto* campo = campoDeLaFila(QStringLiteral("Nombre o despacho"));
        QVERIFY(campo);
        clic(campo->edicion());
        QTest::keyClicks(campo->edicion(), QStringLiteral("Eco"));
        // No waiting follows: closing has to write the pending change itself, and must leave none
        // pending.
        ventana_->close();
        QCOMPARE(guardado(QStringLiteral("marcaNombre")), QJsonValue(QStringLiteral("Eco")));
        QVERIFY(!ajustes_->hayGuardadoPendiente());
    }

    // Keys in the firm's name leave the logo's row and the colour swatches as they are:
    // they are rebuilt when their own value changes.
    void unaTeclaNoRehaceElLogoNiLosColores()
    {
        ir(AjustesFacade::Seccion::marca);
        auto* campo = campoDeLaFila(QStringLiteral("Nombre o despacho"));
        QVERIFY(campo);
        FilaDeAjuste* colores = filaTitulada(QStringLiteral("Color de la marca"));
        QVERIFY(colores && colores->control());
        // A QPointer turns null when its widget is destroyed, so these two show whether the page
        // rebuilt the button or the swatch, even if a new one looks the same.
        const QPointer<QWidget> elegir = enLaPagina<Boton>(QStringLiteral("elegirLogo"));
        const QPointer<QWidget> muestra = colores->control()->findChildren<Pulsable*>().value(0);
        QVERIFY(elegir && muestra);
        clic(campo->edicion());
        QTest::keyClicks(campo->edicion(), QStringLiteral("Eco"));
        QTest::qWait(50);
        // Widgets given up with deleteLater stay alive until this event is handled. Without
        // handling it here, a rebuilt control could still look untouched to the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(elegir && elegir->isVisible());
        QVERIFY(muestra && muestra->isVisible());
        // A swatch chosen is its own value: the swatches are drawn again.
        clic(colores->control()->findChildren<Pulsable*>().value(1));
        // Choosing the second swatch must replace the first one's widget, while the logo button,
        // whose value did not change, must survive.
        QTRY_VERIFY(!muestra);
        QVERIFY(elegir);
    }

    // Outside its range a number is refused with the field's message; nothing is stored.
    void unNumeroFueraDeRangoSeRehusaAlConfirmar_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<double>("guardado");
        // -12 is the value before the test, so a refused entry has to leave it as it was. The rows
        // show that -40 is still allowed, that -55 and 3 are not, and that a decimal comma is
        // understood.
        QTest::newRow("bajo") << QStringLiteral("-55") << -12.0;
        QTest::newRow("alto") << QStringLiteral("3") << -12.0;
        QTest::newRow("en el borde") << QStringLiteral("-40") << -40.0;
        QTest::newRow("coma decimal") << QStringLiteral("-12,5") << -12.5;
        // "nan" is a text that many number parsers accept, so it needs a row of its own.
        QTest::newRow("no es número") << QStringLiteral("nan") << -12.0;
    }

    void unNumeroFueraDeRangoSeRehusaAlConfirmar()
    {
        QFETCH(QString, entrada);
        QFETCH(double, guardado);
        ir(AjustesFacade::Seccion::audio);
        CampoNumerico* tope = nullptr;
        // The field is recognised by the -12 it shows, so this search depends on the default value
        // and has to run before anything is typed.
        for (auto* c : ventana().pagina()->findChildren<CampoNumerico*>())
            if (c->textoMostrado().contains(QStringLiteral("-12")))
                tope = c;
        QVERIFY(tope);
        tope->edicion()->selectAll();
        QTest::keyClicks(tope->edicion(), entrada);
        QTest::keyClick(tope->edicion(), Qt::Key_Return);
        QCOMPARE(ajustes_->d().topeDeSalida, guardado);
        // The message must be empty exactly when the value changed. This works because no accepted
        // row stores -12: with -40 there is no message, with -55 there is one and the record still
        // reads -12.
        QCOMPARE(tope->mensaje().isEmpty(), ajustes_->d().topeDeSalida != -12.0);
    }

    // A button far down a page leaves the page where it was while the model answers it
    // (busy, the button's new title, a notice when there is no sound to play): the next
    // click lands on the row the user sees, not on one that slid under the pointer.
    void unBotonNoDevuelveLaPaginaArriba_data()
    {
        QTest::addColumn<AjustesFacade::Seccion>("seccion");
        QTest::addColumn<QString>("boton");  // its title, or its object name
        QTest::newRow("probar A") << AjustesFacade::Seccion::audio << "Probar A";
        QTest::newRow("probar B") << AjustesFacade::Seccion::audio << "Probar B";
        QTest::newRow("medir otra vez") << AjustesFacade::Seccion::audio << "medirLatencia";
    }
    void unBotonNoDevuelveLaPaginaArriba()
    {
        QFETCH(AjustesFacade::Seccion, seccion);
        QFETCH(QString, boton);
        // The real audio engine: with no sound server it fails at once, with a notice.
        tomador_ = std::make_unique<Tomador>();
        modelo().fijarTomador(tomador_.get());
        // A lower window than init's makes the page longer than its view; without that there would
        // be nothing to scroll.
        ventana_->resize(900, 420);
        ir(seccion);
        // Looks the button up again at each call instead of keeping it. Its title may change while
        // the model is busy, so finding it by title at the end also shows that the title came
        // back.
        const auto buscar = [&] {
            for (auto* b : ventana().pagina()->findChildren<Boton*>())
                if (b->isVisible() && (b->titulo() == boton || b->objectName() == boton))
                    return b;
            return static_cast<Boton*>(nullptr);
        };
        Boton* b = buscar();
        QVERIFY(b);
        QScrollArea* area = nullptr;
        // Climbs from the page through its parents until it meets the scroll area that holds it.
        for (QWidget* w = ventana().pagina(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        QVERIFY(area);
        QScrollBar* barra = area->verticalScrollBar();
        // Scrolled as far down as keeps the button in view.
        barra->setValue(barra->maximum());
        area->ensureWidgetVisible(b, 0, 0);
        const int desplazado = barra->value();
        QVERIFY2(desplazado > 0, "the page does not scroll at this size: the case proves nothing");
        // The spy is connected before the press, so a busy state that starts and ends quickly is
        // still recorded.
        QSignalSpy ocupado(&modelo(), &AjustesFacade::ocupadoCambio);
        PULSAR(b);
        // Both halves are needed: the model is also idle before the press, so testing for idle
        // alone could pass before the work had begun. The longer limit leaves time for real audio
        // work.
        QTRY_VERIFY_WITH_TIMEOUT(!ocupado.isEmpty() && !modelo().ocupado(), 20000);
        QTest::qWait(50);
        QCOMPARE(barra->value(), desplazado);
        // The same button still answers at the same place.
        QVERIFY(buscar());
    }

    void losDiasYElFolioSonEnteros_data()
    {
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<qint64>("guardado");
        QTest::newRow("vigencia con fracción") << QStringLiteral("Vigencia") << QStringLiteral("30.7") << qint64(30);
        // The fraction is dropped, not rounded: 30.7 is stored as 30 and 364.9 as 364. Rounding
        // would give 31 and 365.
        QTest::newRow("vigencia casi de más") << QStringLiteral("Vigencia") << QStringLiteral("364.9") << qint64(364);
        // Outside the range the nearest end is stored.
        QTest::newRow("vigencia bajo uno") << QStringLiteral("Vigencia") << QStringLiteral("0.5") << qint64(1);
        QTest::newRow("vigencia de más") << QStringLiteral("Vigencia") << QStringLiteral("400") << qint64(365);
        QTest::newRow("folio con fracción") << QStringLiteral("Folio") << QStringLiteral("14.6") << qint64(14);
        // The highest folio is 99999, so the value has at most five digits.
        QTest::newRow("folio de más") << QStringLiteral("Folio") << QStringLiteral("100000") << qint64(99999);
    }

    void losDiasYElFolioSonEnteros()
    {
        QFETCH(QString, fila);
        QFETCH(QString, entrada);
        QFETCH(qint64, guardado);
        ir(AjustesFacade::Seccion::cotizacion);
        FilaDeAjuste* f = filaTitulada(fila);
        QVERIFY(f);
        // The number field may sit inside the row's control or be the control itself, so both are
        // tried.
        auto* campo = f->control()->findChild<CampoNumerico*>();
        if (!campo)
            campo = qobject_cast<CampoNumerico*>(f->control());
        QVERIFY(campo);
        // Reads the stored value that belongs to the row, as a qint64 in both cases, so one
        // comparison serves for days and folio.
        const auto enAjustes = [&] {
            return fila == QStringLiteral("Folio") ? qint64(ajustes_->d().siguienteFolio) : qint64(ajustes_->d().vigenciaDias);
        };
        campo->edicion()->setFocus();
        campo->edicion()->selectAll();
        QTest::keyClicks(campo->edicion(), entrada);
        QTest::keyClick(campo->edicion(), Qt::Key_Return);
        QCOMPARE(enAjustes(), guardado);
        // The field shows what was stored, not the typed fraction rounded up.
        QCOMPARE(campo->valor(), double(guardado));
        QVERIFY(campo->textoMostrado().startsWith(QString::number(guardado)));
        // The folio is padded to three digits in the row's detail: 14 appears as "014.", while
        // 99999 is already longer and keeps its five digits.
        if (fila == QStringLiteral("Folio"))
            QVERIFY(filaTitulada(fila)->detalle()->fuente().contains(QString::asprintf("%03lld.", static_cast<long long>(guardado))));
    }

    void laFilaDeLaPosicionNombraAlMicrofono()
    {
        ir(AjustesFacade::Seccion::atajos);
        auto* celda = enLaPagina<QWidget>(QStringLiteral("posicion"));
        QVERIFY(celda);
        QStringList textos;
        // Only the texts that stand directly beside the cell are gathered, so a label deeper in
        // the page cannot make the test pass.
        for (auto* t : celda->parentWidget()->findChildren<Texto*>(Qt::FindDirectChildrenOnly))
            textos << t->fuente();
        QVERIFY2(textos.contains(QStringLiteral("Posición del micrófono")), qPrintable(textos.join(u'|')));
    }

    void lasNormasDicenSuRegionYNoCortanTexto()
    {
        ir(AjustesFacade::Seccion::normas);
        const std::pair<const char*, const char*> regiones[] = {
            {"ISO", "Europa, Latinoamérica (Chile, Brasil, Colombia) y casi todo el mundo"},
            {"ASTM", "Estados Unidos, Canadá y buena parte de la práctica en México"},
        };
        // Each card is found by its family's name, which is also its object name, and the text it
        // shows is compared with the one given here.
        for (const auto& [familia, region] : regiones) {
            auto* tarjeta = enLaPagina<QWidget>(QString::fromUtf8(familia));
            QVERIFY(tarjeta);
            auto* descripcion = tarjeta->findChild<Texto*>(QStringLiteral("descripcion"));
            QVERIFY(descripcion);
            QCOMPARE(descripcion->fuente(), QString::fromUtf8(region));
            // Text is cut when its label is lower than the height its wrapped lines need at the
            // present width. The check is repeated because the layout may settle a little later.
            QTRY_VERIFY(descripcion->height() >= descripcion->heightForWidth(descripcion->width()));
        }
        // Table cells wrap at 12 pt: a long one is shown whole, on more lines if needed.
        for (const QString& celda : {QStringLiteral("Práctica de proyecto (sin norma obligatoria)"),
                                     QStringLiteral("STC / NNIC en obra · ASTM E413"), QStringLiteral("aéreo ≥ 50 · NISR ≥ 50")}) {
            Texto* t = nullptr;
            for (auto* x : ventana().pagina()->findChildren<Texto*>())
                if (x->fuente() == celda)
                    t = x;
            QVERIFY2(t, qPrintable(celda));
            QVERIFY(t->wordWrap());
            QCOMPARE(t->font().pointSizeF(), Dibujo::fuente(12).pointSizeF());
            QTRY_VERIFY(t->height() >= t->heightForWidth(t->width()));
            QVERIFY(t->parentWidget()->height() >= 32);
        }
        // The whole card takes the click, also over its texts.
        auto* astm = enLaPagina<QWidget>(QStringLiteral("ASTM"));
        auto* descripcion = astm->findChild<Texto*>(QStringLiteral("descripcion"));
        // The text lets the click through to the card under it.
        PULSAR_EN(astm, descripcion->mapTo(astm, descripcion->rect().center()));
        QCOMPARE(ajustes_->d().familiaDeNormas, FamiliaDeNormas::astm);
    }

    // A family card is a button: Tab reaches it, Space chooses it, and so does a click.
    void lasFamiliasSeEligenConElTeclado_data()
    {
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("despues");
        QTest::newRow("ASTM") << QStringLiteral("ASTM") << int(FamiliaDeNormas::iso) << int(FamiliaDeNormas::astm);
        QTest::newRow("ISO") << QStringLiteral("ISO") << int(FamiliaDeNormas::astm) << int(FamiliaDeNormas::iso);
    }
    void lasFamiliasSeEligenConElTeclado()
    {
        QFETCH(QString, tarjeta);
        QFETCH(int, antes);
        QFETCH(int, despues);
        // Qt reports a focus widget only for an active window, so the Tab walk below needs this
        // window active first.
        QApplication::setActiveWindow(&ventana());
        QVERIFY(QTest::qWaitForWindowActive(&ventana()));
        ir(AjustesFacade::Seccion::normas);
        // Puts the record on the row's starting family and then finds the card again, as the
        // change may have replaced the cards. It is run before the keyboard half and again before
        // the click half, so each one has a real change to make.
        const auto listo = [&] {
            ajustes_->asignar(&Ajustes::Datos::familiaDeNormas, FamiliaDeNormas(antes));
            QTest::qWait(20);
            return enLaPagina<QWidget>(tarjeta);
        };

        QWidget* t = listo();
        QVERIFY(t);
        ventana().pagina()->setFocus(Qt::OtherFocusReason);
        // Each Tab goes to whichever widget has the focus, as a real key would. The limit of 200
        // ends the walk when the card cannot be reached, and the comparison after it then fails.
        for (int i = 0; i < 200 && QApplication::focusWidget() != t; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &ventana(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), t);
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(ajustes_->d().familiaDeNormas, FamiliaDeNormas(despues));

        t = listo();
        QVERIFY(t);
        QCOMPARE(ajustes_->d().familiaDeNormas, FamiliaDeNormas(antes));
        clic(t);
        QCOMPARE(ajustes_->d().familiaDeNormas, FamiliaDeNormas(despues));
    }

    void elegirMonedaAvisaQueNadaSeConvirtio()
    {
        auto* moneda = enLaPagina<Teclas>(QStringLiteral("moneda"));
        QVERIFY(moneda);
        // Index 1 is the second key of the control, and the next line expects it to be USD.
        PULSAR_EN(moneda, moneda->rectDeTecla(1).center().toPoint());
        QCOMPARE(ajustes_->d().moneda, QStringLiteral("USD"));
        QVERIFY(modelo().aviso()->startsWith(QStringLiteral("Moneda en USD.")));
    }

    // A settings file that cannot be written: the banner says so, with why, and no
    // success notice takes its place.
    void elegirMonedaSinPoderGuardarLoDice()
    {
        auto* moneda = enLaPagina<Teclas>(QStringLiteral("moneda"));
        QVERIFY(moneda);
        QTemporaryDir otra;
        QVERIFY(otra.isValid());
        // The plain file takes the name of the organization's folder, so the settings folder
        // cannot be created there and the write has to fail.
        QFile tapon(otra.filePath(QStringLiteral("QuilvanoPruebas")));  // a file where the folder should go
        QVERIFY(tapon.open(QIODevice::WriteOnly));
        tapon.close();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, otra.path());
        // The path is read while the settings still point at the blocked folder, because the
        // notice must name that file.
        const QString archivo = QSettings().fileName();
        PULSAR_EN(moneda, moneda->rectDeTecla(1).center().toPoint());
        // The usual folder is restored before the checks, so a failed one cannot leave the next
        // tests writing to the blocked place.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        QVERIFY(modelo().aviso());
        const QString aviso = *modelo().aviso();
        QVERIFY2(aviso.startsWith(QStringLiteral("No se pudo guardar el ajuste: ")), qPrintable(aviso));
        QVERIFY2(aviso.contains(archivo), qPrintable(aviso));
        QVERIFY(!ventana().banner()->isHidden());
    }

    // Stored settings that could not be read are told in the banner, and "Entendido" is
    // what counts as seen.
    void losAjustesIlegiblesSeDicen()
    {
        // Takes down what init built before the bad text is stored, so the first window and record
        // are gone when the settings change under them. A new set is then loaded over that text.
        cleanup();
        // The key has no quotes and the brace is not closed, so this is not valid JSON and cannot
        // be read as a record.
        QSettings().setValue(QStringLiteral("ajustes.v2"), QByteArray("{moneda: USD"));
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        modelo_ = std::make_unique<AjustesFacade>(*ajustes_);
        ventana_ = std::make_unique<VentanaAjustes>(*modelo_);
        ventana_->resize(900, 640);
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
        const QString dicho = ajustes_->aviso();
        QVERIFY(!dicho.isEmpty());
        // The record's own notice must be in the facade as soon as the window opens, without any
        // action.
        QCOMPARE(modelo().aviso(), std::optional<QString>(dicho));
        QVERIFY(!ventana().banner()->isHidden());
        clic(ventana().banner()->findChild<Boton*>(QStringLiteral("entendido")));
        QVERIFY(ventana().banner()->isHidden());
        QVERIFY(ajustes_->aviso().isEmpty());
        // Loading once more shows that the dismissal itself was stored, so the notice does not
        // return at the next start.
        QVERIFY(Ajustes::cargar(QStringLiteral("ajustes.v2"))->aviso().isEmpty());
        // The unreadable bytes are kept unchanged under another key, so dismissing the notice does
        // not lose them.
        QCOMPARE(QSettings().value(ajustes_->llaveDelOriginal()).toByteArray(), QByteArray("{moneda: USD"));
    }

    void elRepetirGuardaDosOCero()
    {
        ir(AjustesFacade::Seccion::medicion);
        Interruptor* repetir = nullptr;
        for (auto* f : ventana().pagina()->findChildren<FilaDeAjuste*>())
            if (f->titulo()->fuente() == QStringLiteral("Repetir sola una toma rechazada"))
                repetir = qobject_cast<Interruptor*>(f->control());
        QVERIFY(repetir);
        // The default is on, so the first click must store 0 and the second 2. The number is
        // stored, not a yes or no.
        clic(repetir);
        QCOMPARE(ajustes_->d().repetirSola, qint64(0));
        clic(repetir);
        QCOMPARE(ajustes_->d().repetirSola, qint64(2));
    }

    void unObjetivoIgualAlDeFabricaNoSeGuarda()
    {
        ir(AjustesFacade::Seccion::objetivos);
        auto* fila = enLaPagina<QWidget>(QStringLiteral("salaDeControl"));
        QVERIFY(fila);
        // The first number field of the row is the one for the time, which the check on t below
        // confirms.
        auto* t = fila->findChildren<CampoNumerico*>().value(0);
        QVERIFY(t);
        t->edicion()->selectAll();
        QTest::keyClicks(t->edicion(), QStringLiteral("0.5"));
        QTest::keyClick(t->edicion(), Qt::Key_Return);
        QCOMPARE(ajustes_->d().objetivos.at(QStringLiteral("salaDeControl")).t, 0.5);
        t->edicion()->selectAll();
        QTest::keyClicks(t->edicion(), QStringLiteral("0.4"));
        QTest::keyClick(t->edicion(), Qt::Key_Return);
        // 0.4 is the built-in time for this use, so going back to it must remove the own target
        // and not store a copy. The whole map can be compared with empty because init cleared the
        // settings.
        QVERIFY(ajustes_->d().objetivos.empty());
    }

    // Each section's page shows under the section's own header, with a row of its own.
    void cadaPaginaSeConstruye_data()
    {
        QTest::addColumn<AjustesFacade::Seccion>("seccion");
        QTest::addColumn<QString>("renglon");
        using S = AjustesFacade::Seccion;
        const std::pair<S, const char*> filas[] = {
            {S::general, "Abrir el último proyecto"},    {S::apariencia, "Claro u oscuro"},
            {S::proyectos, "Carpeta de proyectos"},      {S::audio, "Tope de seguridad"},
            {S::microfono, "Sensibilidad"},              {S::medicion, "Margen para T20"},
            {S::objetivos, "Ajustar el objetivo al volumen"}, {S::normas, "Familia de normas"},
            {S::catalogo, "A quién le compras"},         {S::cotizacion, "Margen sobre materiales"},
            {S::informe, "Aviso legal"},                 {S::marca, "Datos de contacto"},
            {S::atajos, "Cambiar una tecla"},            {S::datos, "Copia en otra carpeta"},
        };
        // Ties the table to the list of sections: adding a section without giving it a row here
        // makes the test fail.
        QCOMPARE(std::size(filas), AjustesFacade::todas().size());
        for (const auto& [seccion, renglon] : filas)
            QTest::newRow(qPrintable(AjustesFacade::id(seccion))) << seccion << QString::fromUtf8(renglon);
    }
    void cadaPaginaSeConstruye()
    {
        QFETCH(AjustesFacade::Seccion, seccion);
        QFETCH(QString, renglon);
        // The section is set in the model and not by a click, so this also checks that the window
        // follows the model.
        modelo().fijarSeccion(seccion);
        QCOMPARE(ventana().pagina()->objectName(), AjustesFacade::id(seccion));
        // isVisibleTo asks whether a text would show when the window does. A row that is only
        // scrolled out of view still counts, while one on a hidden widget does not.
        const auto visible = [this](QWidget* dentro, const QString& texto) {
            for (Texto* t : dentro->findChildren<Texto*>())
                if (t->fuente() == texto && t->isVisibleTo(&ventana()))
                    return true;
            return false;
        };
        // The subtitle shows only in the page's header; the sidebar has the names alone.
        QVERIFY2(visible(&ventana(), AjustesFacade::subtitulo(seccion)), qPrintable(AjustesFacade::subtitulo(seccion)));
        QVERIFY2(visible(ventana().pagina(), renglon), qPrintable(renglon));
    }

    // The helper the audio page sizes a device's drop-down with, on a drop-down at the right
    // end of a row: choosing a shorter or a longer name moves neither the button nor the
    // list that opens under it, so a second click where the first one was opens the list
    // again. (tst_vivo_microfono does the same on the audio page itself, with the test
    // sound server's devices.)
    void elDesplegableDeDispositivoNoSeMueve()
    {
        const QList<Opcion> opciones{{QStringLiteral("corto"), QStringLiteral("USB")},
                                     {QStringLiteral("largo"), QStringLiteral("Micrófono de medición UMIK-1 por USB")}};
        QWidget ventana;
        auto* fila = new QHBoxLayout(&ventana);
        // The stretch pushes the drop-down against the right edge, so any change in its width
        // would move its left side, where the test clicks.
        fila->addStretch(1);
        auto* desplegable = new Desplegable(opciones, QStringLiteral("corto"));
        anchoDeLaMasLarga(*desplegable, opciones);
        fila->addWidget(desplegable);
        // The chosen value is applied by this connection; the drop-down's signal carries only what
        // was picked.
        QObject::connect(desplegable, &Desplegable::elegida, desplegable,
                         [desplegable](const QVariant& v) { desplegable->setValor(v); });
        ventana.resize(420, 60);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // A fixed point of the window, 8 pixels inside the drop-down's left edge. It is worked out
        // once, so a button that shrank or moved would no longer be under it.
        const QPoint punto = desplegable->mapTo(&ventana, QPoint(8, desplegable->height() / 2));
        QPoint lista;
        // The drop-down starts on the short name, so these three choices go long, short, long and
        // cover a change in both directions.
        for (const QString valor : {QStringLiteral("largo"), QStringLiteral("corto"), QStringLiteral("largo")}) {
            QWidget* ahi = ventana.childAt(punto);
            QCOMPARE(ahi, static_cast<QWidget*>(desplegable));
            PULSAR_EN(ahi, ahi->mapFrom(&ventana, punto));
            QMenu* menu = desplegable->menu();
            QVERIFY(menu);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            // The first pass records where the list opened, and the later ones must match it. The
            // null point stands for "not recorded yet".
            if (lista.isNull())
                lista = menu->pos();
            QCOMPARE(menu->pos(), lista);
            for (QAction* a : menu->actions())
                if (a->text() == (valor == QLatin1String("largo") ? opciones[1].nombre : opciones[0].nombre))
                    a->trigger();
            menu->close();
            QCOMPARE(desplegable->valor(), QVariant(valor));
            // The next pass must open a new list, so the test waits until the drop-down has let go
            // of this one.
            QTRY_VERIFY(!desplegable->menu());
        }
    }
};

// Widgets need a QApplication, so this uses QTEST_MAIN and not the variant without a graphical
// interface.
QTEST_MAIN(PruebaVentanaAjustes)
#include "tst_ventana_ajustes.moc"
