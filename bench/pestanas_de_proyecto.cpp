// A click on a project's tab in the study window at 1180 × 760, with the three sample
// projects open, each seen once before: the main thread's CPU from the window system's
// click through the model's answer to every repaint the switch causes, painted before the
// next click (goal: 50 ms). Back and forth between two projects, each way timed; the
// paints a switch causes are printed beside it.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "Pantallas/Estudio/PestanasDeProyecto.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace EnLaVentana;

struct Escena {
    std::unique_ptr<Ventana> v;
    PestanasDeProyecto* pestanas = nullptr;
};

Escena& escena()
{
    static Escena* e = [] {
        auto* e = new Escena;
        e->v = std::make_unique<Ventana>(Ejemplos::casaReforma());
        EstudioFacade& m = *e->v->modelo;
        m.abrir(Ejemplos::aulaTlalpan(), std::nullopt);
        m.abrir(Ejemplos::cafeRoma(), std::nullopt);
        e->pestanas = e->v->ventana->pestanas();
        esperarQuietud();
        return e;
    }();
    return *e;
}

void clic(Escena& e, int i)
{
    const QPoint centro =
        e.pestanas->mapTo(e.v->ventana.get(), e.pestanas->zona(PestanasDeProyecto::pestana(i)).center().toPoint());
    QTest::mouseClick(e.v->ventana->windowHandle(), Qt::LeftButton, Qt::NoModifier, centro);
}

CpuPorGesto porCambio;
long pinturas = 0, cambios = 0;

void cambiar(benchmark::State& estado)
{
    Escena& e = escena();
    for (int i : {2, 1, 0}) {
        clic(e, i);
        esperarQuietud();
    }
    int destino = 1;
    for (auto _ : estado) {
        Pinturas contadas;
        porCambio.medir("cambiar", [&] {
            clic(e, destino);
            pintarLoPendiente();
        });
        pinturas += contadas.cuantas;
        ++cambios;
        destino = 1 - destino;
    }
}

BENCHMARK(cambiar)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return EnLaVentana::correr(argc, argv, [](const Medianas&) {
        std::printf("\n");
        porCambio.imprimir("cambiar", "cambio de pestaña de proyecto, ida y vuelta entre dos", 50);
        if (cambios)
            std::printf("  %.1f pinturas por cambio\n", double(pinturas) / double(cambios));
    });
}
