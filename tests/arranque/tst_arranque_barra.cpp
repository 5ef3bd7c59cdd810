// The tray popover's texts and the tray menu, read from the study model, and the popover
// as a person uses it while a measurement runs.

#include "Muestras.h"

#include "App/BarraDeMenu.h"
#include "App/Ventanas.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Negocio/Medicion/Escucha.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// A background-noise recording that goes on until it is cancelled.
class EscuchaSinFin : public Medicion::Escucha {
public:
    // Doubles as the recorder's state: it holds a callback while a recording is running and is
    // empty otherwise. The tests read it directly to learn whether the measurement was stopped.
    Tomador::AlTerminar alTerminar;
    void escuchar(double, Tomador::AlTerminar listo) override { alTerminar = std::move(listo); }
    // Reports a cancelled result to whoever started the recording. A second call, or one with
    // nothing running, finds no callback and does nothing.
    void cancelar() override
    {
        if (auto listo = std::move(alTerminar)) {
            // A moved-from std::function is left in an unspecified state, so it is emptied
            // explicitly. This happens before the callback runs, so the recorder already counts as
            // stopped if the callback looks at it or starts another recording.
            alTerminar = {};
            Tomador::Resultado r;
            r.cancelado = true;
            listo(std::move(r));
        }
    }
    double frecuencia() const override { return 48000; }
    std::vector<float> ultimas(std::size_t) const override { return {}; }
};

// The value shown by a row of the popover, or a note that the row is not on screen.
QString valorDe(const WidgetDeBarra& vista, const char* fila)
{
    // Rows are found by object name at any depth. isVisible() is also false when a parent is
    // hidden, so a closed popover, a hidden row and a missing row all give the same note.
    auto* w = vista.findChild<QWidget*>(QLatin1String(fila));
    if (!w || !w->isVisible())
        return QStringLiteral("(no se ve)");
    auto* valor = w->findChild<Texto*>(QStringLiteral("valor"));
    return valor ? valor->text() : QStringLiteral("(sin valor)");
}

// The NC value is set directly and not worked out from the bands, which are all a flat 40 dB. A
// test can therefore choose any rating without building a matching spectrum.
Proyecto conRuido(qint64 nc)
{
    Proyecto p = Ejemplos::casaReforma();
    RuidoDeFondo r;
    r.nc = nc;
    r.dB.assign(8, 40);
    p.ruidos.push_back(r);
    return p;
}

} // namespace

