// What the settings window hands to the platform and what it shows of the devices: Qt's
// own dialogs in the interface language, file pickers that start in the projects folder,
// the microphone card, the calibration curve's read-out and the own-template rows.

#include "Pantallas/Ajustes/VentanaAjustes.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Pantallas/Ajustes/Filas.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Comun/FechasDeArchivos.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cmath>

// Drives a real settings window over a settings store kept in a temporary folder, then reads the
// widgets of the current page. The store, the facade and the window are built afresh for every
// test, each on top of the one before, and torn down in the opposite order. Tests change section
// by clicking sidebar rows, as a user does, and wait on the event loop wherever the page updates
// later. A file picker holds the click that opened it until it closes, so a timer started
// beforehand reads the picker and dismisses it from inside that nested loop. Qt's texts, the
// current folder and the environment belong to the whole process, so what one test changes there
// is set back before the next.
class PruebaDialogosDeAjustes : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    // Declaration order matters: the facade is built on the store and the window on the facade, so
    // members destroyed in reverse go window first, as in cleanup().
    std::unique_ptr<Ajustes> ajustes_;
    std::unique_ptr<AjustesFacade> modelo_;
    std::unique_ptr<VentanaAjustes> ventana_;

    AjustesFacade& modelo() { return *modelo_; }
    VentanaAjustes& ventana() { return *ventana_; }

    void clic(QWidget* w)
    {
        Pulsar::traerALaVista(w);
        PULSAR(w);
    }
    // Goes through the sidebar row instead of setting the section on the model, so the click path
    // is checked too. A failed QCOMPARE leaves this helper, and the calling test goes on with its
    // next line.
    void ir(AjustesFacade::Seccion s)
    {
        clic(ventana().fila(AjustesFacade::id(s)));
        QCOMPARE(modelo().seccion(), s);
    }
    // Returns null when no visible button of the current page has exactly this title. Callers hand
    // the result straight to clic(), so the title must match the page's Spanish text, ellipsis
    // character included.
    Boton* botonTitulado(const QString& titulo)
    {
        // Hidden buttons are skipped because one with the same title may exist on the page without
        // being shown; the first visible match wins.
        for (auto* b : ventana().pagina()->findChildren<Boton*>())
            if (b->titulo() == titulo && b->isVisible())
                return b;
        return nullptr;
    }
    // A calibration file of five points with a serial, in the test folder.
    QString archivoDeCalibracion(const QString& serie)
    {
        // The name is fixed, so each call overwrites the file of the one before.
        const QString ruta = carpeta_.filePath(QStringLiteral("mic.txt"));
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The points serve the curve tests: 10 Hz lies below the curve's 20 Hz start, and 9.0 dB
        // at 20 kHz lies above its +6 dB limit. The serial goes in the quoted first line.
        f.write(QStringLiteral("\"Sens Factor =-0.8479dB, SERNO: %1\"\n10 1.0\n100 -0.5\n1000 0.35\n10000 2.0\n20000 9.0\n")
                    .arg(serie)
                    .toUtf8());
        // The QFile is destroyed on return, which flushes and closes it before the caller can open
        // the path.
        return ruta;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("dialogosDeAjustes"));
        // QSettings::setPath affects only QSettings objects made afterwards, so it has to run
        // before init() creates the first one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        // No sound server answers here: no device is ever listed.
        qputenv("PULSE_SERVER", QByteArray("unix:") + carpeta_.filePath(QStringLiteral("sin-servidor")).toUtf8());
    }

    void init()
    {
        // Cleared before loading; otherwise the store would start with whatever the previous test
        // or data row saved.
        QSettings().clear();
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        modelo_ = std::make_unique<AjustesFacade>(*ajustes_);
        ventana_ = std::make_unique<VentanaAjustes>(*modelo_);
        // A fixed size keeps the geometry checks and click points independent of the window's own
        // preferred size.
        ventana_->resize(900, 640);
        ventana_->show();
        // Clicks, isVisible() and layout positions mean something only once the window is really
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
    }

    void cleanup()
    {
        // Window, then facade, then store: each is released before the object it was built on.
        ventana_.reset();
        modelo_.reset();
        ajustes_.reset();
        // The texts are installed for the whole process, and the button test may have left German
        // or English ones, so Spanish goes back for the next test.
        Idioma::cargarTextosDeQt(QLocale(QStringLiteral("es")));
    }

    // Every language the interface offers has Qt's own texts installed with the program.
    void cadaIdiomaOfrecidoTraeLosTextosDeQt()
    {
        // The language code is the failure message, so a missing translation names its language.
        for (const QString& codigo : Idioma::localizaciones())
            QVERIFY2(Idioma::cargarTextosDeQt(QLocale(codigo)), qPrintable(codigo));
    }

    void losBotonesDeUnAvisoHablanElIdioma_data()
    {
        // German and English both label the first button OK; the cancel button is what tells those
        // two rows apart.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("aceptar");
        QTest::addColumn<QString>("cancelar");
        QTest::newRow("español") << "es" << "Aceptar" << "Cancelar";
        QTest::newRow("alemán") << "de" << "OK" << "Abbrechen";
        QTest::newRow("inglés") << "en" << "OK" << "Cancel";
    }

    void losBotonesDeUnAvisoHablanElIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, aceptar);
        QFETCH(QString, cancelar);
        // Loaded before the box is built, so that its buttons are created with the texts of this
        // row's language.
        QVERIFY(Idioma::cargarTextosDeQt(QLocale(idioma)));
        QMessageBox aviso(QMessageBox::Warning, QString(), QStringLiteral("¿Seguro?"), QMessageBox::Ok | QMessageBox::Cancel);
        aviso.setDetailedText(QStringLiteral("Detalle"));
        QCOMPARE(aviso.button(QMessageBox::Ok)->text(), aceptar);
        QCOMPARE(aviso.button(QMessageBox::Cancel)->text(), cancelar);
        // The button that unfolds the details is Qt's too.
        const QString detalles = QCoreApplication::translate("QMessageBox", "Show Details...");
        // A lookup with no translation returns its source text. English must therefore give the
        // source back and the other languages must not: both sides are true for "en" and both
        // false for "es" and "de".
        QCOMPARE(detalles == QStringLiteral("Show Details..."), idioma == QStringLiteral("en"));
    }

    // The calibration picker of the microphone page, as the user opens it: it starts in
    // the projects folder (made there and then), never where the program was started, and
    // its labels are in the interface language.
    void elSelectorEmpiezaEnLaCarpetaDeProyectos()
    {
        QVERIFY(Idioma::cargarTextosDeQt(QLocale(QStringLiteral("es"))));
        const QString proyectos = carpeta_.filePath(QStringLiteral("Proyectos nuevos"));
        const QString otra = carpeta_.filePath(QStringLiteral("donde se arrancó"));
        // The folder has to exist, since the process cannot move into a missing one.
        QVERIFY(QDir().mkpath(otra));
        const QByteArray antes = qgetenv("QUILVANO_CARPETA");
        const QString actual = QDir::currentPath();
        qputenv("QUILVANO_CARPETA", proyectos.toUtf8());
        QDir::setCurrent(otra);
        // The folder must be missing at this point, or its existence at the end would not show
        // that opening the picker made it.
        QVERIFY(!QDir(proyectos).exists());

        ir(AjustesFacade::Seccion::microfono);
        QString vista;
        QString etiqueta;
        QTimer vigia;
        vigia.setInterval(20);
        connect(&vigia, &QTimer::timeout, this, [&] {
            // Null until the picker is up, and then this tick does nothing; the next comes 20 ms
            // later.
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!panel)
                return;
            vista = panel->directory().absolutePath();
            // This is the object name Qt's own dialog gives its label. A native system dialog
            // would have no such child and the label would stay empty, which fails below.
            if (auto* l = panel->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                etiqueta = l->text();
            // Closing the picker ends its nested event loop, and only then does the click below
            // return.
            panel->reject();
        });
        // Started before the click, because no line after the click runs while the picker is open.
        vigia.start();
        clic(botonTitulado(QStringLiteral("Cambiar…")));
        vigia.stop();
        // Folder and environment are set back before the comparisons, since a failed one leaves
        // the test at once.
        QDir::setCurrent(actual);
        qputenv("QUILVANO_CARPETA", antes);

        QCOMPARE(vista, QDir(proyectos).absolutePath());
        QVERIFY(QDir(proyectos).exists());
        QVERIFY(!etiqueta.isEmpty());
        QCOMPARE(etiqueta, QCoreApplication::translate("QFileDialog", "Look in:"));
        // The comparison before this one would also hold if nothing were translated, as the lookup
        // would return "Look in:" on both sides; this check rules that out.
        QVERIFY2(etiqueta != QStringLiteral("Look in:"), qPrintable(etiqueta));
    }

    // The picker's "Date Modified" column is written in the interface language, whatever
    // the system's locale (a machine in the C locale wrote "13 Dec" in a Spanish program).
    void lasFechasDelSelectorHablanElIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("español") << "es";
        QTest::newRow("alemán") << "de";
        QTest::newRow("japonés") << "ja";
    }
    void lasFechasDelSelectorHablanElIdioma()
    {
        QFETCH(QString, idioma);
        const QLocale elegido(idioma);
        FechasDeArchivos::instalar(*qApp, elegido);
        // One folder per language, so each row's picker finds only its own file.
        const QString proyectos = carpeta_.filePath(QStringLiteral("fechas-") + idioma);
        QVERIFY(QDir().mkpath(proyectos));
        const QString ruta = QDir(proyectos).filePath(QStringLiteral("7000000.txt"));
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write("10 0\n");
        archivo.close();
        // Dated once written: closing a written file would date it now.
        const QDateTime cuando(QDate(2026, 12, 13), QTime(10, 30));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QVERIFY(archivo.setFileTime(cuando, QFileDevice::FileModificationTime));
        archivo.close();
        const QByteArray antes = qgetenv("QUILVANO_CARPETA");
        qputenv("QUILVANO_CARPETA", proyectos.toUtf8());

        ir(AjustesFacade::Seccion::microfono);
        QString fecha;
        QTimer vigia;
        vigia.setInterval(20);
        // Bounds the wait: ticks that find the picker are counted, and the one after 250 rejects
        // it, about 5 seconds at 20 ms each. The date is then still empty and the comparison fails
        // instead of hanging.
        int vueltas = 0;
        connect(&vigia, &QTimer::timeout, this, [&] {
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!panel)
                return;
            auto* modelo = panel->findChild<QFileSystemModel*>();
            QTreeView* vista = nullptr;
            for (QTreeView* v : panel->findChildren<QTreeView*>())
                vista = v;
            // The cast gives null when the view's delegate is not the one that instalar() is
            // expected to bring; no date is then read and the test fails once the ticks run out.
            auto* delegado = vista ? qobject_cast<FechasDeArchivos::Delegado*>(vista->itemDelegate()) : nullptr;
            // The model reads the folder on its own thread: wait for the file's row.
            const QModelIndex indice = modelo ? modelo->index(ruta, 3) : QModelIndex();
            // Column 3 of QFileSystemModel is the modification date. The index can be valid before
            // the file's details have arrived, so the date itself is checked as well.
            if (delegado && indice.isValid() && modelo->lastModified(indice).isValid())
                fecha = delegado->texto(indice);
            if (!fecha.isEmpty() || ++vueltas > 250)
                panel->reject();
        });
        vigia.start();
        clic(botonTitulado(QStringLiteral("Cambiar…")));
        vigia.stop();
        qputenv("QUILVANO_CARPETA", antes);
        // The date language is installed on the application, so it returns to Spanish before a
        // comparison that may leave the test.
        FechasDeArchivos::instalar(*qApp, QLocale(QStringLiteral("es")));
        QCOMPARE(fecha, elegido.toString(cuando, QLocale::ShortFormat));
    }

    void losDetallesDelMicrofono_data()
    {
        QTest::addColumn<bool>("hayDispositivo");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("esperado");
        // The line joins serial, connection and rate with " · ", leaving out whatever is missing;
        // a rate of 48000 reads as 48.0 kHz.
        QTest::newRow("todo") << true << "305-2718" << "serie 305-2718 · USB · 48.0 kHz";
        QTest::newRow("sin calibración") << true << QString() << "USB · 48.0 kHz";
        QTest::newRow("sin micrófono") << false << "305-2718" << "serie 305-2718";
        QTest::newRow("nada") << false << QString() << "";
    }

    void losDetallesDelMicrofono()
    {
        QFETCH(bool, hayDispositivo);
        QFETCH(QString, serie);
        QFETCH(QString, esperado);
        Dispositivo umik{QStringLiteral("usb-umik"), QStringLiteral("UMIK-1"), 1, 0, 48000, QStringLiteral("USB")};
        std::optional<Calibracion> cal;
        // An empty serial in the table means no calibration at all, not a calibration whose serial
        // is blank.
        if (!serie.isEmpty())
            cal = Calibracion{QStringLiteral("/x/7000000.txt"), serie, std::nullopt, {{1000, 0}}};
        QCOMPARE(Paginas::detallesDelMicrofono(hayDispositivo ? std::optional(umik) : std::nullopt, cal), esperado);
    }

    // With no sound server the card says so; the serial of a loaded file still shows.
    void sinMicrofonoLaTarjetaDiceSinConectar()
    {
        ir(AjustesFacade::Seccion::microfono);
        modelo().cargarCalibracion(archivoDeCalibracion(QStringLiteral("305-2718")));
        // Gives the event loop a moment to bring the card up to date with the loaded file before
        // it is read.
        QTest::qWait(50);
        auto* estampa = ventana().pagina()->findChild<Estampa*>(QStringLiteral("conexion"));
        QVERIFY(estampa);
        QCOMPARE(estampa->texto(), QStringLiteral("SIN CONECTAR"));
        auto* detalles = ventana().pagina()->findChild<Texto*>(QStringLiteral("detalles"));
        QVERIFY(detalles);
        // Connection type and rate belong to a device, so without one only the serial is left.
        QCOMPARE(detalles->fuente(), QStringLiteral("serie 305-2718"));
    }

    void laCurvaLeeElPuntoMasCercano_data()
    {
        QTest::addColumn<double>("frecuencia");
        QTest::addColumn<QString>("texto");
        QTest::newRow("en 1 kHz") << 1000.0 << "**1.0 kHz** · +0.35 dB";
        // Distance is taken in log frequency: 1200 Hz is 0.08 decades from 1 kHz and 0.92 from 10
        // kHz.
        QTest::newRow("cerca de 1 kHz") << 1200.0 << "**1.0 kHz** · +0.35 dB";
        // The file's 10 Hz point is nearer to 20 Hz (0.30 decades) than 100 Hz is (0.70), so this
        // row fails if points below 20 Hz take part.
        QTest::newRow("a la izquierda") << 20.0 << "**100 Hz** · -0.50 dB";
        // Drawn on the +6 dB limit, read as it is.
        QTest::newRow("fuera del tope") << 20000.0 << "**20.0 kHz** · +9.00 dB";
    }

    // Through the page: the pointer over the curve reads the point nearest in log
    // frequency; the point below 20 Hz is never offered.
    void laCurvaLeeElPuntoMasCercano()
    {
        QFETCH(double, frecuencia);
        QFETCH(QString, texto);
        ir(AjustesFacade::Seccion::microfono);
        modelo().cargarCalibracion(archivoDeCalibracion(QStringLiteral("305-2718")));
        LienzoDeGrafica* curva = nullptr;
        // The curve widget may appear only after the calibration is loaded, so it is looked up
        // again on each try.
        QVERIFY(QTest::qWaitFor([&] {
            curva = ventana().pagina()->findChild<LienzoDeGrafica*>(QStringLiteral("curvaDeCalibracion"));
            return curva && curva->isVisible();
        }));
        // The page lays the new curve out on its next turn of the event loop.
        QPoint punto;
        // Position and point are worked out anew on each try, because the layout may still change
        // the curve's width. An empty answer from porQueNo means nothing stands in the way of the
        // pointer.
        QVERIFY(QTest::qWaitFor([&] {
            Pulsar::traerALaVista(curva);
            const double w = curva->width();
            // The axis runs over three decades, 20 Hz to 20 kHz. With a width of 300, 1 kHz falls
            // at 300 × 1.699 / 3, about 170. 20 kHz would fall at 300, one pixel outside, so it is
            // clamped to 299.
            const int x = std::clamp(int(std::round(w * std::log10(frecuencia / 20) / 3)), 0, curva->width() - 1);
            punto = QPoint(x, curva->height() / 2);
            return Pulsar::porQueNo(curva, punto).isEmpty();
        }, 2000));
        QVERIFY2(Pulsar::porQueNo(curva, punto).isEmpty(), qPrintable(Pulsar::porQueNo(curva, punto)));
        QTest::mouseMove(curva, punto);
        QVERIFY(QTest::qWaitFor([&] { return curva->punto().has_value(); }));
        const auto lectura = curva->lecturaActual();
        QVERIFY(lectura);
        QCOMPARE(lectura->texto, texto);
    }

    void enUnEmpateGanaElPrimero()
    {
        // 100 Hz and 400 Hz are equally far from 200 Hz in log frequency.
        const std::vector<std::vector<double>> puntos{{400, 1}, {100, -1}, {5, 3}};
        const QSizeF tamano(300, 70);
        // 200 Hz is one decade above 20 Hz, so x is 100. 100 Hz sits near 69.9 and 400 Hz near
        // 130.1, both 30.1 away; 400 Hz comes first in the list and wins.
        const double x = 300 * std::log10(200.0 / 20) / 3;
        const auto lectura = Paginas::lecturaDeCalibracion(puntos, QPointF(x, 10), tamano);
        QVERIFY(lectura);
        QCOMPARE(lectura->texto, QStringLiteral("**400 Hz** · +1.00 dB"));
        // The reading stands at the chosen point's own position, about 130.1, not under the
        // pointer at 100.
        QCOMPARE(lectura->x, 300 * std::log10(400.0 / 20) / 3);
        // With every point outside 20 Hz to 20 kHz there is nothing to read, and a plot of zero
        // width gives no reading either.
        QVERIFY(!Paginas::lecturaDeCalibracion({{5, 3}, {25000, 1}}, QPointF(x, 10), tamano));
        QVERIFY(!Paginas::lecturaDeCalibracion(puntos, QPointF(0, 10), QSizeF(0, 70)));
    }

    // The own template's mark shows whole beside its rename and remove buttons.
    void laMarcaTuyaNoLaTapanLosBotones()
    {
        Recinto sala;
        sala.vertices = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        sala.alto = 2.5;
        // The template is stored before the section is opened, so the page has it when its rows
        // are looked for.
        QVERIFY(ajustes_->cambiar([&](Ajustes::Datos& d) {
            d.plantillasPropias = {{QUuid::createUuid(), QStringLiteral("Mi estudio de grabación"), sala}};
        }));
        ir(AjustesFacade::Seccion::proyectos);
        FilaDeTabla* propia = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            // The row is recognised by its last cell, the mark "tuya" of an own template.
            for (auto* f : ventana().pagina()->findChildren<FilaDeTabla*>())
                if (f->isVisible() && f->celdas().constLast() == QStringLiteral("tuya"))
                    propia = f;
            return propia != nullptr;
        }));
        auto* quitar = propia->findChild<Boton*>(QStringLiteral("quitar"));
        auto* renombrar = propia->findChild<Boton*>(QStringLiteral("renombrar"));
        QVERIFY(quitar && renombrar);
        // The text as painted has to equal the whole word, so a shortened mark fails here.
        QCOMPARE(propia->textoMostrado(3), QStringLiteral("tuya"));
        const QRectF lugar = propia->lugarDelTexto(3);
        // Button geometry is relative to the buttons' parent, so the joined rectangle is moved
        // into the row's coordinates before it is compared with the text's place.
        const QRect botones = renombrar->geometry().united(quitar->geometry()).translated(
            renombrar->parentWidget()->mapTo(propia, QPoint()));
        QVERIFY2(lugar.right() <= botones.left(), qPrintable(QStringLiteral("%1 > %2").arg(lugar.right()).arg(botones.left())));
        QVERIFY(botones.right() <= propia->width());
        // The buttons still take clicks where they show.
        QVERIFY(Pulsar::porQueNo(quitar, Pulsar::centro(quitar)).isEmpty());
    }
};

// Real widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(PruebaDialogosDeAjustes)
#include "tst_ajustes_dialogos.moc"
