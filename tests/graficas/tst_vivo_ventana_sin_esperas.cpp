// The GUI thread during a live take through the test sound server, from the click that
// starts it through the result's arrival, the result screen and the project's autosave:
// a timer on it ticks every 10 ms. What fails is what the program itself does:
// - the time the thread ran between two ticks (its own work without a turn of its loop),
//   as the kernel counts it, so a busy machine that keeps it waiting for a core does not
//   count;
// - the longest single wait of the thread on a lock (a futex), as a sampler thread sees
//   it, so sleeping in its event loop does not count; less the longest time any other
//   thread of the program spent meanwhile waiting for a core, so a lock holder the busy
//   machine kept off the cores does not count either.
// Work over 250 ms or a wait over 100 ms fails: a take analysed or a file written on the
// thread, or a lock held across a worker's job. The goal for a sweep (50 ms) is the take
// benchmark's (bench/toma_en_curso); on a loaded machine the kernel's count of the
// thread's own work swells (95–112 ms seen here for what takes 50 on a quiet one), so
// the test judges only what no load explains. The lateness by the clock is printed for
// the record. The meter keeps painting all along.

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "tests/Pulsar.h"
#include "tests/estudio/Entorno.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A field of the thread's scheduler counts, in nanoseconds: 0 the time it ran on a core,
// 1 the time it waited, runnable, for one; -1 where the kernel does not count them.
qint64 contadorDelHilo(const QString& tarea, int campo)
{
    const QList<QByteArray> campos = leer(tarea + QStringLiteral("/schedstat")).simplified().split(' ');
    bool ok = false;
    const qint64 n = campos.value(campo).toLongLong(&ok);
    return ok ? n : -1;
}

qint64 enUnNucleo(const QString& tarea) { return contadorDelHilo(tarea, 0); }