// Checks the tray side of the program at three levels. The text functions and the placement
// function are called directly with values; the menu is filled into a QMenu and read back; the
// popover is shown, clicked and compared with the model. Model changes are expected to reach the
// open popover by themselves, as the tests never ask it to refresh. Tests that open windows also
// build a Ventanas, which must stay alive while the popover's buttons are used.
class PruebaBarra : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void elEstadoSigueALaPantallaDeToma()
    {
        EstudioFacade e;
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Nada que medir"));
        // A take screen can be set with no project open. The text must still be produced, with a
        // plan of 0 positions, and not fail.
        e.ponerPantallaDeToma(PantallaDeToma::sonando(1, Bocina::Letra::a, 0.5, 1));
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Midiendo · posición 1 de 0 · toma 1 de 6"));
        e.ponerPantallaDeToma(std::nullopt);

        Muestras::abrir(e);
        e.planearLaMedicion();
        const Proyecto& p = *e.proyecto();
        const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(p);
        // The second sounding speaker is used below, so the sample must have at least two.
        QVERIFY(suenan.size() >= 2);
        e.ponerPantallaDeToma(PantallaDeToma::sonando(2, suenan[1], 0.5, 1));
        const qint64 s = qint64(suenan.size());
        // The factor depends on the level of the plan: 1 for control, 3 for engineering and 6 for
        // the rest. Multiplied by the number of speakers, it gives the total of takes.
        const qint64 k = p.plan.nivel == NivelISO::control ? 1 : p.plan.nivel == NivelISO::ingenieria ? 3 : 6;
        // Takes are counted across positions. At position 2 with the second speaker, the s takes
        // of position 1 are done and this is the second one here, hence s + 2. With two speakers
        // at engineering level the text reads take 4 of 6.
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Midiendo · posición 2 de %1 · toma %2 de %3")
                                               .arg(p.plan.posiciones.size())
                                               .arg(s + 2)
                                               .arg(k * s));
        e.ponerPantallaDeToma(PantallaDeToma::campo(3));
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Esperando en la posición 3"));
        e.ponerPantallaDeToma(PantallaDeToma::terminada(3));
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Posición 3 lista"));
    }

    // The rows sit on both sides of each limit. The text turns into a number between -89 and -88
    // and is rounded, while the green range includes both -24 and -12 and looks at the unrounded
    // level. So -24.1 and -24 both read "-24 dB", yet only the second is green.
    void laEntrada_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("verde");
        QTest::newRow("apagada") << -90.0 << "—" << false;
        QTest::newRow("-89") << -89.0 << "—" << false;
        QTest::newRow("-88") << -88.0 << "-88 dB" << false;
        QTest::newRow("-24") << -24.0 << "-24 dB" << true;
        QTest::newRow("-24.1") << -24.1 << "-24 dB" << false;
        QTest::newRow("-12") << -12.0 << "-12 dB" << true;
        QTest::newRow("-11.9") << -11.9 << "-12 dB" << false;
    }

    void laEntrada()
    {
        QFETCH(double, nivel);
        QFETCH(QString, texto);
        QFETCH(bool, verde);
        QCOMPARE(TextosDeBarra::entrada(nivel), texto);
        QCOMPARE(TextosDeBarra::entradaVerde(nivel), verde);
    }

    // Noise equal to the target is acceptable; it counts as high from one NC above.
    void elRuidoSeComparaConLaMeta_data()
    {
        QTest::addColumn<qint64>("sobreLaMeta");
        QTest::addColumn<bool>("alto");
        QTest::newRow("igual") << qint64(0) << false;
        QTest::newRow("uno más") << qint64(1) << true;
        QTest::newRow("por debajo") << qint64(-5) << false;
    }

    void elRuidoSeComparaConLaMeta()
    {
        QFETCH(qint64, sobreLaMeta);
        QFETCH(bool, alto);
        Proyecto p = Ejemplos::casaReforma();
        // A project with no noise measured gives no text at all, and an absent reading is not a
        // high one.
        QCOMPARE(TextosDeBarra::ruido(p), std::optional<QString>());
        QVERIFY(!TextosDeBarra::ruidoAlto(p));
        // The target is asked of the settings for this project and room volume, so the rows hold
        // whatever the target is. For a target of 25, the "uno más" row would build a noise of
        // NC-26.
        const qint64 meta = Ajustes::compartidos().objetivo(p, Acustica::volumen(p.recinto())).nc;
        p = conRuido(meta + sobreLaMeta);
        QCOMPARE(TextosDeBarra::ruido(p), std::optional(QStringLiteral("NC-%1").arg(meta + sobreLaMeta)));
        QCOMPARE(TextosDeBarra::ruidoAlto(p), alto);
    }

    // Whole minutes only: 179 s is 2 min 59 s and shows 2. A clock set back gives a negative time,
    // which must read as 0 min with no minus sign.
    void losMinutosSeTruncan_data()
    {
        QTest::addColumn<qint64>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("recién") << qint64(0) << "0 min";
        QTest::newRow("59 s") << qint64(59) << "0 min";
        QTest::newRow("60 s") << qint64(60) << "1 min";
        QTest::newRow("casi 3") << qint64(179) << "2 min";
        QTest::newRow("reloj atrás") << qint64(-30) << "0 min";
    }

    void losMinutosSeTruncan()
    {
        QFETCH(qint64, segundos);
        QFETCH(QString, texto);
        QCOMPARE(TextosDeBarra::llevas(segundos), texto);
    }

    // The popover while the background noise is measured: the live rows show, "Parar"
    // stops only when it is the button clicked, and the left edge of "Abrir Quilvano" opens
    // the program without stopping anything.
    void abrirQuilvanoNoParaLaMedicion()
    {
        EstudioFacade e;
        InicioFacade i;
        // Nothing here calls it to open a window, but it has to exist before the click: the studio
        // window checked further down is read from it.
        Ventanas v(e, i);
        e.abrir(conRuido(99), std::nullopt);
        e.ponerActivoID(e.abiertos().front().proyecto.id);
        auto escucha = std::make_unique<EscuchaSinFin>();
        // Ownership goes to the model on the next line, so this plain pointer is kept to look
        // inside the recorder. It is valid only while the model keeps that recorder.
        EscuchaSinFin* oido = escucha.get();
        e.ponerEscuchaDeRuido(std::move(escucha));
        // The function answers whether the desktop has a tray. With false there is no tray item,
        // so the popover can be tested on a machine that has none.
        BarraDeMenu barra(e, [] { return false; });
        WidgetDeBarra* vista = barra.vista();
        barra.alternar();
        // Visibility checks and clicks need the window on screen, and showing it is not immediate.
        QVERIFY(QTest::qWaitForWindowExposed(vista));
        QCOMPARE(vista->width(), 320);
        // Nothing measures yet: no stop button, no elapsed time; the old noise is there.
        QVERIFY(!vista->botonParar()->isVisible());
        QCOMPARE(valorDe(*vista, "llevas"), QStringLiteral("(no se ve)"));
        QCOMPARE(valorDe(*vista, "ruido"), QStringLiteral("NC-99"));
        QVERIFY(!vista->findChild<QWidget*>(QStringLiteral("barrido"))->isVisible());

        e.empezarRuido(RuidoDeFondo::Condicion::sinClima);
        // The recorder holds a callback now, so the measurement really began and will not end
        // until someone cancels it.
        QVERIFY(oido->alTerminar);
        QVERIFY(vista->botonParar()->isVisible());
        QCOMPARE(valorDe(*vista, "llevas"), QStringLiteral("0 min"));
        QCOMPARE(vista->findChild<Texto*>(QStringLiteral("estado"))->text(), QStringLiteral("Midiendo el ruido de fondo"));
        // Only a sweep shows its read-out.
        QVERIFY(!vista->findChild<QWidget*>(QStringLiteral("barrido"))->isVisible());

        // The two buttons lie side by side, apart.
        const QRect parar(vista->botonParar()->mapTo(vista, QPoint()), vista->botonParar()->size());
        // Both rectangles are mapped into the popover's coordinates. Taken relative to their own
        // parents they could not be compared.
        const QRect abrir(vista->botonAbrir()->mapTo(vista, QPoint()), vista->botonAbrir()->size());
        QVERIFY2(!parar.intersects(abrir), "the stop and open buttons overlap");
        // QRect::right() is the last column inside the rectangle, so a strict comparison means the
        // buttons share no column and the stop button is on the left.
        QVERIFY(parar.right() < abrir.left());

        // Clicks 3 px inside the left edge, the part of the open button nearest to the stop
        // button. If the stop button reached over it, this click would cancel the recording.
        PULSAR_EN(vista->botonAbrir(), QPoint(3, vista->botonAbrir()->height() / 2));
        // The callback is still held, so nothing was cancelled. The following checks confirm the
        // noise screen is still current, the popover has closed and the studio window is open.
        QVERIFY(oido->alTerminar);
        QVERIFY(e.pantallaDeToma() && e.pantallaDeToma()->caso == PantallaDeToma::Caso::ruido);
        QVERIFY(!vista->isVisible());
        QVERIFY(v.ventanaEstudio() && v.ventanaEstudio()->isVisible());

        // Opening the program hid the popover, so toggling shows it again.
        barra.alternar();
        QVERIFY(QTest::qWaitForWindowExposed(vista));
        PULSAR(vista->botonParar());
        // Cancelling empties the callback, which proves the click reached the recorder and did not
        // just change the screen.
        QVERIFY(!oido->alTerminar);
        QVERIFY(!e.pantallaDeToma() || e.pantallaDeToma()->caso != PantallaDeToma::Caso::ruido);
        // Unlike opening the program, stopping leaves the popover open, now without its stop
        // button.
        QVERIFY(vista->isVisible());
        QVERIFY(!vista->botonParar()->isVisible());
    }

    // A take playing shows its sweep: the read-out and the bar follow its progress.
    void unBarridoMuestraSuAvance()
    {
        EstudioFacade e;
        Muestras::abrir(e);
        BarraDeMenu barra(e, [] { return false; });
        WidgetDeBarra* vista = barra.vista();
        barra.alternar();
        QVERIFY(QTest::qWaitForWindowExposed(vista));
        // Set before the take screen so that the read-out is worked out with a known length. A 10
        // s sweep is shown as 12.0 s in total, and a progress of 0.5 gives 6.0. The setting is
        // shared and is not put back here.
        Ajustes::compartidos().asignar(&Ajustes::Datos::duracionDelBarrido, 10.0);
        e.ponerPantallaDeToma(PantallaDeToma::sonando(1, Bocina::Letra::a, 0.5, 1));
        QCOMPARE(valorDe(*vista, "barrido"), QStringLiteral("6.0 de 12.0 s"));
        auto* avance = vista->findChild<BarraDeAvance*>(QStringLiteral("avance"));
        QVERIFY(avance && avance->isVisible());
        QCOMPARE(avance->avance(), 0.5);
        QVERIFY(vista->findChild<QWidget*>(QStringLiteral("enVivo"))->isVisible());
        // Once the position is finished, the bar, the read-out and the live block must all
        // disappear without the popover being reopened.
        e.ponerPantallaDeToma(PantallaDeToma::terminada(1));
        QVERIFY(!avance->isVisible());
        QCOMPARE(valorDe(*vista, "barrido"), QStringLiteral("(no se ve)"));
        QVERIFY(!vista->findChild<QWidget*>(QStringLiteral("enVivo"))->isVisible());
    }

    void elEngraneAbreLosAjustes()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        BarraDeMenu barra(e, [] { return false; });
        barra.alternar();
        QVERIFY(QTest::qWaitForWindowExposed(barra.vista()));
        // The gear leads to the settings window and closes the popover, as the open button does
        // with the studio window.
        PULSAR(barra.vista()->botonAjustes());
        QVERIFY(v.ventanaAjustes() && v.ventanaAjustes()->isVisible());
        QVERIFY(!barra.vista()->isVisible());
    }

    // A desktop whose tray starts after the program gets the item when the tray announces
    // itself; until then the desktop is not asked again (each question is a blocking round
    // trip to the window system).
    void unaBandejaTardiaRecibeElItem()
    {
        EstudioFacade e;
        bool hay = false;
        int preguntas = 0;
        // Counts how often the desktop is asked. The answer is captured by reference, so the test
        // can make a tray appear later.
        BarraDeMenu barra(e, [&] {
            ++preguntas;
            return hay;
        });
        QVERIFY(!barra.tieneItem());
        hay = true;
        // A tray is available from here on, but nobody has announced it. The wait is long enough
        // to expose a timer that asks every five seconds or less; the count must still be 1, the
        // question asked at construction.
        QTest::qWait(5500);
        QCOMPARE(preguntas, 1);
        QVERIFY(!barra.tieneItem());
        // What the tray's announcement calls.
        QVERIFY(QMetaObject::invokeMethod(&barra, "buscarBandeja"));
        // The call above finds the method by name at run time, so buscarBandeja has to remain a
        // slot or invokable under that name. It asks again, gets true this time and creates the
        // item.
        QVERIFY(barra.tieneItem());
    }

    void elMenuOfreceSeguirSoloConProyecto()
    {
        EstudioFacade e;
        BarraDeMenu barra(e);
        // Fills a new menu on each call, so the titles reflect the model at that moment and
        // entries from an earlier call cannot mix in. Separators are shown as dashes so that their
        // places are compared too.
        const auto titulos = [&] {
            QMenu menu;
            barra.llenarMenu(menu);
            QStringList t;
            for (const QAction* a : menu.actions())
                t << (a->isSeparator() ? QStringLiteral("—") : a->text());
            return t;
        };
        QCOMPARE(titulos(), (QStringList{"Abrir Quilvano", "—", "Nuevo proyecto", "Ajustes…", "—", "Salir"}));
        Muestras::abrir(e);
        QCOMPARE(titulos().at(1), QStringLiteral("Seguir midiendo Casa Reforma"));
        // A wall prediction has nothing to measure.
        e.abrir(EjemplosPro::prediccion(), std::nullopt);
        // Makes sure the example is of the kind this case needs; otherwise the list below would be
        // testing something else.
        QCOMPARE(e.proyecto()->trabajo, Trabajo::prediccion);
        // The whole list is compared, so the entry to go on measuring must be gone and not merely
        // disabled.
        QCOMPARE(titulos(), (QStringList{"Abrir Quilvano", "—", "Nuevo proyecto", "Ajustes…", "—", "Salir"}));
    }

    void elMenuHablaElIdiomaDeLaInterfaz()
    {
        EstudioFacade e;
        BarraDeMenu barra(e);
        Muestras::abrir(e);
        // The key for the measuring entry keeps its %1. The text has to be looked up before the
        // project name is put in, or no translation would be found.
        Idioma::ponerTabla({{"Abrir Quilvano", "Open Quilvano"},
                            {"Seguir midiendo %1", "Keep measuring %1"},
                            {"Nuevo proyecto", "New project"},
                            {"Ajustes…", "Settings…"},
                            {"Salir", "Quit"}});
        QMenu menu;
        barra.llenarMenu(menu);
        // The table is shared by the whole program, so it is emptied before the comparison:
        // QCOMPARE leaves the function when it fails, and a reset after it would be skipped. The
        // menu keeps the texts it was filled with.
        Idioma::ponerTabla({});
        QStringList t;
        for (const QAction* a : menu.actions())
            t << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(t, (QStringList{"Open Quilvano", "Keep measuring Casa Reforma", "—", "New project", "Settings…", "—",
                                 "Quit"}));
    }

    // The tray on each edge of a 1920 × 1080 screen whose panels take 30 px: the popover
    // opens beside the item, away from the edge, and wholly inside the available area.
    void elPopoverCabeEnLaPantalla_data()
    {
        QTest::addColumn<QRect>("disponible");
        QTest::addColumn<QRect>("icono");
        QTest::addColumn<QString>("lado");
        // The available areas leave out the panel's 30 px. With the panel on the right, for
        // example, the area is 1890 wide and its last column is 1889, so an icon at x = 1893 lies
        // outside it.
        const QRect arriba(0, 30, 1920, 1050), abajo(0, 0, 1920, 1050), izquierda(30, 0, 1890, 1080),
            derecha(0, 0, 1890, 1080);
        QTest::newRow("arriba, al centro") << arriba << QRect(950, 3, 24, 24) << "abajo";
        // Corner rows force a shift. The icon's centre is near x = 1905 and the popover is 320
        // wide, so centring it there would pass the screen's last column, 1919. It has to slide
        // left and still stay below the icon.
        QTest::newRow("arriba, en la esquina derecha") << arriba << QRect(1893, 3, 24, 24) << "abajo";
        QTest::newRow("arriba, en la esquina izquierda") << arriba << QRect(3, 3, 24, 24) << "abajo";
        QTest::newRow("abajo, en la esquina derecha") << abajo << QRect(1893, 1053, 24, 24) << "arriba";
        QTest::newRow("abajo, en la esquina izquierda") << abajo << QRect(3, 1053, 24, 24) << "arriba";
        QTest::newRow("a la derecha, arriba") << derecha << QRect(1893, 3, 24, 24) << "izquierda";
        QTest::newRow("a la derecha, abajo") << derecha << QRect(1893, 1053, 24, 24) << "izquierda";
        QTest::newRow("a la izquierda, abajo") << izquierda << QRect(3, 1053, 24, 24) << "derecha";
        QTest::newRow("a la izquierda, al centro") << izquierda << QRect(3, 530, 24, 24) << "derecha";
        // A tray drawn over the windows rather than beside them.
        QTest::newRow("dentro del área, esquina") << abajo << QRect(1890, 1020, 24, 24) << "arriba";
        // This area starts at x = 1920, so a placement that takes the screen's origin to be 0, 0
        // fails here.
        QTest::newRow("segunda pantalla a la derecha")
            << QRect(1920, 30, 1280, 994) << QRect(3173, 3, 24, 24) << "abajo";
        // A null rectangle stands for an icon whose place is not known. The side is left empty
        // because the test returns before reading it.
        QTest::newRow("lugar desconocido") << arriba << QRect() << "";
    }

    void elPopoverCabeEnLaPantalla()
    {
        QFETCH(QRect, disponible);
        QFETCH(QRect, icono);
        QFETCH(QString, lado);
        EstudioFacade e;
        WidgetDeBarra vista(e, [] {});
        // The widget is never shown in this test, so it has to be told to take the size its
        // contents ask for. The next check guards against a layout that gave almost nothing.
        vista.adjustSize();
        const QSize tamano = vista.size();
        QVERIFY(tamano.width() > 100 && tamano.height() > 100);
        const QRect lugar = lugarDelPopover(icono, tamano, disponible);
        QCOMPARE(lugar.size(), tamano);
        QVERIFY2(disponible.contains(lugar), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                            .arg(lugar.x())
                                                            .arg(lugar.y())
                                                            .arg(lugar.width())
                                                            .arg(lugar.height())));
        // With no icon to sit beside, the popover goes to the centre of the available area, and
        // the checks on sides do not apply.
        if (!icono.isValid()) {
            QCOMPARE(lugar.center(), disponible.center());
            return;
        }
        QVERIFY(!lugar.intersects(icono));
        // On each side the distance must be from 1 to 8. QRect::bottom() and right() are the last
        // pixel inside, so 1 means touching with no gap. For a top icon at y = 3 and 24 high,
        // bottom is 26; the area starts at 30, so the popover's top may be from 30 to 34.
        if (lado == QLatin1String("abajo"))
            QVERIFY(lugar.top() > icono.bottom() && lugar.top() - icono.bottom() <= 8);
        else if (lado == QLatin1String("arriba"))
            QVERIFY(lugar.bottom() < icono.top() && icono.top() - lugar.bottom() <= 8);
        else if (lado == QLatin1String("izquierda"))
            QVERIFY(lugar.right() < icono.left() && icono.left() - lugar.right() <= 8);
        else
            QVERIFY(lugar.left() > icono.right() && lugar.left() - icono.right() <= 8);
    }

    void seguirMidiendoOlvidaLaPosicionPedida()
    {
        EstudioFacade e;
        BarraDeMenu barra(e);
        Muestras::abrir(e);
        // Leaves a request for position 4 pending, so that the final check has something to see
        // cleared.
        e.ponerPosicionPedida(4);
        QMenu menu;
        barra.llenarMenu(menu);
        // Entry 1 is the one to go on measuring, present because a project that can be measured is
        // open. It must lead to the screen before measuring and drop the pending request, so the
        // user is not sent to an old position.
        menu.actions().at(1)->trigger();
        QCOMPARE(e.vista(), Vista(Vista::medicion));
        QVERIFY(e.pantallaDeToma() && e.pantallaDeToma()->caso == PantallaDeToma::Caso::antesDeMedir);
        QVERIFY(!e.posicionPedida());
    }
};

// Provides main() with the application object that the widgets need. The moc output is included
// after the classes, since PruebaBarra is defined in this .cpp.
QTEST_MAIN(PruebaBarra)
#include "tst_arranque_barra.moc"
