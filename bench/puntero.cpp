// A pointer move in the study window at 1180 × 760: over the canvas of every view of every
// sample room and job, and over each analysis chart of the sample room measured by the
// study model's own simulation. What one move costs, from the window system's event
// through the hover hit test and the model's cursor to every repaint the move causes,
// painted before the next move: the whole process's CPU (all threads) and the main
// thread's own, which is what holds the pointer up. Goal: 8 ms or less a move.
// The medians are printed at the end beside the goal, with the paints a move caused.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"
#include "PestanasDeAnalisis.h"

#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Graficas/Grafica.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace EnLaVentana;
using Pestana = EstudioFacade::PestanaDeAnalisis;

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

std::string nombreDeGrafica(const char* pestana)
{
    return std::string("mover/grafica/") + pestana;
}

CpuPorGesto porMovimiento;
std::map<std::string, double> pinturasPorMovimiento;

// Back and forth along the middle of `sobre` (over its left part, which a docked card
// leaves free where `sobre` is the canvas), timing each move.
void moverSobre(benchmark::State& estado, Ventana& v, QWidget* sobre, double hasta, const std::string& nombre)
{
    QWindow* ventana = v.ventana->windowHandle();
    std::vector<QPoint> puntos;
    for (int i = 0; i < 24; ++i) {
        const double f = 0.1 + (hasta - 0.1) * (i < 12 ? i : 23 - i) / 11.0;
        puntos.push_back(sobre->mapTo(v.ventana.get(), QPoint(int(sobre->width() * f), sobre->height() / 2 + (i % 3) * 7)));
    }
    QTest::mouseMove(ventana, puntos.back());
    pintarLoPendiente();

    Pinturas pinturas;
    long movimientos = 0;
    size_t i = 0;
    for (auto _ : estado) {
        porMovimiento.medir(nombre, [&] {
            QTest::mouseMove(ventana, puntos[i++ % puntos.size()]);
            pintarLoPendiente();
        });
        ++movimientos;
    }
    pinturasPorMovimiento[nombre] = movimientos ? double(pinturas.cuantas) / double(movimientos) : 0;
    estado.counters["pinturas"] = benchmark::Counter(double(pinturas.cuantas), benchmark::Counter::kAvgIterations);
}

void mover(benchmark::State& estado, Proyecto (*ejemplo)(), Vista vista, std::string nombre)
{
    Ventana v(ejemplo());
    v.modelo->ponerVista(vista);
    // Without measurements the analysis view of a room offers its plan through the probe.
    if (vista == Vista::analisis && v.modelo->proyecto()->trabajo == Trabajo::acondicionamiento)
        v.modelo->ponerHerramienta(Herramienta::sonda);
    esperarQuietud();
    moverSobre(estado, v, v.ventana->lienzo(), 0.55, nombre);
}

// The sample room measured by the simulation, in the analysis view; made once.
Ventana& medida()
{
    static Ventana* v = [] {
        auto* v = new Ventana(Ejemplos::casaReforma());
        v->modelo->simularMediciones();
        QElapsedTimer reloj;
        reloj.start();
        while (v->modelo->simulando() && reloj.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        v->modelo->ponerVista(Vista::analisis);
        return v;
    }();
    return *v;
}

// Across the tab's chart, its data worked out first.
void moverSobreGrafica(benchmark::State& estado, Pestana pestana, std::string nombre)
{
    Ventana& v = medida();
    v.modelo->ponerPestanaDeAnalisis(pestana);
    QElapsedTimer reloj;
    reloj.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (!DatosDeGraficas::de(*v.modelo).quieto() && reloj.elapsed() < 60000);
    esperarQuietud();
    auto* analisis = v.ventana->findChild<LienzoAnalisis*>();
    auto* grafica = analisis ? qobject_cast<Grafica*>(analisis->grafica()) : nullptr;
    if (!grafica || !grafica->lienzo() || !grafica->lienzo()->isVisible()) {
        estado.SkipWithError("sin gráfica");
        return;
    }
    moverSobre(estado, v, grafica->lienzo(), 0.9, nombre);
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
    for (const PestanaConNombre& p : pestanasDeAnalisis) {
        const std::string nombre = nombreDeGrafica(p.nombre);
        benchmark::RegisterBenchmark(nombre.c_str(), moverSobreGrafica, p.pestana, nombre)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void imprimir(const Medianas& medianas, const std::string& nombre, const std::string& que)
{
    if (const auto s = medianas.cpu(nombre))
        std::printf("%s: %.2f ms de CPU del proceso (meta: 8 ms o menos), %.1f pinturas%s\n", que.c_str(), *s * 1e3,
                    pinturasPorMovimiento[nombre], *s > 8e-3 ? " \u2190 pasa la meta" : "");
    porMovimiento.imprimir(nombre, ("  " + que).c_str(), 8);
}

void imprimir(const Medianas& medianas)
{
    std::printf("\nCPU por movimiento del puntero, con lo que repinta:\n");
    for (const Ejemplo& ejemplo : ejemplos)
        for (Vista vista : Vista::todas())
            imprimir(medianas, nombreDe(ejemplo.nombre, vista),
                     std::string(ejemplo.nombre) + ", vista " + vista.valor().toStdString());
    for (const PestanaConNombre& p : pestanasDeAnalisis)
        imprimir(medianas, nombreDeGrafica(p.nombre), std::string("gráfica de ") + p.nombre + ", sala medida");
}

} // namespace

int main(int argc, char** argv)
{
    registrar();
    return EnLaVentana::correr(argc, argv, [](const Medianas& medianas) { imprimir(medianas); });
}
