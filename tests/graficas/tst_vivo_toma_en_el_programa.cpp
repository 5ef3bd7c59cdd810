// Measuring through the program's own windows and the test sound server: a run from the
// checks through the background noise, the field mode and the sweep to its result in the
// take window, and a sweep that keeps its input while the status bar's microphone menu or
// the settings window is used.

#include "App/Ventanas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "tests/estudio/Entorno.h"
#include "tests/EnLaToma.h"
#include "tests/PartesDelPrograma.h"
#include "tests/Pulsar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

class VivoTomaEnElPrograma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // From the field mode at position 1: "Medir aquí" in the take window, `durante` once
    // the sweep is heard, then the wait for the end. A starved sound server is retried.
    void medirAqui(EstudioFacade& e, const Ventanas& v, const std::function<void()>& durante = {})
    {
        for (int vez = 0; vez < 3; ++vez) {
            if (vez > 0)
                e.ponerPantallaDeToma(PantallaDeToma::campo(1));
            auto* campo = enLaToma<ModoCampo>(v);
            QVERIFY(campo);
            PULSAR(campo->medir());
            QVERIFY(e.tomaEnCurso());
            // A starved server may end the take before it is heard.
            QVERIFY(QTest::qWaitFor([&] { return (enLaToma<Sonando>(v) && e.pantallaDeToma()->avance > 0.05) || Entorno::tomaTerminada(e); },
                                    20000));
            if (durante && !Entorno::tomaTerminada(e))
                durante();
            QVERIFY(QTest::qWaitFor([&] { return Entorno::tomaTerminada(e); }, 50000));
            if (!Entorno::salidaInterrumpida(e))
                return;
        }
    }

    // The project of the run, open in the study window.
    void abrir(EstudioFacade& e, Ventanas& v, const QString& nombre)
    {
        v.abrirPaquetes({Entorno::paquete(carpeta, Entorno::conUnaBocina(nombre), nombre)});
        QVERIFY(e.proyecto());
        QVERIFY(v.ventanaEstudio() && v.ventanaEstudio()->isVisible());
    }

    // "Medir" at position 1 in the measurement view shows the checks; "Empezar a medir"
    // there measures the noise.
    void medirElRuido(EstudioFacade& e, const Ventanas& v)
    {
        e.ponerVista(Vista(Vista::medicion));
        e.medirEn(1);
        auto* antes = enLaToma<AntesDeMedir>(v);
        QVERIFY(antes);
        QVERIFY(antes->empezar()->isEnabled());
        PULSAR(antes->empezar());
        QVERIFY(e.mostrandoRuido());
        QVERIFY(!v.ventanaDeToma()->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return !e.midiendoAlgo() && !e.proyecto()->ruidos.empty(); }, 20000));
        QCOMPARE(e.pantallaDeToma(), std::nullopt);
        // The noise canvas's way on: the plan goes on at the position asked for.
        e.ponerMostrandoRuido(false);
        e.seguirConLaToma();
        QVERIFY(enLaToma<ModoCampo>(v));
    }

    void verificarUnaToma(const EstudioFacade& e)
    {
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QVERIFY(!e.proyecto()->barridos.empty());
        QCOMPARE(e.proyecto()->barridos.back().tomas.size(), size_t(1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararTomasCortas(carpeta);
        Ajustes& a = Ajustes::compartidos();
        QVERIFY(a.asignar(&Ajustes::Datos::segundosDeRuido, 1.0));
        QVERIFY(a.asignar(&Ajustes::Datos::mostrarLaGuia, false));
    }

    // "Empezar a medir" ends the screen whose button was clicked: the run goes on to the
    // noise, and from there through the field mode and the sweep to the result.
    void deLaRevisionAlResultado()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        abrir(e, v, QStringLiteral("Sala"));
        medirElRuido(e, v);
        medirAqui(e, v);
        verificarUnaToma(e);
        QVERIFY(enLaToma<TomaTerminada>(v));
    }

    // Back from a failed take to the checks, "Empezar a medir" goes straight to the
    // position: the noise measured moments ago still holds for the run.
    void volverARevisarNoMideOtraVezElRuido()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        abrir(e, v, QStringLiteral("Revisar"));
        medirElRuido(e, v);
        const size_t ruidos = e.proyecto()->ruidos.size();
        e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("La salida no arrancó.")));
        auto* falla = enLaToma<FallaDeToma>(v);
        QVERIFY(falla);
        QTest::mouseClick(falla->revisar(), Qt::LeftButton);
        auto* antes = enLaToma<AntesDeMedir>(v);
        QVERIFY(antes);
        QVERIFY(antes->empezar()->isEnabled());
        QTest::mouseClick(antes->empezar(), Qt::LeftButton);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        QVERIFY(!e.midiendoAlgo());
        QVERIFY(!e.mostrandoRuido());
        QVERIFY(enLaToma<ModoCampo>(v));
        QTest::qWait(200);
        QCOMPARE(e.proyecto()->ruidos.size(), ruidos);
    }

    // A position moved after the noise was measured is another set of positions: back
    // at the checks, "Empezar a medir" measures the noise again before the field; that
    // noise then holds for the moved position.
    void otraPosicionMideOtraVezElRuido()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        abrir(e, v, QStringLiteral("Movida"));
        medirElRuido(e, v);
        const size_t ruidos = e.proyecto()->ruidos.size();
        const Posicion antes = e.proyecto()->plan.posiciones.front();
        e.moverPosicion(1, {antes.x + 1, antes.y + 0.5});
        e.soltarPosicion();
        QVERIFY(!(e.proyecto()->plan.posiciones.front() == antes));

        const auto revisarYEmpezar = [&] {
            e.ponerPantallaDeToma(PantallaDeToma::falla(QStringLiteral("La salida no arrancó.")));
            auto* falla = enLaToma<FallaDeToma>(v);
            QVERIFY(falla);
            PULSAR(falla->revisar());
            auto* revision = enLaToma<AntesDeMedir>(v);
            QVERIFY(revision);
            QVERIFY(revision->empezar()->isEnabled());
            PULSAR(revision->empezar());
        };
        revisarYEmpezar();
        QVERIFY(e.mostrandoRuido());
        QVERIFY(QTest::qWaitFor([&] { return !e.midiendoAlgo() && e.proyecto()->ruidos.size() == ruidos + 1; }, 20000));

        e.ponerMostrandoRuido(false);
        revisarYEmpezar();
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        QVERIFY(!e.mostrandoRuido());
        QTest::qWait(200);
        QCOMPARE(e.proyecto()->ruidos.size(), ruidos + 1);
    }

    // Choosing a microphone in the status bar's menu while the sweep sounds changes
    // nothing: the take keeps its input and ends with its result.
    void elMenuDelMicrofonoNoCambiaLaEntradaDeLaToma()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        abrir(e, v, QStringLiteral("Menu"));
        auto* barra = v.ventanaEstudio()->findChild<BarraDeEstado*>();
        QVERIFY(barra);
        e.leerEntradas();
        QVERIFY(!e.entradasConectadas().empty());
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        const auto nombre = Ajustes::compartidos().d().entradaNombre;
        medirAqui(e, v, [&] {
            const auto entrada = e.tomador().entradaID();
            std::unique_ptr<QMenu> menu(barra->menuDelMicrofono(nullptr));
            QAction* otra = nullptr;
            for (QAction* a : menu->actions())
                if (a->isCheckable())
                    otra = a;
            QVERIFY(otra);
            otra->trigger();
            QCOMPARE(e.tomador().entradaID(), entrada);
            QCOMPARE(Ajustes::compartidos().d().entradaNombre, nombre);
            QVERIFY(e.tomador().escuchando());
        });
        verificarUnaToma(e);
    }

    // Opening the settings and closing them again while the sweep sounds leaves the
    // microphone to the take.
    void losAjustesNoCortanLaToma()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        abrir(e, v, QStringLiteral("Ajustes"));
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        medirAqui(e, v, [&] {
            v.abrirAjustes(QStringLiteral("audio"));
            QVERIFY(v.ventanaAjustes() && v.ventanaAjustes()->isVisible());
            v.abrirAjustes(QStringLiteral("general"));
            v.ventanaAjustes()->close();
            QVERIFY(e.tomador().escuchando());
            QVERIFY(e.tomaEnCurso());
        });
        verificarUnaToma(e);
    }

    // CTest runs this program once per test function, so that each stays well within a
    // minute: every function has its entry.
    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoTomaEnElPrograma prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}

#include "tst_vivo_toma_en_el_programa.moc"
