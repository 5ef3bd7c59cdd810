// The take window's pre-flight and field screens, the labelled and compact meters, the
// margins of the previous take, the position card's pieces and the three-step guide:
// their texts from the study model, and their buttons driven as a user does.

#include "tests/estudio/Entorno.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/GuiaDeTresPasos.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Medicion/TarjetaDePosicion.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "tests/Pulsar.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTest>

using Estado = Revision::Estado;
using DeBocina = EstadoDePosicion::DeBocina;
using L = Bocina::Letra;

// QTest columns carry their values through Qt's metatype system, so the vectors used as columns
// below are declared to it. The macro specialises a Qt template, which is why it stands at global
// scope and outside the anonymous namespace.
Q_DECLARE_METATYPE(std::vector<Revision>)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<Decaimiento::Banda>)

namespace {

// A check row with a title and a state and the rest left at its defaults. The expected counts and
// notes in the table below have to follow from those two fields.
Revision fila(const QString& titulo, Estado estado)
{
    Revision r;
    r.titulo = titulo;
    r.estado = estado;
    return r;
}

// Margin, validity and reason are set independently, so a test can build a band with plenty of
// margin that is still rejected, such as 80 dB with "no hay decaimiento que medir".
Decaimiento::Banda banda(double margen, bool valida = true, std::optional<QString> motivo = std::nullopt)
{
    Decaimiento::Banda b;
    b.margen = margen;
    b.valida = valida;
    b.motivo = std::move(motivo);
    return b;
}

// Position 1 with empty lists and the given loudspeakers put in after construction. The summary
// tests vary nothing but those loudspeakers.
EstadoDePosicion estadoCon(std::vector<std::pair<L, DeBocina>> bocinas)
{
    EstadoDePosicion e(1, {}, {}, 0);
    e.bocinas = std::move(bocinas);
    return e;
}

// A project with an accepted plan, opened in the model.
void conPlanAceptado(EstudioFacade& e)
{
    // The order matters: the plan is made for the open project and can be accepted once it exists.
    // The guide is put away last, so a test starts without it showing whatever the earlier calls
    // left.
    e.abrir(Entorno::proyecto(QStringLiteral("Plan")), std::nullopt);
    e.planearLaMedicion();
    e.aceptarPlan();
    e.ponerMostrandoGuia(false);
}

} // namespace