// Every thread of the program but the one that looks, and the time each has waited for a core.
QHash<QString, qint64> esperasPorUnNucleo()
{
    QHash<QString, qint64> esperas;
    const QString tareas = QStringLiteral("/proc/self/task"), propio = QString::number(::syscall(SYS_gettid));
    for (const QString& hilo : QDir(tareas).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (hilo != propio)
            esperas.insert(hilo, contadorDelHilo(tareas + QLatin1Char('/') + hilo, 1));
    return esperas;
}

// The most any one of those threads has waited for a core since `antes`.
qint64 masEsperadoPorUnNucleo(const QHash<QString, qint64>& antes)
{
    qint64 mas = 0;
    const QHash<QString, qint64> ahora = esperasPorUnNucleo();
    for (auto h = ahora.cbegin(); h != ahora.cend(); ++h)
        if (h.value() >= 0 && antes.value(h.key(), -1) >= 0)
            mas = std::max(mas, h.value() - antes.value(h.key()));
    return mas;
}

// Ticks on the GUI thread and keeps the most time it ran between two ticks, in ms.
class Vigia : public QObject {
public:
    static constexpr int kCadaMs = 10;

    Vigia()
    {
        reloj.start();
        antes = reloj.nsecsElapsed();
        corridoAntes = enUnNucleo(tarea);
        tic.setTimerType(Qt::PreciseTimer);
        tic.setInterval(kCadaMs);
        QObject::connect(&tic, &QTimer::timeout, this, [this] {
            const qint64 ahora = reloj.nsecsElapsed();
            const qint64 corrido = enUnNucleo(tarea);
            mayorTarde = std::max(mayorTarde, double(ahora - antes) / 1e6 - kCadaMs);
            if (corrido >= 0 && corridoAntes >= 0)
                mayorTrabajo = std::max(mayorTrabajo, double(corrido - corridoAntes) / 1e6);
            antes = ahora;
            corridoAntes = corrido;
        });
        tic.start();
    }

    double mayorTarde = 0;    // by the clock, waits for a core included
    double mayorTrabajo = 0;  // ran between two ticks

private:
    const QString tarea = QStringLiteral("/proc/thread-self");
    QTimer tic;
    QElapsedTimer reloj;
    qint64 antes = 0;
    qint64 corridoAntes = 0;
};

// From a thread of its own, looks every 2 ms at what the GUI thread is doing and keeps
// its longest single wait on a futex: seen in one at two looks with no running between
// them, it is one wait.
class Muestreo : public QThread {
public:
    explicit Muestreo(pid_t hilo) : tarea(QStringLiteral("/proc/self/task/%1").arg(hilo)) { start(); }
    ~Muestreo() override
    {
        parar = true;
        wait();
    }
    double mayorEspera() const { return mayor.load() / 1e6; }

protected:
    void run() override
    {
        QElapsedTimer reloj;
        reloj.start();
        qint64 desde = -1, corridoAlEntrar = -1;
        QHash<QString, qint64> esperasAlEntrar;
        while (!parar) {
            const QByteArray llamada = leer(tarea + QStringLiteral("/syscall")).split(' ').value(0).trimmed();
            const qint64 corrido = enUnNucleo(tarea);
            const qint64 ahora = reloj.nsecsElapsed();
            if (llamada == QByteArray::number(SYS_futex) && corrido >= 0) {
                if (desde < 0 || corrido != corridoAlEntrar) {
                    desde = ahora;
                    corridoAlEntrar = corrido;
                    esperasAlEntrar = esperasPorUnNucleo();
                }
                mayor = std::max(mayor.load(), ahora - desde - masEsperadoPorUnNucleo(esperasAlEntrar));
            } else
                desde = -1;
            QThread::usleep(2000);
        }
    }

private:
    const QString tarea;
    std::atomic<bool> parar{false};
    std::atomic<qint64> mayor{0};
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
        const auto hilo = pid_t(::syscall(SYS_gettid));

        double mayorTrabajo = 0, mayorTarde = 0, mayorEspera = 0;
        int pinturas = 0;
        for (int vez = 0; vez < 3; ++vez) {
            e.ponerPantallaDeToma(PantallaDeToma::campo(1));
            auto* campo = qobject_cast<ModoCampo*>(ventana.pantalla());
            QVERIFY(campo);
            Pinturas contador;
            QPointer<QWidget> medidor;
            {
                Vigia vigia;
                Muestreo muestreo(hilo);
                PULSAR(campo->medir());
                // The program's own event loop, as in use (a test's wait sleeps between
                // rounds), until the result screen has been up a moment and the project
                // holding the take has been saved.
                QEventLoop bucle;
                QTimer mirar;
                QElapsedTimer terminada;
                bool sonoUna = false;
                QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
                    // The meter comes once the microphone listens.
                    if (auto* sonando = qobject_cast<Sonando*>(ventana.pantalla())) {
                        sonoUna = true;
                        if (!medidor && (medidor = sonando->entrada()))
                            medidor->installEventFilter(&contador);
                    }
                    if (!sonoUna || e.tomaEnCurso() || e.tareaDeToma() || e.guardadoPendiente())
                        return;
                    if (!terminada.isValid())
                        terminada.start();
                    else if (terminada.elapsed() > 500)
                        bucle.quit();
                });
                mirar.start(50);
                QTimer::singleShot(90000, &bucle, &QEventLoop::quit);
                bucle.exec();
                QVERIFY2(sonoUna, "no se vio la pantalla de la toma sonando");
                QVERIFY(!e.tomaEnCurso() && !e.tareaDeToma());
                mayorTrabajo = std::max(mayorTrabajo, vigia.mayorTrabajo);
                mayorTarde = std::max(mayorTarde, vigia.mayorTarde);
                mayorEspera = std::max(mayorEspera, muestreo.mayorEspera());
            }
            if (medidor)
                medidor->removeEventFilter(&contador);
            pinturas = std::max(pinturas, contador.cuantas);
            if (!Entorno::salidaInterrumpida(e))
                break;
        }
        std::printf("hilo de la ventana durante la toma: %.0f ms trabajando sin volver a su bucle como mucho, %.0f ms "
                    "de espera en un cerrojo como mucho, %.0f ms de retraso por el reloj; %d pinturas del medidor\n",
                    mayorTrabajo, mayorEspera, mayorTarde, pinturas);
        std::fflush(stdout);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QVERIFY2(mayorTrabajo <= 250,
                 qPrintable(QStringLiteral("el hilo de la ventana trabajó %1 ms sin volver a su bucle").arg(mayorTrabajo)));
        QVERIFY2(mayorEspera <= 100, qPrintable(QStringLiteral("el hilo de la ventana esperó %1 ms").arg(mayorEspera)));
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
