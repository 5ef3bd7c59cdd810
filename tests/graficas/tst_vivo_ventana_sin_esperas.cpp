// The GUI thread during a live take through the test sound server: a timer on it ticks
// every 10 ms and records how late each tick comes, split as the kernel counts the
// thread's time: waiting for a free core (the machine's, on a shared machine), running
// (the program's own work), and neither, blocked (waiting on the audio or analysis
// threads). A tick held back more than 100 ms by blocking fails; the other figures are
// printed for the record. The meter keeps painting all along.

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "tests/Pulsar.h"
#include "tests/estudio/Entorno.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Nanoseconds this thread has run on a core and waited on a run queue for one, as the
// kernel counts them; zeros where it does not.
struct Cuenta {
    qint64 enUnNucleo = 0;
    qint64 esperandoUno = 0;
};
Cuenta cuentaDelHilo()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> campos = f.readAll().simplified().split(' ');
    if (campos.size() < 2)
        return {};
    return {campos[0].toLongLong(), campos[1].toLongLong()};
}

// Ticks on the GUI thread and keeps the largest lateness of a tick, in ms.
class Vigia : public QObject {
public:
    static constexpr int kCadaMs = 10;

    Vigia()
    {
        reloj.start();
        antes = reloj.nsecsElapsed();
        cuentaAntes = cuentaDelHilo();
        tic.setTimerType(Qt::PreciseTimer);
        tic.setInterval(kCadaMs);
        QObject::connect(&tic, &QTimer::timeout, this, [this] {
            const qint64 ahora = reloj.nsecsElapsed();
            const Cuenta cuenta = cuentaDelHilo();
            const double tarde = double(ahora - antes) / 1e6 - kCadaMs;
            const double propia = tarde - double(cuenta.esperandoUno - cuentaAntes.esperandoUno) / 1e6;
            const double trabajando = double(cuenta.enUnNucleo - cuentaAntes.enUnNucleo) / 1e6;
            mayorTarde = std::max(mayorTarde, tarde);
            mayorBloqueo = std::max(mayorBloqueo, propia - trabajando);
            if (propia > mayorPropia) {
                mayorPropia = propia;
                trabajandoEnLaMayor = trabajando;
            }
            antes = ahora;
            cuentaAntes = cuenta;
        });
        tic.start();
    }

    double mayorTarde = 0;   // as the clock saw it
    double mayorPropia = 0;  // less the wait for a core
    double trabajandoEnLaMayor = 0;  // of it, time the thread ran
    double mayorBloqueo = 0;  // neither running nor waiting for a core

private:
    QTimer tic;
    QElapsedTimer reloj;
    qint64 antes = 0;
    Cuenta cuentaAntes;
};

// Counts the paints a widget receives.
class Pinturas : public QObject {
public:
    int cuantas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++cuantas;
        return false;
    }
};

} // namespace

class VivoVentanaSinEsperas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararTomasCortas(carpeta);
    }

    void elHiloDeLaVentanaNoEspera()
    {
        EstudioFacade e;
        e.abrirArchivo(Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("sala")));
        VentanaDeToma ventana(e);
        ventana.show();

        double mayorPropia = 0, mayorTarde = 0, trabajando = 0, mayorBloqueo = 0;
        int pinturas = 0;
        for (int vez = 0; vez < 3; ++vez) {
            e.ponerPantallaDeToma(PantallaDeToma::campo(1));
            auto* campo = qobject_cast<ModoCampo*>(ventana.pantalla());
            QVERIFY(campo);
            PULSAR(campo->medir());
            QVERIFY(QTest::qWaitFor([&] { return qobject_cast<Sonando*>(ventana.pantalla()) != nullptr; }, 20000));
            auto* sonando = qobject_cast<Sonando*>(ventana.pantalla());
            Pinturas contador;
            sonando->entrada()->installEventFilter(&contador);
            {
                Vigia vigia;
                // The program's own event loop, as in use (a test's wait sleeps between rounds).
                QEventLoop bucle;
                QTimer mirar;
                QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
                    if (!e.tomaEnCurso() && !e.tareaDeToma())
                        bucle.quit();
                });
                mirar.start(50);
                QTimer::singleShot(90000, &bucle, &QEventLoop::quit);
                bucle.exec();
                QVERIFY(!e.tomaEnCurso() && !e.tareaDeToma());
                if (vigia.mayorPropia > mayorPropia)
                    trabajando = vigia.trabajandoEnLaMayor;
                mayorPropia = std::max(mayorPropia, vigia.mayorPropia);
                mayorBloqueo = std::max(mayorBloqueo, vigia.mayorBloqueo);
                mayorTarde = std::max(mayorTarde, vigia.mayorTarde);
            }
            if (qobject_cast<Sonando*>(ventana.pantalla()) == sonando)
                sonando->entrada()->removeEventFilter(&contador);
            pinturas = std::max(pinturas, contador.cuantas);
            if (!Entorno::salidaInterrumpida(e))
                break;
        }
        std::printf("hilo de la ventana durante la toma: %.0f ms bloqueado como mucho; %.0f ms de retraso sin la espera "
                    "por un núcleo (%.0f ms de ellos trabajando), %.0f ms con ella; %d pinturas del medidor\n",
                    mayorBloqueo, mayorPropia, trabajando, mayorTarde, pinturas);
        std::fflush(stdout);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QVERIFY2(mayorBloqueo <= 100, qPrintable(QStringLiteral("el hilo de la ventana esperó %1 ms").arg(mayorBloqueo)));
        // A 2 s sweep with the meter fed every 100 ms.
        QVERIFY2(pinturas >= 10, qPrintable(QStringLiteral("el medidor se pintó %1 veces").arg(pinturas)));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoVentanaSinEsperas prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}

#include "tst_vivo_ventana_sin_esperas.moc"
