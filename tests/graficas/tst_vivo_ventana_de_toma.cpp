// A loopback take driven from the take window, offscreen, through the test sound server:
// "Medir aquí" in the field mode starts it, the window follows it to the result, and the
// figures the result shows are those of the take stored in the project.

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "tests/estudio/Entorno.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// Each test builds its own model and its own window over it, sharing just the temporary folder
// that holds the project packages. The model leads: setting its take screen to the field at
// position 1 makes the window present a ModoCampo, whose button starts the take. The tests then
// poll with qWaitFor, which keeps the event loop turning so that the take can advance, and compare
// what the window presents with the model's state.
class VivoVentanaDeToma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        // QSKIP here, in initTestCase, skips the test functions too, so without a server the
        // program reports skips, not failures.
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararTomasCortas(carpeta);
    }

    void desdeLaVentana()
    {
        EstudioFacade e;
        e.abrirArchivo(Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("sala")));
        VentanaDeToma ventana(e);
        ventana.show();
        // Up to three tries, repeated only while the output was interrupted. Each try sets the
        // field screen again and fetches ModoCampo anew, since the window has moved to other
        // screens meanwhile. A third interrupted try falls through to the checks below.
        for (int vez = 0; vez < 3; ++vez) {
            e.ponerPantallaDeToma(PantallaDeToma::campo(1));
            auto* campo = qobject_cast<ModoCampo*>(ventana.pantalla());
            QVERIFY(campo);
            PULSAR(campo->medir());
            QVERIFY(e.tomaEnCurso());
            QVERIFY(QTest::qWaitFor([&] { return qobject_cast<Sonando*>(ventana.pantalla()) != nullptr; }, 20000));
            // Both conditions matter: a take can stop being in course while its task is still
            // winding down, as the stop test shows.
            QVERIFY(QTest::qWaitFor([&] { return !e.tomaEnCurso() && !e.tareaDeToma(); }, 90000));
            if (!Entorno::salidaInterrumpida(e))
                break;
        }
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        auto* resultado = qobject_cast<TomaTerminada*>(ventana.pantalla());
        QVERIFY(resultado);

        const Barrido& barrido = e.proyecto()->barridos.back();
        QCOMPARE(barrido.tomas.size(), size_t(1));
        const Toma& toma = barrido.tomas.front();
        double suma = 0;
        int n = 0;
        // Only valid bands with a T20 enter the mean: 0.40 and 0.50 valid plus 0.90 invalid give
        // 0.90 / 2, "0.45 s". With none, n stays 0 and the dash avoids dividing by it.
        for (size_t i = 0; i < toma.t20.size(); ++i)
            if (toma.valida[i] && toma.t20[i]) {
                suma += *toma.t20[i];
                ++n;
            }
        QCOMPARE(TomaTerminada::medio(e.ultimaToma(), &Decaimiento::Banda::t20),
                 n ? QString::asprintf("%.2f s", suma / n) : QStringLiteral("—"));
        const auto validas = std::count(toma.valida.begin(), toma.valida.end(), true);
        const auto validasMostradas = std::count_if(e.ultimaToma().begin(), e.ultimaToma().end(),
                                                    [](const auto& b) { return b.valida; });
        QCOMPARE(validasMostradas, validas);
        QVERIFY(!ventana.grab().isNull());
    }

    // "Parar" is the model's own stop: the run is let go at once and, when its turn has
    // wound down, the screen is the field at the same position again.
    void pararDesdeLaVentana()
    {
        EstudioFacade e;
        e.abrirArchivo(Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Parar")), QStringLiteral("parar")));
        VentanaDeToma ventana(e);
        ventana.show();
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        auto* campo = qobject_cast<ModoCampo*>(ventana.pantalla());
        QVERIFY(campo);
        PULSAR(campo->medir());
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<Sonando*>(ventana.pantalla()) != nullptr; }, 20000));
        PULSAR(qobject_cast<Sonando*>(ventana.pantalla())->parar());
        // Checked with no wait in between, so the click itself must end the take; only the task
        // gets time.
        QVERIFY(!e.tomaEnCurso());
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeToma(); }, 90000));
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() == std::optional(PantallaDeToma::campo(1)); }, 20000));
        QVERIFY(qobject_cast<ModoCampo*>(ventana.pantalla()));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoVentanaDeToma prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    // _Exit neither flushes stdio buffers nor runs destructors, so the test output is flushed by
    // hand first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}

#include "tst_vivo_ventana_de_toma.moc"
