/*
 * Sends mouse and key events to buttons and a clickable tile, and checks the signals they emit,
 * the sizes they take and the pixels they paint. Clicks are counted with a QSignalSpy on pulsado,
 * sizes come from size hints or from a real layout, and drawing is compared image against image. A
 * witness set on Elision notes each title that gets cut, so a test can tell that a text was
 * painted whole. The witness and the theme in Apariencia are shared by the whole program: the
 * witness is set for one painting at a time, and tests of colour apply their theme before building
 * widgets.
 */
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/EnFranjas.h"
#include "SistemaDeDiseno/Componentes/Resplandor.h"
#include "tests/Pulsar.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// Rows of the focus ring's table that are not buttons.
constexpr int campoDeTexto = -1, campoNumerico = -2;

// The tests build their own widgets and leave none to the next one. A slot ending in _data fills
// the table for the slot of the same name.
class BotonesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unClicEmiteUnaVez()
    {
        Boton boton(QStringLiteral("Guardar"));
        boton.show();
        QSignalSpy pulsado(&boton, &Boton::pulsado);
        PULSAR(&boton);
        QCOMPARE(pulsado.count(), 1);
        // The count stays at 1 because only the left button presses.
        PULSAR_CON(&boton, Qt::RightButton, {}, Pulsar::centro(&boton));
        QCOMPARE(pulsado.count(), 1);
    }

    void soltarFueraNoPulsa()
    {
        Boton boton(QStringLiteral("Guardar"));
        boton.show();
        QSignalSpy pulsado(&boton, &Boton::pulsado);
        // The press lands inside the button and the release 20 pixels to the left of it. A click
        // needs both inside, so the user can still change their mind by dragging away.
        QTest::mousePress(&boton, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(boton.presionado());
        QTest::mouseRelease(&boton, Qt::LeftButton, {}, QPoint(-20, 5));
        QCOMPARE(pulsado.count(), 0);
        // The pressed state has to end even though nothing was emitted, or the button would stay
        // drawn as held down.
        QVERIFY(!boton.presionado());
    }

    void teclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<int>("pulsaciones");
        QTest::newRow("espacio") << int(Qt::Key_Space) << true << 1;
        // Return is the key of the main block and Enter that of the numeric pad; Qt reports them
        // as two different keys.
        QTest::newRow("retorno") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("intro") << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("otra tecla") << int(Qt::Key_A) << true << 0;
        QTest::newRow("inactivo") << int(Qt::Key_Space) << false << 0;
    }
    void teclado()
    {
        QFETCH(int, tecla);
        QFETCH(bool, activo);
        QFETCH(int, pulsaciones);
        QWidget ventana;
        auto* fila = new QHBoxLayout(&ventana);
        // A first button gives Tab a place to start from, so the focus reaches the second one as
        // it does for a user.
        auto* otro = new Boton(QStringLiteral("Antes"));
        auto* boton = new Boton(QStringLiteral("Guardar"), Boton::Estilo::acento);
        fila->addWidget(otro);
        fila->addWidget(boton);
        boton->setActivo(activo);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        ventana.activateWindow();
        otro->setFocus();
        // Tab reaches the button when it is active.
        QTest::keyClick(otro, Qt::Key_Tab);
        // An inactive button is skipped by Tab, so it must be left without the focus.
        QCOMPARE(boton->hasFocus(), activo);
        QSignalSpy pulsado(boton, &Boton::pulsado);
        // The key is addressed to the button itself whether or not it has the focus, so the
        // inactive row also checks that a key sent to it does nothing.
        QTest::keyClick(boton, Qt::Key(tecla));
        QCOMPARE(pulsado.count(), pulsaciones);
    }

    void inactivoNoPulsa()
    {
        Boton boton(QStringLiteral("Borrar"), Boton::Estilo::peligro);
        boton.setActivo(false);
        boton.show();
        QSignalSpy pulsado(&boton, &Boton::pulsado);
        PULSAR(&boton);
        QCOMPARE(pulsado.count(), 0);
    }

    void medidas_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<int>("talla");
        QTest::addColumn<int>("forzada");  // -1 none
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("anchoMinimo");
        // The title is a short "Sí", narrower than the minimum, so the width hint is exactly the
        // minimum of the size: 72 for s and 88 for m.
        QTest::newRow("s") << int(Boton::Estilo::normal) << int(Boton::Talla::s) << -1 << 28 << 72;
        QTest::newRow("m") << int(Boton::Estilo::linea) << int(Boton::Talla::m) << -1 << 32 << 88;
        // A size forced from outside wins over the button's own, both downwards here and upwards
        // in the next row.
        QTest::newRow("m forzado a s") << int(Boton::Estilo::acento) << int(Boton::Talla::m) << int(Boton::Talla::s)
                                       << 28 << 72;
        QTest::newRow("s forzado a m") << int(Boton::Estilo::peligro) << int(Boton::Talla::s) << int(Boton::Talla::m)
                                       << 32 << 88;
        // The ghost style has no minimum width, so the same short title gives less than the 72
        // pixels of the other styles.
        QTest::newRow("fantasma sin minimo") << int(Boton::Estilo::fantasma) << int(Boton::Talla::s) << -1 << 28 << 0;
    }
    void medidas()
    {
        QFETCH(int, estilo);
        QFETCH(int, talla);
        QFETCH(int, forzada);
        QFETCH(int, alto);
        QFETCH(int, anchoMinimo);
        QWidget raiz;
        auto* boton = new Boton(QStringLiteral("Sí"), Boton::Estilo(estilo), Boton::Talla(talla), &raiz);
        // The size is forced on the parent and reaches the button inside it, so a container can
        // set one size for its buttons.
        if (forzada >= 0)
            forzarTallaDeBoton(&raiz, Boton::Talla(forzada));
        QCOMPARE(boton->sizeHint().height(), alto);
        if (anchoMinimo > 0)
            QCOMPARE(boton->sizeHint().width(), anchoMinimo);
        else
            QVERIFY(boton->sizeHint().width() < 72);
        // Passing nullopt lifts the forced size. The button has kept its own underneath and goes
        // back to it.
        forzarTallaDeBoton(&raiz, std::nullopt);
        QCOMPARE(boton->tallaEfectiva(), Boton::Talla(talla));
    }

    // Within a width too narrow for its title, a button takes two lines, whole, instead of
    // eliding; a title that fits keeps the natural size.
    void anchoMaximo_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<int>("lineas");
        QTest::newRow("cabe") << QStringLiteral("Ver qué bandas afecta") << 207.0 << 1;
        QTest::newRow("dos palabras por línea") << QStringLiteral("Zeigen, welche Bänder es betrifft") << 207.0 << 2;
        // A single long word has no space to break at, so it must be split inside the word to fill
        // two lines.
        QTest::newRow("compuesto partido") << QStringLiteral("Schallschutzmessung") << 130.0 << 2;
    }
    void anchoMaximo()
    {
        QFETCH(QString, titulo);
        QFETCH(double, maximo);
        QFETCH(int, lineas);
        const CaraDeBoton cara{titulo};
        const QSizeF tamano = tamanoDeBoton(cara, maximo);
        QVERIFY(tamano.width() <= maximo);
        // One line at the default size is 28 tall, so anything taller means that the title took a
        // second line.
        QCOMPARE(tamano.height() > 28, lineas == 2);
        if (lineas == 1)
            QCOMPARE(tamano, tamanoDeBoton(cara));
        // Collects the full text of each title that is cut while it is painted. An empty list
        // afterwards means that the whole title was drawn.
        struct Elisiones : Elision::Testigo {
            QStringList vistas;
            void elidido(const QString& completo, const QString&) override { vistas << completo; }
        } elisiones;
        Elision::ponerTestigo(&elisiones);
        QImage imagen(tamano.toSize(), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        pintarBoton(pintor, QRectF(QPointF(0, 0), tamano), cara);
        pintor.end();
        // The witness is a local object and is kept by pointer, so it is taken off before the test
        // can return and destroy it.
        Elision::ponerTestigo(nullptr);
        QVERIFY2(elisiones.vistas.isEmpty(), qPrintable(elisiones.vistas.join(QLatin1Char('|'))));
        // The same button at its natural height cannot hold two lines: it elides.
        if (lineas == 2) {
            Elision::ponerTestigo(&elisiones);
            QPainter otro(&imagen);
            pintarBoton(otro, QRectF(0, 0, tamano.width(), 28), cara);
            otro.end();
            Elision::ponerTestigo(nullptr);
            QCOMPARE(elisiones.vistas, QStringList{titulo});
        }
    }

    // Stretched in a column narrower than its title, a button grows to two lines, whole;
    // with room, it keeps one line at its own height.
    void estiradoEnUnaColumnaEstrecha_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<bool>("dosLineas");
        QTest::newRow("estrecha") << 190 << true;
        QTest::newRow("holgada") << 400 << false;
    }
    void estiradoEnUnaColumnaEstrecha()
    {
        QFETCH(int, columna);
        QFETCH(bool, dosLineas);
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        capa->setContentsMargins(0, 0, 0, 0);
        // The stretch takes up the spare height of the window, so the button keeps the height it
        // asks for and is not pulled to 300 pixels.
        capa->addStretch(1);
        auto* boton = new Boton(QStringLiteral("Measure without a project"), Boton::Estilo::linea, Boton::Talla::m);
        boton->setIcono(QStringLiteral("mic"));
        boton->setAncho(Boton::estirar);
        capa->addWidget(boton);
        ventana.setFixedSize(columna, 300);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // The height depends on the width that the layout gives, and that may take more than one
        // pass, so the check is repeated until it holds. One line of size m is 32 tall.
        QTRY_COMPARE(boton->height() > 32, dosLineas);
        // The layout has no margins, so a stretched button is exactly as wide as its column.
        QCOMPARE(boton->width(), columna);
        struct Elisiones : Elision::Testigo {
            QStringList vistas;
            void elidido(const QString& completo, const QString&) override { vistas << completo; }
        } elisiones;
        Elision::ponerTestigo(&elisiones);
        // Grabbing paints the button at once, while the witness is listening.
        boton->grab();
        Elision::ponerTestigo(nullptr);
        QVERIFY2(elisiones.vistas.isEmpty(), qPrintable(elisiones.vistas.join(QLatin1Char('|'))));
        // Widened, it is back on one line.
        ventana.setFixedSize(400, 300);
        QTRY_COMPARE(boton->height(), 32);
    }

    void ancho()
    {
        QWidget ventana;
        ventana.resize(400, 60);
        auto* fila = new QHBoxLayout(&ventana);
        auto* fijo = new Boton(QStringLiteral("Fijo"));
        fijo->setAncho(120);
        auto* estirado = new Boton(QStringLiteral("Estirado"));
        estirado->setAncho(Boton::estirar);
        fila->addWidget(fijo);
        fila->addWidget(estirado);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(fijo->width(), 120);
        // Of the 400 pixels the fixed button takes 120, so 280 are left less the layout's margins
        // and spacing, and the stretched button gets them.
        QVERIFY(estirado->width() > 200);
    }

    void botonDeGrabar()
    {
        BotonDeGrabar boton(QStringLiteral("Grabar"));
        boton.show();
        QCOMPARE(boton.sizeHint().height(), 28);
        QCOMPARE(boton.cursor().shape(), Qt::ArrowCursor);
        QSignalSpy pulsado(&boton, &BotonDeGrabar::pulsado);
        PULSAR(&boton);
        boton.setActivo(false);
        PULSAR(&boton);
        // Of the two clicks only the first counts, since the second finds the button inactive.
        QCOMPARE(pulsado.count(), 1);
    }

    void resplandor()
    {
        Apariencia::compartida().aplicar(Tema::claro, Primario::violeta);
        Boton boton(QStringLiteral("Crear"), Boton::Estilo::acento);
        // Looks the effect up afresh on each call, because a change of style can remove it. No
        // glow reads as nullopt.
        const auto color = [&boton]() -> std::optional<QColor> {
            if (auto* efecto = qobject_cast<Resplandor*>(boton.graphicsEffect()))
                return efecto->color();
            return std::nullopt;
        };
        // The glow is the accent's base colour at 14 % opacity.
        QCOMPARE(color(), std::optional(Fichas::rgb(Primario(Primario::violeta).base(), 0.14)));
        // The glow follows the accent.
        Apariencia::compartida().aplicar(Tema::claro, Primario::rosa);
        QCOMPARE(color(), std::optional(Fichas::rgb(Primario(Primario::rosa).base(), 0.14)));
        Apariencia::compartida().aplicar(Tema::claro, Primario::violeta);
        // Only the accent style carries the glow among those tried here, so a change to normal
        // must take the effect off as well.
        boton.setEstilo(Boton::Estilo::normal);
        QCOMPARE(color(), std::nullopt);

        BotonDeGrabar grabar(QStringLiteral("Grabar"));
        QVERIFY(grabar.graphicsEffect());
        grabar.setActivo(false);
        // An inactive record button drops its effect altogether, while an accent button that is
        // disabled keeps it and blurs it again, as the next test shows.
        QVERIFY(!grabar.graphicsEffect());
    }

    // The glow is blurred once for an outline: a new title or a move draws the button over
    // the kept glow; turning it off, which dims its outline, blurs it again. The glow shows
    // around the button throughout.
    void elResplandorSeGuardaMientrasNoCambiaElContorno()
    {
        Apariencia::compartida().aplicar(Tema::claro, Primario::violeta);
        QWidget ventana;
        ventana.resize(320, 140);
        auto* boton = new Boton(QStringLiteral("Crear"), Boton::Estilo::acento, Boton::Talla::m, &ventana);
        // With a fixed width the new title further down cannot change the outline. Otherwise a
        // second blur would be right and the count would say nothing.
        boton->setFixedWidth(180);
        boton->move(40, 40);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        auto* efecto = qobject_cast<Resplandor*>(boton->graphicsEffect());
        QVERIFY(efecto);
        QTRY_COMPARE(efecto->desenfoques(), 1);
        // Beside the button's left edge, against the plain ground far from it.
        const auto brilla = [&] {
            const QImage foto = ventana.grab().toImage();
            // The point lies 3 pixels to the left of the button at half its height, outside its
            // shape, so only the glow can colour it. The other point, at (2, 2), shows the bare
            // window.
            const QPoint junto = boton->geometry().topLeft() + QPoint(-3, boton->height() / 2);
            return foto.pixel(junto) != foto.pixel(QPoint(2, 2));
        };
        QVERIFY(brilla());
        boton->setTitulo(QStringLiteral("Abrir"));
        // The wait lets the repaint happen, so a second blur would already be in the count when it
        // is checked.
        QTest::qWait(50);
        boton->move(70, 60);
        QTest::qWait(50);
        // The count has also survived the grab made by brilla(): painting into an image uses the
        // kept glow too.
        QCOMPARE(efecto->desenfoques(), 1);
        QVERIFY(brilla());
        boton->setEnabled(false);
        QTRY_COMPARE(efecto->desenfoques(), 2);
        QVERIFY(brilla());
    }

    // The focus ring, measured from the painted pixels: on each side of the button (or
    // field) some band of it stands at 3:1 or more against what lies there without it, on
    // every style, in both themes and with every accent.
    void elAnilloSeVeSobreCadaRelleno_data()
    {
        QTest::addColumn<int>("tema");
        QTest::addColumn<int>("primario");
        QTest::addColumn<int>("estilo");
        // The table crosses both themes with every accent, and each pair with the five button
        // styles and the two fields.
        const std::pair<Tema::Caso, const char*> temas[] = {{Tema::claro, "claro"}, {Tema::oscuro, "oscuro"}};
        const std::pair<Boton::Estilo, const char*> estilos[] = {{Boton::Estilo::normal, "normal"},
                                                                 {Boton::Estilo::acento, "acento"},
                                                                 {Boton::Estilo::linea, "linea"},
                                                                 {Boton::Estilo::fantasma, "fantasma"},
                                                                 {Boton::Estilo::peligro, "peligro"}};
        for (const auto& [tema, nombreTema] : temas)
            for (Primario primario : Primario::todos()) {
                for (const auto& [estilo, nombreEstilo] : estilos)
                    QTest::addRow("%s %s %s", nombreTema, qPrintable(primario.nombre()), nombreEstilo)
                        << int(tema) << int(Primario::Caso(primario)) << int(estilo);
                // The fields draw it on their box too.
                QTest::addRow("%s %s campo de texto", nombreTema, qPrintable(primario.nombre()))
                    << int(tema) << int(Primario::Caso(primario)) << campoDeTexto;
                QTest::addRow("%s %s campo numérico", nombreTema, qPrintable(primario.nombre()))
                    << int(tema) << int(Primario::Caso(primario)) << campoNumerico;
            }
    }
    void elAnilloSeVeSobreCadaRelleno()
    {
        QFETCH(int, tema);
        QFETCH(int, primario);
        QFETCH(int, estilo);
        Apariencia& apariencia = Apariencia::compartida();
        const Tema temaAntes = apariencia.tema();
        const Primario primarioAntes = apariencia.primario();
        apariencia.aplicar(Tema(Tema::Caso(tema)), Primario(Primario::Caso(primario)));
        // The theme is shared by the whole program, so it is put back through a guard, which also
        // runs when a failed check leaves the function early.
        const auto volver = qScopeGuard([&] { apariencia.aplicar(temaAntes, primarioAntes); });
        QWidget ventana;
        // The window paints its own ground, so both grabs have solid colours around the control to
        // measure the contrast against.
        ventana.setAutoFillBackground(true);
        auto* fila = new QHBoxLayout(&ventana);
        auto* otro = new Boton(QStringLiteral("Antes"));
        // The two negative values of the table stand for the fields; any other value is a button
        // style.
        QWidget* boton = estilo == campoDeTexto    ? static_cast<QWidget*>(new CampoDeTexto(QStringLiteral("Casa Reforma")))
                         : estilo == campoNumerico ? static_cast<QWidget*>(new CampoNumerico(2.7, QStringLiteral("m"), 2, 76))
                                                   : new Boton(QStringLiteral("Proyecto nuevo"), Boton::Estilo(estilo), Boton::Talla::m);
        fila->addWidget(otro);
        fila->addWidget(boton);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        // The focus starts on the other button, so the first grab shows the control without a
        // ring. It then moves by Tab, as it does for someone using the keyboard.
        otro->setFocus(Qt::MouseFocusReason);
        const QImage sin = ventana.grab(boton->geometry()).toImage();
        QTest::keyClick(otro, Qt::Key_Tab);
        QVERIFY(boton->hasFocus());
        const QImage con = ventana.grab(boton->geometry()).toImage();
        QCOMPARE(con.size(), sin.size());
        const int w = con.width(), h = con.height();
        // From the middle of each side inward, across where a ring lies.
        const std::pair<QPoint, QPoint> lados[] = {
            {{0, h / 2}, {1, 0}}, {{w - 1, h / 2}, {-1, 0}}, {{w / 2, 0}, {0, 1}}, {{w / 2, h - 1}, {0, -1}}};
        for (const auto& [desde, paso] : lados) {
            // A ratio of 1 means equal colours, the lowest value there is, so a side where no ring
            // shows stays at 1 and fails.
            double mejor = 1;
            // Six pixels inward from the edge cover the ring's bands. It is enough for one of them
            // to stand out, so the best ratio is kept for each side.
            for (int i = 0; i < 6; ++i) {
                const QPoint p = desde + paso * i;
                // Each pixel is compared with the same pixel before the focus came, so the fill's
                // own contrast with the ground does not count as a ring.
                mejor = std::max(mejor, Contraste::razon(con.pixelColor(p), sin.pixelColor(p)));
            }
            QVERIFY2(mejor >= 3, qPrintable(QStringLiteral("the ring reads at %1:1 at (%2, %3)")
                                                .arg(mejor, 0, 'f', 2)
                                                .arg(desde.x())
                                                .arg(desde.y())));
        }
    }

    // A rounded box drawn in bands of rows (so that Qt's fill threads stay asleep) gives the
    // very pixels it gives drawn at once, over a ground that shows any other blending: tall
    // and short, a translucent fill with a border, off the pixel grid, a round radius, and
    // cards of the heights where a band's box meets the curves of both ends. Each band is
    // handed a box of the rows near it, its curves included, never the whole tall box again.
    void enFranjasDaLosMismosPuntos_data()
    {
        QTest::addColumn<QRectF>("caja");
        QTest::addColumn<double>("radio");
        QTest::addColumn<QColor>("relleno");
        QTest::addColumn<bool>("conBorde");
        // Starting at half a pixel puts the centre of a one-pixel border on the pixel grid.
        QTest::newRow("tarjeta") << QRectF(0.5, 0.5, 299, 385) << 11.0 << QColor(255, 255, 255) << true;
        QTest::newRow("tarjeta oscura") << QRectF(0.5, 0.5, 299, 458) << 11.0 << QColor(44, 44, 50) << true;
        // With a radius of 11 the curve takes 12 rows, and the tallest piece allowed below is 24 +
        // 2 × (12 + 2) = 52. The heights 51, 52 and 53 lie on both sides of that limit.
        for (const double alto : {23.0, 27.0, 40.0, 51.0, 52.0, 53.0, 77.0})
            QTest::addRow("tarjeta de %g", alto) << QRectF(0.5, 0.5, 299, alto) << 11.0 << QColor(255, 255, 255) << true;
        QTest::newRow("pestaña") << QRectF(0, 0, 83, 30) << 6.0 << QColor(0, 0, 0, 14) << false;
        QTest::newRow("fuera de la rejilla") << QRectF(3.3, 2.6, 140.2, 97.5) << 8.5 << QColor(40, 90, 200, 130) << true;
        // A width of 7 with a radius of 3.5 makes both ends half circles, with no straight part
        // between the corners.
        QTest::newRow("cápsula") << QRectF(1, 1, 7, 160) << 3.5 << QColor(200, 120, 0, 200) << false;
    }
    void enFranjasDaLosMismosPuntos()
    {
        QFETCH(QRectF, caja);
        QFETCH(double, radio);
        QFETCH(QColor, relleno);
        QFETCH(bool, conBorde);
        // The image takes the box's whole-pixel size plus four, which leaves room for boxes that
        // do not start at zero. The box at 3.3 with a width of 140.2 ends at 143.5, and its image
        // is 141 + 4 = 145 wide.
        const QSize lado = caja.toAlignedRect().adjusted(0, 0, 4, 4).size();
        QImage fondo(lado, QImage::Format_ARGB32_Premultiplied);
        // Neighbouring pixels differ in the ground, so a translucent fill blended wrongly cannot
        // hide on an even colour.
        for (int y = 0; y < fondo.height(); ++y)
            for (int x = 0; x < fondo.width(); ++x)
                fondo.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256));
        const std::optional<QColor> borde = conBorde ? std::optional(QColor(20, 20, 20, 90)) : std::nullopt;
        QImage deUnaVez = fondo, enFranjas = fondo;
        {
            QPainter p(&deUnaVez);
            // Clipped already, the painter draws the box at once.
            p.setClipRect(deUnaVez.rect());
            Dibujo::caja(p, caja, radio, relleno, borde);
        }
        {
            QPainter p(&enFranjas);
            int franjas = 0;
            double masAlta = 0;
            // The rows at each end that hold the rounded corners, rounded up and with one to
            // spare: 12 for a radius of 11, and 10 for 8.5.
            const int curva = int(std::ceil(radio)) + 1;
            // The function gets a smaller box for each band instead of the full one. Drawn with
            // the same radius, its own rounded ends must fall outside the rows of that band, or
            // they would show in the middle of the shape.
            EnFranjas::conCurvas(p, caja, curva, enFranjas.rect(), [&](const QRectF& trozo) {
                ++franjas;
                masAlta = std::max(masAlta, trozo.height());
                Dibujo::caja(p, trozo, radio, relleno, borde);
            });
            // If everything came in one piece, the two images would agree without the bands having
            // been tested.
            QVERIFY(franjas > 1);
            // A band of 24 rows and, on each side, its curve and two rows more.
            QVERIFY2(masAlta <= std::min(caja.height(), 24.0 + 2 * (curva + 2)),
                     qPrintable(QStringLiteral("a band drew a box %1 tall").arg(masAlta)));
        }
        // The match has to be exact, with no tolerance. A row painted by two bands would blend a
        // translucent fill twice and give another colour here.
        for (int y = 0; y < lado.height(); ++y)
            for (int x = 0; x < lado.width(); ++x)
                if (deUnaVez.pixel(x, y) != enFranjas.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 en vez de %4")
                                         .arg(x).arg(y).arg(enFranjas.pixel(x, y), 8, 16).arg(deUnaVez.pixel(x, y), 8, 16)));
    }

    void tocable()
    {
        Tocable tile;
        tile.resize(120, 40);
        tile.show();
        // The tile shows the pointing hand, whereas the record button keeps the arrow.
        QCOMPARE(tile.cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy pulsado(&tile, &Tocable::pulsado);
        PULSAR_EN(&tile, QPoint(60, 20));
        QCOMPARE(pulsado.count(), 1);
        tile.setActivo(true);
        QVERIFY(tile.activo());
    }
};

// The class is declared in this .cpp file, so its moc output has to be included below.
QTEST_MAIN(BotonesTest)
#include "tst_botones.moc"
