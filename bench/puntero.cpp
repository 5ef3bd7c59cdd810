// A pointer move over the canvas of every view of every sample room and job, in the study
// window at 1180 × 760: the CPU the whole process spends on one move (all threads), from
// the window system's event through the hover hit test and the model's cursor to every
// repaint the move causes, painted before the next move. Goal: 8 ms or less a move.
// The medians are printed at the end beside the goal, with the paints a move caused.

#include "Medianas.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Plano/Lienzo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the paint events of every widget while it lives.
class Pinturas : public QObject {
public:
    Pinturas() { qApp->installEventFilter(this); }
    ~Pinturas() override { qApp->removeEventFilter(this); }
    long cuantas = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++cuantas;
        return false;
    }
};

void pintarLoPendiente()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop until 300 ms pass without a paint (at most a few seconds): the
// first frame, card fades and background computations settle first.
void esperarQuietud()
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 6000) {
        Pinturas pinturas;
        QElapsedTimer tramo;
        tramo.start();
        while (tramo.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (pinturas.cuantas == 0)
            return;
    }
}

struct Ventana {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<VentanaEstudio> ventana;

    explicit Ventana(const Proyecto& p)
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(p, std::nullopt);
        ventana = std::make_unique<VentanaEstudio>(*modelo);
        ventana->resize(1180, 760);
        ventana->show();
        (void)QTest::qWaitForWindowExposed(ventana.get());
    }
    ~Ventana()
    {
        ventana.reset();
        modelo.reset();
    }
};

struct Ejemplo {
    const char* nombre;
    Proyecto (*proyecto)();
};
const Ejemplo ejemplos[] = {{"casa", Ejemplos::casaReforma},  {"aula", Ejemplos::aulaTlalpan},
                            {"cafe", Ejemplos::cafeRoma},     {"aereo", EjemplosPro::aereo},
                            {"impacto", EjemplosPro::impacto}, {"oficina", EjemplosPro::oficina},
                            {"prediccion", EjemplosPro::prediccion}};

std::string nombreDe(const char* ejemplo, Vista vista)
{
    return std::string("mover/") + ejemplo + "/" + vista.valor().toStdString();
}

std::map<std::string, double> pinturasPorMovimiento;

void mover(benchmark::State& estado, Proyecto (*ejemplo)(), Vista vista, std::string nombre)
{
    Ventana v(ejemplo());
    v.modelo->ponerVista(vista);
    // Without measurements the analysis view of a room offers its plan through the probe.
    if (vista == Vista::analisis && v.modelo->proyecto()->trabajo == Trabajo::acondicionamiento)
        v.modelo->ponerHerramienta(Herramienta::sonda);
    esperarQuietud();

    // Back and forth along the canvas's middle, the part of it the docked card leaves free.
    QWidget* lienzo = v.ventana->lienzo();
    QWindow* ventana = v.ventana->windowHandle();
    std::vector<QPoint> puntos;
    for (int i = 0; i < 24; ++i) {
        const double f = 0.1 + 0.45 * (i < 12 ? i : 23 - i) / 11.0;
        puntos.push_back(lienzo->mapTo(v.ventana.get(), QPoint(int(lienzo->width() * f), lienzo->height() / 2 + (i % 3) * 7)));
    }
    QTest::mouseMove(ventana, puntos.back());
    pintarLoPendiente();

    Pinturas pinturas;
    long movimientos = 0;
    size_t i = 0;
    for (auto _ : estado) {
        QTest::mouseMove(ventana, puntos[i++ % puntos.size()]);
        pintarLoPendiente();
        ++movimientos;
    }
    pinturasPorMovimiento[nombre] = movimientos ? double(pinturas.cuantas) / double(movimientos) : 0;
    estado.counters["pinturas"] = benchmark::Counter(double(pinturas.cuantas), benchmark::Counter::kAvgIterations);
}

void registrar()
{
    for (const Ejemplo& ejemplo : ejemplos)
        for (Vista vista : Vista::todas()) {
            const std::string nombre = nombreDe(ejemplo.nombre, vista);
            benchmark::RegisterBenchmark(nombre.c_str(), mover, ejemplo.proyecto, vista, nombre)
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
        }
}

void imprimir(const Medianas& medianas)
{
    std::printf("\nCPU por movimiento del puntero, con lo que repinta:\n");
    for (const Ejemplo& ejemplo : ejemplos)
        for (Vista vista : Vista::todas()) {
            const std::string nombre = nombreDe(ejemplo.nombre, vista);
            if (const auto s = medianas.cpu(nombre))
                std::printf("%s, vista %s: %.2f ms (meta: 8 ms o menos), %.1f pinturas%s\n", ejemplo.nombre,
                            vista.valor().toUtf8().constData(), *s * 1e3, pinturasPorMovimiento[nombre],
                            *s > 8e-3 ? " \u2190 pasa la meta" : "");
        }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pointer's CPU is the program's own: no sound server to talk to.
    qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    QApplication app(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    imprimir(medianas);
    benchmark::Shutdown();
    return 0;
}
