// A click on a project's tab in the study window at 1180 × 760, with the three sample
// projects open, each measured (the study model's own simulation) and shown in the analysis
// view: the main thread's CPU from the window system's click through the model's answer to
// every repaint the switch causes, until the window is quiet again (goal: 50 ms; see
// EnLaVentana::hastaQuieta). Back and forth between two projects, each seen before, each way
// timed; the paints a switch causes are printed beside it. On a line of its own, the first
// visit of a project: a measured sample opened anew into its tab, until the window is quiet.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "Herramientas/EsperarSimulacion.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace EnLaVentana;

// A sample as a person has it once measured.
Proyecto medida(const Proyecto& p)
{
    EstudioFacade estudio;
    estudio.abrir(p, std::nullopt);
    Herramientas::medirMuestra(estudio);
    return *estudio.proyecto();
}

const std::vector<Proyecto>& medidas()
{
    static const std::vector<Proyecto> m{medida(Ejemplos::casaReforma()), medida(Ejemplos::aulaTlalpan()),
                                         medida(Ejemplos::cafeRoma())};
    return m;
}

struct Escena {
    std::unique_ptr<Ventana> v;
    PestanasDeProyecto* pestanas = nullptr;
};

Escena& escena()
{
    static Escena* e = [] {
        auto* e = new Escena;
        e->v = std::make_unique<Ventana>(medidas()[0]);
        EstudioFacade& m = *e->v->modelo;
        m.abrir(medidas()[1], std::nullopt);
        m.abrir(medidas()[2], std::nullopt);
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
long pinturas = 0, cambios = 0, sinQuietud = 0;

void cambiar(benchmark::State& estado)
{
    Escena& e = escena();
    // Each project seen once in the analysis view.
    for (int i : {2, 1, 0}) {
        clic(e, i);
        e.v->modelo->ponerVista(Vista::analisis);
        hastaQuieta([] {});
    }
    int destino = 1;
    for (auto _ : estado) {
        Pinturas contadas;
        const Quieta q = hastaQuieta([&] { clic(e, destino); });
        porCambio.anotar("cambiar", q.cpu);
        sinQuietud += !q.quieta;
        pinturas += contadas.cuantas;
        ++cambios;
        destino = 1 - destino;
    }
}

// A measured sample opened in a tab of its own, never seen before in this window (a
// project of its own each time), shown in the analysis view the window is in.
void primeraVisita(benchmark::State& estado)
{
    Escena& e = escena();
    EstudioFacade& m = *e.v->modelo;
    clic(e, 0);
    m.ponerVista(Vista::analisis);
    hastaQuieta([] {});
    size_t n = 0;
    for (auto _ : estado) {
        Proyecto p = medidas()[n++ % medidas().size()];
        p.id = QUuid::createUuid();
        const Quieta q = hastaQuieta([&] { m.abrir(p, std::nullopt); });
        porCambio.anotar("primeraVisita", q.cpu);
        sinQuietud += !q.quieta;
        estado.PauseTiming();
        m.cerrarSinGuardar(p.id);
        hastaQuieta([] {});
        estado.ResumeTiming();
    }
}

BENCHMARK(cambiar)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(primeraVisita)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return EnLaVentana::correr(argc, argv, [](const Medianas&) {
        std::printf("\n");
        porCambio.imprimir("cambiar", "cambio de pestaña de proyecto, ida y vuelta entre dos medidos, en el análisis", 50);
        if (cambios)
            std::printf("  %.1f pinturas por cambio\n", double(pinturas) / double(cambios));
        porCambio.imprimir("primeraVisita", "primera visita de un proyecto medido, abierto en su pestaña", 50);
        if (sinQuietud)
            std::printf("%ld gestos tras los que la ventana no quedó quieta en 10 s\n", sinQuietud);
    });
}