// Tests that need a study model build their own, so positions, screens and plans do not pass from
// one to the next. The settings, the language table and the floating band window are shared by the
// whole process; a test that touches them sets the value it needs first or puts it back
// afterwards.
class PantallasDeToma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        // Checked before the environment is prepared on it: a temporary folder that could not be
        // created would make later failures hard to explain. As a member it lasts as long as the
        // test object and is removed with it.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // ---- Pre-flight checklist ----

    void cuentaYNota_data()
    {
        QTest::addColumn<std::vector<Revision>>("filas");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("empezar");
        const QString listo = QStringLiteral("Todo listo.");
        const QString ruido = QStringLiteral("El ruido de fondo se puede medir igual y queda anotado.");
        // The count leaves out the warnings part when there are none, so two good rows read "2
        // revisiones" with nothing after it.
        QTest::newRow("all fine") << std::vector<Revision>{fila("Micrófono conectado", Estado::bien),
                                                           fila("Ruido de fondo", Estado::bien)}
                                  << "2 revisiones" << listo << true;
        QTest::newRow("only calibration") << std::vector<Revision>{fila("Micrófono conectado", Estado::bien),
                                                                   fila("Sin calibración", Estado::aviso),
                                                                   fila("Ruido de fondo", Estado::bien)}
                                          << "3 revisiones · 1 aviso" << listo << true;
        // The count adds faults and warnings together, one of each giving "2 avisos". It is the
        // fault that blocks starting, since the row above has a warning and may start.
        QTest::newRow("a warning and a fault") << std::vector<Revision>{fila("Micrófono", Estado::mal),
                                                                        fila("Ruido de fondo", Estado::aviso)}
                                               << "2 revisiones · 2 avisos" << ruido << false;
        // An empty list has no fault in it, so it allows starting.
        QTest::newRow("empty list") << std::vector<Revision>{} << "0 revisiones" << listo << true;
    }
    void cuentaYNota()
    {
        QFETCH(std::vector<Revision>, filas);
        QFETCH(QString, cuenta);
        QFETCH(QString, nota);
        QFETCH(bool, empezar);
        // The three functions are static and take the rows directly, so the rules are tested
        // without a window or a model.
        QCOMPARE(AntesDeMedir::cuenta(filas), cuenta);
        QCOMPARE(AntesDeMedir::nota(filas), nota);
        QCOMPARE(AntesDeMedir::sePuedeEmpezar(filas), empezar);
    }

    void antesDeMedirEnLaVentana()
    {
        // The window exists before the model is given a screen, so this also tests that the window
        // follows the model. The screen is looked up straight after the call, with no wait, so the
        // change has to arrive synchronously.
        EstudioFacade e;
        VentanaDeToma ventana(e);
        ventana.show();
        e.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
        auto* antes = qobject_cast<AntesDeMedir*>(ventana.pantalla());
        QVERIFY(antes);
        // The output meter shows where the sweep will leave, never a listening state.
        QVERIFY(!antes->salida()->apagado());
        // Compared with the rule applied to the model's own checks instead of a fixed answer, so
        // the test holds whatever those checks find on the machine that runs it.
        QCOMPARE(antes->empezar()->isEnabled(), AntesDeMedir::sePuedeEmpezar(e.revisiones()));
        PULSAR(antes->cerrar());
        QVERIFY(!e.pantallaDeToma());
    }

    // "Volver a revisar" forgets the position asked for, so measuring after the checks
    // follows the plan again.
    void volverARevisarOlvidaLaPosicion()
    {
        EstudioFacade e;
        VentanaDeToma ventana(e);
        ventana.show();
        // A definite position is stored first; without it, finding none after the button would
        // prove nothing.
        e.ponerPosicionPedida(3);
        e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("No se pudo abrir el micrófono")));
        auto* falla = qobject_cast<FallaDeToma*>(ventana.pantalla());
        QVERIFY(falla);
        PULSAR(falla->revisar());
        QCOMPARE(e.posicionPedida(), std::nullopt);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
        QVERIFY(qobject_cast<AntesDeMedir*>(ventana.pantalla()));
    }

    // ---- Level read-outs ----

    void lectura_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<bool>("microfono");
        QTest::addColumn<QString>("texto");
        // At −89 there is no figure to show: a microphone reads as listening and an output as a
        // dash. The limit applies to the level before rounding, so −88.6 gets a figure although it
        // also rounds to "-89 dB".
        QTest::newRow("-89 listening") << -89.0 << true << "escuchando…";
        QTest::newRow("-89 output") << -89.0 << false << "—";
        QTest::newRow("just above") << -88.6 << true << "-89 dB";
        QTest::newRow("-18") << -18.0 << false << "-18 dB";
    }
    void lectura()
    {
        QFETCH(double, nivel);
        QFETCH(bool, microfono);
        QFETCH(QString, texto);
        QCOMPARE(LecturaDeNivel::texto(nivel, microfono), texto);
    }

    void franja_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<bool>("dentro");
        // Both edges belong to the band. The level is compared unrounded: −11.9 would print as −12
        // and yet lies outside.
        QTest::newRow("lower edge") << -24.0 << true;
        QTest::newRow("upper edge") << -12.0 << true;
        QTest::newRow("below") << -24.5 << false;
        QTest::newRow("above") << -11.9 << false;
    }
    void franja()
    {
        QFETCH(double, nivel);
        QFETCH(bool, dentro);
        QCOMPARE(LecturaDeNivel::enFranja(nivel, {-24, -12}), dentro);
    }

    // The input meter of a closed microphone offers to open it; the click reaches the model.
    void medidorApagado()
    {
        EstudioFacade e;
        // Given a model, the meter takes its on or off state from the microphone there, which is
        // closed in a new model. The one further down gets a null model and is fed by hand, so it
        // counts as on and offers no link.
        MedidorConRotulo m(QStringLiteral("Entrada del micrófono"), {-24, -12}, QStringLiteral("nota"), &e);
        m.resize(400, m.alto(400));
        QVERIFY(m.apagado());
        QCOMPARE(m.lectura(), QStringLiteral("sin escuchar · Escuchar"));
        QVERIFY(!m.enlace().isEmpty());
        MedidorConRotulo salida(QStringLiteral("Salida a la bocina"), {-12, -6}, {}, nullptr);
        // −9 lies within the −12 to −6 band, which turns the read-out green; the second value, the
        // peak, does not appear in the text.
        salida.ponerNiveles(-9, -6);
        QVERIFY(!salida.apagado());
        QCOMPARE(salida.lectura(), QStringLiteral("-9 dB"));
        QVERIFY(salida.lecturaVerde());
        QVERIFY(salida.enlace().isEmpty());
    }

    // ---- Field mode ----

    void campoSinProyecto()
    {
        EstudioFacade e;
        ModoCampo campo(e, 1);
        QCOMPARE(campo.titulo(), QStringLiteral("Modo campo · precisión "));
        // With no project two loudspeakers are assumed, so position 1 covers takes 2·1−1 = 1 and
        // 2·1 = 2, even though the plan has 0 positions.
        QCOMPARE(campo.derecha(), QStringLiteral("posición 1 de 0 · tomas 1 y 2"));
        QCOMPARE(campo.lugar(), QString());
        // Each of the two assumed turns costs the sweep plus 2.5 s. A 10 s sweep would give (10 +
        // 2.5) · 2 = 25 s. The duration is read from the settings so the test does not depend on
        // their value.
        const double s = (Ajustes::compartidos().d().duracionDelBarrido + 2.5) * 2;
        QCOMPARE(campo.nota(), QString::asprintf("Suenan las dos bocinas, una tras otra · unos %.0f s", s));
        QVERIFY(!campo.repetir()->isEnabled());
    }

    // "tomas 2n−1 y 2n" only where two loudspeakers play.
    void tomasDeLaPosicion_data()
    {
        // The letters travel as plain integers, a type QTest already knows, and are cast back to
        // the enum when the loudspeakers are built.
        QTest::addColumn<QList<int>>("letras");
        QTest::addColumn<QString>("derecha");
        QTest::addColumn<QString>("suenan");
        // Nothing plays without a loudspeaker drawn: the screen says so before "Medir aquí".
        QTest::newRow("none placed") << QList<int>{} << "· tomas 5 y 6" << "No hay bocinas en el plano";
        // With a single loudspeaker each position is one take, so position 3 is take 3; with the
        // two-take numbering it is 2·3−1 = 5 and 6, which is also what a plan without loudspeakers
        // shows.
        QTest::newRow("one") << QList<int>{int(L::a)} << "· toma 3" << "Suena la bocina";
    }
    void tomasDeLaPosicion()
    {
        QFETCH(QList<int>, letras);
        QFETCH(QString, derecha);
        QFETCH(QString, suenan);
        Proyecto p = Entorno::proyecto(QStringLiteral("Bocinas"));
        for (int l : letras) {
            Bocina b;
            b.letra = L(l);
            b.x = 1;
            b.y = 1;
            // The loudspeakers go into the first room, so the project helper has to return at
            // least one. They are added before the project is opened, and the screen is built
            // after that.
            p.recintos.front().bocinas.push_back(b);
        }
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        ModoCampo campo(e, 3);
        // Just the end of the line is compared, because its start tells the position out of the
        // plan's total, which is not what the rows vary.
        QVERIFY2(campo.derecha().endsWith(derecha), qPrintable(campo.derecha()));
        QVERIFY2(campo.nota().startsWith(suenan), qPrintable(campo.nota()));
        // The promised time is the real turn's: signal, recorded tail and the opening.
        if (letras.size() == 1)
            QCOMPARE(campo.nota(), QString::asprintf("Suena la bocina · unos %.0f s",
                                                     Ajustes::compartidos().d().duracionDelBarrido + e.colaDeLaToma() + 1.5));
    }

    void medirAqui()
    {
        EstudioFacade e;
        conPlanAceptado(e);
        VentanaDeToma ventana(e);
        ventana.show();
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        auto* campo = qobject_cast<ModoCampo*>(ventana.pantalla());
        QVERIFY(campo);
        // The place is worded from the accepted plan; without a project the same line is empty, as
        // the test above for that case expects.
        QVERIFY(campo->lugar().endsWith(QStringLiteral("del piso.")));
        // Called where to stand from the start, before anything is painted.
        QAccessibleInterface* leida = QAccessible::queryAccessibleInterface(campo);
        // The name is asked of the accessibility layer, which is what a screen reader gets, and
        // not of the widget's own methods.
        QVERIFY(leida);
        QCOMPARE(leida->text(QAccessible::Name), QStringLiteral("Ponte en la 1"));
        PULSAR(campo->cabecera()->cerrar());
        QVERIFY(!e.pantallaDeToma());
    }

    // The header's close circle, reached with Tab or the pointer, and Esc anywhere in the
    // window close the take screen; the circle says so in its tooltip.
    void cabeceraCierra_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("close circle") << "circulo";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Tab to the circle, Space") << "tab";
    }
    void cabeceraCierra()
    {
        QFETCH(QString, como);
        EstudioFacade e;
        conPlanAceptado(e);
        VentanaDeToma ventana(e);
        ventana.show();
        // Keyboard focus belongs to the active window. Until this window is active, focusWidget()
        // can be null or point elsewhere and the Tab route would have nothing to start from.
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        auto* campo = qobject_cast<ModoCampo*>(ventana.pantalla());
        QVERIFY(campo);
        QWidget* circulo = campo->cabecera()->cerrar();
        QCOMPARE(circulo->toolTip(), QStringLiteral("Cerrar (Esc)"));
        if (como == QLatin1String("circulo")) {
            PULSAR(circulo);
        } else if (como == QLatin1String("esc")) {
            // The key goes to the screen inside the window and not to the close circle, which
            // shows that Esc works without the circle having focus.
            QTest::keyClick(campo, Qt::Key_Escape);
        } else {
            campo->setFocus(Qt::OtherFocusReason);
            // Each Tab goes to whichever widget holds focus at that moment. The limit of 12 ends
            // the loop if the circle is out of the focus chain, and the comparison after it then
            // fails instead of hanging.
            for (int i = 0; i < 12 && QApplication::focusWidget() != circulo; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), circulo);
            QTest::keyClick(circulo, Qt::Key_Space);
        }
        // Polled, so that a close that arrives through the event loop passes as well as an
        // immediate one.
        QTRY_VERIFY(!e.pantallaDeToma());
    }

    // While the background noise is measured the strip shows the shared pulsing dot and
    // progress bar, in sight, following the measurement's progress.
    void tiraEscuchando()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Ruido")), std::nullopt);
        TiraDeBandas tira(e);
        tira.resize(1180, 44);
        tira.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tira));
        QVERIFY(!tira.puntoEnVivo()->isVisible());
        QVERIFY(!tira.avance()->isVisible());
        // The strip is told nothing directly: the noise screen set in the model carries the
        // progress, here a quarter, and the strip picks it up from there.
        e.ponerPantallaDeToma(PantallaDeToma::ruido(0.25));
        for (QWidget* w : {tira.puntoEnVivo(), static_cast<QWidget*>(tira.avance())}) {
            QVERIFY(w->isVisible());
            QVERIFY(tira.rect().contains(w->geometry()));
        }
        // The dot leads the row; the bar ends it, 14 points from the right edge.
        QCOMPARE(tira.puntoEnVivo()->x(), 12);
        // QRect::right() is the last column inside the rectangle, one less than the true edge,
        // hence the +1. In a strip 1180 wide the bar ends at 1166.
        QCOMPARE(tira.avance()->geometry().right() + 1, tira.width() - 14);
        QCOMPARE(tira.avance()->avance(), 0.25);
        // It pulses as it paints itself over the strip's surface, with no effect to compose.
        QVERIFY(!tira.puntoEnVivo()->graphicsEffect());
        // This attribute tells Qt that the widget paints all of its own pixels, so the background
        // is not drawn beneath it. The dot therefore has to paint the strip's surface itself on
        // each pulse.
        QVERIFY(tira.puntoEnVivo()->testAttribute(Qt::WA_OpaquePaintEvent));
        auto* latido = tira.puntoEnVivo()->findChild<Latido*>();
        QVERIFY(latido);
        const double antes = latido->opacidad();
        // Measured from a first sample, because the phase of the pulse at this moment is unknown.
        // The wait gives the animation time to move more than 0.2 away from it.
        QTRY_VERIFY(std::abs(latido->opacidad() - antes) > 0.2);
        e.ponerPantallaDeToma(PantallaDeToma::ruido(0.5));
        QCOMPARE(tira.avance()->avance(), 0.5);
        // Without a noise screen in the model both pieces go away again; the strip keeps no
        // listening state of its own.
        e.ponerPantallaDeToma(std::nullopt);
        QVERIFY(!tira.puntoEnVivo()->isVisible());
        QVERIFY(!tira.avance()->isVisible());
    }

    // The floating band window wears the shared title bar: its close circle folds the
    // mixer into its strip, a double click on the bar pins it back.
    void ventanaDeBandasConSuBarra()
    {
        using Estado = EstudioFacade::EstadoDeMezcladora;
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Bandas")), std::nullopt);
        e.ponerMezcladora(Estado::suelta);
        // One window serves the whole process and takes the model when it is shown, so what the
        // buttons do is read from the model passed here.
        VentanaDeBandas& v = VentanaDeBandas::compartida();
        v.mostrar(true, e);
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.barra());
        QCOMPARE(v.barra()->botonDeCierre()->toolTip(), QStringLiteral("Cerrar (Esc)"));
        PULSAR(v.barra()->botonDeCierre());
        QCOMPARE(e.estadoDeMezcladora(), Estado::tira);
        // The close circle has just left the mixer as a strip, so it is floated again before the
        // double click; otherwise the change to docked would start from the wrong state.
        e.ponerMezcladora(Estado::suelta);
        QTest::mouseDClick(v.barra(), Qt::LeftButton, {}, QPoint(200, 14));
        QCOMPARE(e.estadoDeMezcladora(), Estado::abierta);
        // The shared window outlives this test, while the model ends with it, so it is hidden
        // while the model still exists.
        v.mostrar(false, e);
    }

    // ---- Margins of the previous take ----

    void margenPorBanda()
    {
        MargenPorBanda m{{banda(70), banda(-5), banda(40), banda(95)}, 35, 60, 48};
        QCOMPARE(m.y0(), 20.0);
        // Past the bars' top the figure is still the one the take's result wrote ("70 dB").
        QCOMPARE(m.lectura(0), QStringLiteral("70"));
        QCOMPARE(m.lectura(1), QStringLiteral("-5"));
        // Figures are capped above 90: 95 reads "> 90", whereas 70 is written exactly.
        QCOMPARE(m.lectura(3), QStringLiteral("> 90"));
        // 70, 40 and 95 reach the 35 dB asked for and −5 does not, so 3 of the 4 bands pass.
        QCOMPARE(m.pasan(), 3);
    }

    // The count says what it counts: margin over the noise, and validity when it differs.
    void cuentaDeMargen_data()
    {
        QTest::addColumn<std::vector<Decaimiento::Banda>>("bandas");
        QTest::addColumn<QString>("cuenta");
        // A band with ample margin that is rejected for another reason. It separates the two
        // counts: three of these give 3 with margin and 0 valid.
        const auto seca = [] { return banda(80, false, QStringLiteral("no hay decaimiento que medir")); };
        // The validity part is left out when all the bands are valid, as here.
        QTest::newRow("all fine") << std::vector{banda(50), banda(40)} << QStringLiteral("2 de 2 bandas con margen");
        QTest::newRow("dry loop") << std::vector{seca(), seca(), seca()}
                                  << QStringLiteral("3 de 3 bandas con margen · 0 válidas");
        // Validity is set against the total and not against the bands with margin: both counts are
        // 1 here, but one valid band out of two still adds "1 válida". The word is singular for
        // one and plural for zero.
        QTest::newRow("one short, one valid") << std::vector{banda(20, false, QStringLiteral("margen de 20 dB · pide 35")), banda(50)}
                                              << QStringLiteral("1 de 2 bandas con margen · 1 válida");
    }
    void cuentaDeMargen()
    {
        QFETCH(std::vector<Decaimiento::Banda>, bandas);
        QFETCH(QString, cuenta);
        QCOMPARE((MargenPorBanda{bandas, 35, 60, 48}.cuenta()), cuenta);
    }

    void notaDeMargen_data()
    {
        QTest::addColumn<std::vector<double>>("margenes");
        QTest::addColumn<int>("invalida");  // -2: 63, 125 and 250 Hz with one reason, 8 kHz with another
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("ambar");
        // The third band has 31 dB against the 35 asked for, so it lacks 35 − 31 = 4. Lack of
        // margin alone does not turn the note amber.
        QTest::newRow("250 Hz short by 4")
            << std::vector<double>{50, 50, 31, 50, 50, 50, 50, 50} << -1
            << "Les falta margen a **250 Hz**, hasta 4 dB. Sube el nivel del barrido o baja el ruido del cuarto." << false;
        // Several short bands are listed in one sentence with the largest shortfall, 35 − 30 = 5
        // dB, and the unit is written once after the last frequency.
        QTest::newRow("three short")
            << std::vector<double>{30, 33, 34, 50, 50, 50, 50, 50} << -1
            << "Les falta margen a **63, 125 y 250 Hz**, hasta 5 dB. Sube el nivel del barrido o baja el ruido del cuarto."
            << false;
        // Bands are known by their index, from 63 Hz at 0 in octaves up to 8 kHz at 7, so 6 is 4
        // kHz. A single rejected band keeps its reason whole, r² included.
        QTest::newRow("4 kHz invalid") << std::vector<double>(8, 50) << 6 << "4 kHz: la recta no ajusta · r² 0.950" << true;
        QTest::newRow("8 kHz invalid") << std::vector<double>(8, 50) << 7 << "8 kHz: la recta no ajusta · r² 0.950" << true;
        QTest::newRow("nothing") << std::vector<double>(8, 50) << -1 << "" << false;
        // Every rejected band is named, those of one reason together.
        QTest::newRow("three invalid and another")
            << std::vector<double>(8, 50) << -2
            << "63, 125 y 250 Hz: la recta no ajusta; 8 kHz: el decaimiento no llega a −25 dB" << true;
    }
    void notaDeMargen()
    {
        QFETCH(std::vector<double>, margenes);
        QFETCH(int, invalida);
        QFETCH(QString, nota);
        QFETCH(bool, ambar);
        // The limits keep their default values here, and the expected shortfalls rest on a default
        // demand of 35 dB.
        MargenPorBanda m;
        for (double v : margenes)
            m.bandas.push_back(banda(v));
        if (invalida >= 0)
            m.bandas[size_t(invalida)] = banda(50, false, QStringLiteral("la recta no ajusta · r² 0.950"));
        // The r² differs in each of the three bands, yet they are expected under one reason:
        // grouping goes by the words before the figure, and the figure is dropped when bands are
        // joined. The fourth band has another reason and gets its own part after a semicolon.
        if (invalida == -2) {
            m.bandas[0] = banda(50, false, QStringLiteral("la recta no ajusta · r² 0.950"));
            m.bandas[1] = banda(50, false, QStringLiteral("la recta no ajusta · r² 0.962"));
            m.bandas[2] = banda(50, false, QStringLiteral("la recta no ajusta · r² 0.971"));
            m.bandas[7] = banda(50, false, QStringLiteral("el decaimiento no llega a −25 dB"));
        }
        QCOMPARE(m.nota(), nota);
        QCOMPARE(m.notaEnAmbar(), ambar);
    }

    // ---- Position card ----

    void resumen_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no loudspeakers") << 0 << "Sin tomas todavía";
        // A loudspeaker with a rejected band still counts as measured, so one ready and one
        // rejected make 2 of 3; the missing one is what keeps the position from being complete.
        QTest::newRow("two of three, one rejected") << 1 << "2 de 3 bocinas medidas · 1 con banda rechazada";
        QTest::newRow("complete") << 2 << "Completa · 2 de 2 bocinas";
    }
    void resumen()
    {
        QFETCH(int, caso);
        QFETCH(QString, texto);
        // The column holds an index into this table, which avoids declaring the loudspeaker states
        // as a metatype. The order here has to match the numbers in the rows.
        const std::vector<std::vector<std::pair<L, DeBocina>>> casos{
            {},
            {{L::a, DeBocina::lista(0.42)}, {L::b, DeBocina::conRechazo(125, QStringLiteral("margen"))}, {L::c, DeBocina::falta()}},
            {{L::a, DeBocina::lista(0.42)}, {L::b, DeBocina::lista(std::nullopt)}},
        };
        QCOMPARE(TomasDePosicion::resumen(estadoCon(casos[size_t(caso)])), texto);
    }

    void textoDeBocina()
    {
        QCOMPARE(TomasDePosicion::textoDe(DeBocina::lista(0.4236)), QStringLiteral("lista · T20 0.42 s"));
        // Without a T20 the figure is left out and the take still reads as ready, which is why the
        // "complete" case above may contain one.
        QCOMPARE(TomasDePosicion::textoDe(DeBocina::lista(std::nullopt)), QStringLiteral("lista"));
        QCOMPARE(TomasDePosicion::textoDe(DeBocina::falta()), QStringLiteral("falta"));
    }

    // The compact meter's labels stand at their values on the bar's −60 … 0 dB scale.
    void rotulosCompactos_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("x");
        QTest::newRow("-60") << -60.0 << 0.0;
        // The scale is linear over 60 dB: (−24 + 60) / 60 · 300 = 180.
        QTest::newRow("-24") << -24.0 << 180.0;
        QTest::newRow("-12") << -12.0 << 240.0;
        QTest::newRow("0") << 0.0 << 300.0;
    }
    void rotulosCompactos()
    {
        QFETCH(double, v);
        QFETCH(double, x);
        QCOMPARE(MedidorCompacto::xDeRotulo(v, 300), x);
    }

    void medidorCompacto()
    {
        MedidorCompacto m;
        // The height depends on the width, so it is asked for at 260 before showing.
        m.resize(260, m.heightForWidth(260));
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        int veces = 0;
        m.ponerEscuchar([&veces] { ++veces; });
        // While the microphone is closed the level is ignored: −40 shows nowhere. The error text
        // decides between the offer to listen and the offer to retry.
        m.ponerEstado(-40, -30, false, std::nullopt);
        QCOMPARE(m.lectura(), QStringLiteral("sin escuchar · Escuchar"));
        m.ponerEstado(-40, -30, false, QStringLiteral("no hay micrófono"));
        QCOMPARE(m.lectura(), QStringLiteral("no abrió · Reintentar"));
        // The link is read after the state is set, because its rectangle belongs to the text now
        // showing. The click lands at its centre and has to run the callback exactly once.
        PULSAR_EN(&m, m.enlace().center().toPoint());
        QCOMPARE(veces, 1);
        m.ponerEstado(-89, -80, true, std::nullopt);
        QCOMPARE(m.lectura(), QStringLiteral("escuchando…"));
        m.ponerEstado(-12, -10, true, std::nullopt);
        QVERIFY(m.lecturaVerde());
    }

    void accionesSinTomas()
    {
        EstudioFacade e;
        conPlanAceptado(e);
        AccionesDePosicion a(e, 1);
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        // isHidden() tells whether the button itself was hidden, apart from the state of its
        // parents. Without takes, measuring is offered, while viewing, repeating and giving back
        // are not.
        QVERIFY(!a.medir()->isHidden());
        QVERIFY(a.ver()->isHidden());
        QVERIFY(a.repetir()->isHidden());
        QVERIFY(a.devolver()->isHidden());
        PULSAR(a.medir());
        QVERIFY(e.pantallaDeToma());
        // The button stores the position as well as opening the screen, so the take goes to
        // position 1 and not to whichever the plan would choose next.
        QCOMPARE(e.posicionPedida(), std::optional<qint64>(1));
    }

    // ---- Three-step guide ----

    void pasosSinProyecto()
    {
        // A null project is accepted and stands for 3 places with 2 loudspeakers, hence 6 takes.
        // The duration is cut and not rounded: 7.9 s reads as 7 s.
        const auto p = GuiaDeTresPasos::pasos(nullptr, 7.9);
        QCOMPARE(p[0].pie, QStringLiteral("a 1.20 m · 1 m del muro"));
        QVERIFY(p[0].texto.contains(QStringLiteral("**1.20 m**")));
        QCOMPARE(p[1].pie, QStringLiteral("7 s por posición"));
        QVERIFY(p[1].texto.startsWith(QStringLiteral("7 s de un tono que sube.")));
        QCOMPARE(p[2].titulo, QStringLiteral("Repite en las otras dos"));
        QVERIFY(p[2].texto.contains(QStringLiteral("**3 lugares con 2 bocinas son 6 tomas**")));
    }

    // The steps come out translated once, through one format: a measure is never part of a key.
    void pasosTraducidos()
    {
        // The third entry translates the result of the second, so a title translated twice would
        // come out as "twice". The first key holds placeholders where the measures go, which shows
        // that they are filled in after the lookup.
        Idioma::ponerTabla({{QStringLiteral("a %@ · %@ del muro"), QStringLiteral("at %@ · %@ from the wall")},
                            {QStringLiteral("Pon el micrófono donde se escucha"), QStringLiteral("Place the microphone")},
                            {QStringLiteral("Place the microphone"), QStringLiteral("twice")}});
        const auto p = GuiaDeTresPasos::pasos(nullptr, 7.9);
        // The table is emptied before the comparisons, because a failed QCOMPARE returns at once
        // and would leave the following tests with these translations.
        Idioma::ponerTabla({});
        QCOMPARE(p[0].pie, QStringLiteral("at 1.20 m · 1 m from the wall"));
        QCOMPARE(p[0].titulo, QStringLiteral("Place the microphone"));
    }

    void pasoTres_data()
    {
        QTest::addColumn<int>("posiciones");
        QTest::addColumn<int>("bocinas");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        // No positions counts as one: the text still speaks of one position and one take.
        QTest::newRow("none, one loudspeaker") << 0 << 1 << "Con Control, una basta" << "**Una posición y una bocina son una toma**";
        QTest::newRow("one, two loudspeakers") << 1 << 2 << "Con Control, una basta" << "**Una posición y 2 bocinas son 2 tomas**";
        QTest::newRow("two") << 2 << 2 << "Repite en la otra" << "**2 lugares con 2 bocinas son 4 tomas**";
        // The title counts the places left after the first, 6 − 1 = 5. Two left are spelled out as
        // "dos", as in the row below, while five is a numeral.
        QTest::newRow("six") << 6 << 2 << "Repite en las otras 5" << "**6 lugares con 2 bocinas son 12 tomas**";
        QTest::newRow("three, one loudspeaker") << 3 << 1 << "Repite en las otras dos" << "**3 lugares con una bocina son 3 tomas**";
    }
    void pasoTres()
    {
        QFETCH(int, posiciones);
        QFETCH(int, bocinas);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        Proyecto p = Entorno::proyecto(QStringLiteral("Guia"));
        for (int i = 0; i < posiciones; ++i) {
            Posicion q;
            q.numero = i + 1;
            p.plan.posiciones.push_back(q);
        }
        for (int i = 0; i < bocinas; ++i) {
            Bocina b;
            // Two letters cover the rows, which place at most two loudspeakers; a row with three
            // would repeat the letter b.
            b.letra = i == 0 ? L::a : L::b;
            p.recintos.front().bocinas.push_back(b);
        }
        const auto pasos = GuiaDeTresPasos::pasos(&p, 8);
        QCOMPARE(Idioma::traducir(pasos[2].titulo), titulo);
        QVERIFY2(pasos[2].texto.contains(texto), qPrintable(pasos[2].texto));
    }

    // The tick counts only when the guide is closed with its own controls.
    void noVolverAEnsenarlo_data()
    {
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<bool>("conEsc");
        QTest::addColumn<bool>("sigue");
        QTest::newRow("ticked, closed") << true << false << false;
        QTest::newRow("not ticked, closed") << false << false << true;
        // Closing with Esc drops the tick, so the guide will be shown again although the box was
        // marked.
        QTest::newRow("ticked, Esc") << true << true << true;
    }
    void noVolverAEnsenarlo()
    {
        QFETCH(bool, marcada);
        QFETCH(bool, conEsc);
        QFETCH(bool, sigue);
        // The setting is shared by the process and the first row leaves it off, so each row turns
        // it on before building the guide.
        Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.mostrarLaGuia = true; });
        EstudioFacade e;
        e.ponerMostrandoGuia(true);
        GuiaDeTresPasos guia(e);
        guia.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guia));
        if (marcada)
            PULSAR(guia.noVolver());
        QCOMPARE(guia.noVolver()->encendida(), marcada);
        // The Esc rows call what closes the open dialog in the model instead of sending a key, so
        // the guide's own close button is not involved.
        if (conEsc)
            e.cerrarModalAbierto();
        else
            PULSAR(guia.barra()->botonDeCierre());
        QVERIFY(!e.mostrandoGuia());
        QCOMPARE(Ajustes::compartidos().d().mostrarLaGuia, sigue);
    }

    void aMedir_data()
    {
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<bool>("mide");
        QTest::newRow("plan accepted") << true << true;
        QTest::newRow("plan not accepted") << false << false;
    }
    void aMedir()
    {
        QFETCH(bool, aceptado);
        QFETCH(bool, mide);
        EstudioFacade e;
        if (aceptado) {
            conPlanAceptado(e);
        } else {
            e.abrir(Entorno::proyecto(QStringLiteral("Sin plan")), std::nullopt);
        }
        // Needed in both cases: the helper above puts the guide away once the plan is accepted.
        e.ponerMostrandoGuia(true);
        GuiaDeTresPasos guia(e);
        guia.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guia));
        PULSAR(guia.medir());
        // The guide closes whether or not there is a plan to follow; the accepted plan decides
        // whether a take screen opens after it.
        QVERIFY(!e.mostrandoGuia());
        QCOMPARE(e.pantallaDeToma().has_value(), mide);
        e.ponerPantallaDeToma(std::nullopt);
    }
};

// The macro supplies main(), with a QApplication since widgets are in use, and runs the private
// slots. The moc output has to be included after it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(PantallasDeToma)
#include "tst_pantallas_de_toma.moc"
