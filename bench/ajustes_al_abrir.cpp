// Opening the settings window over the study window (1180 × 760, the largest sample room)
// as the program does it: its window controller builds the window on first use, shows it
// and brings it forward. What is timed is the main thread's CPU from the call until the
// window is quiet again, first frame included (CPU of the thread, not wall time: the machine
// is shared; see EnLaVentana::hastaQuieta).
// The run's first open is the one a person waits for (goal: 100 ms); being first, it is
// timed once a run, so run the program a few times for its spread. Then, to see where it
// goes, a settings window built afresh (the last one destroyed, what the program keeps
// for the run kept) and a reopen of the window kept, each many times.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace EnLaVentana;

Programa& programa()
{
    static Programa* p = [] {
        auto* p = new Programa(elMayor());
        esperarQuietud();
        return p;
    }();
    return *p;
}

CpuPorGesto porApertura;

// Opens the settings and paints their first frame.
void abrir(const std::string& nombre)
{
    Ventanas& v = *programa().ventanas;
    porApertura.anotar(nombre, hastaQuieta([&] { v.abrirAjustes(); }).cpu);
}

void cerrar()
{
    if (QWidget* w = programa().ventanas->ventanaAjustes())
        w->hide();
    programa().marco()->activateWindow();
    esperarQuietud();
}

void primera(benchmark::State& estado)
{
    programa();
    for (auto _ : estado) {
        if (programa().ventanas->ventanaAjustes()) {
            estado.SkipWithError("los ajustes ya se abrieron en esta corrida");
            break;
        }
        abrir("primera");
        estado.PauseTiming();
        cerrar();
        estado.ResumeTiming();
    }
}

void nueva(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        delete programa().ventanas->ventanaAjustes();
        esperarQuietud();
        estado.ResumeTiming();
        abrir("nueva");
        estado.PauseTiming();
        cerrar();
        estado.ResumeTiming();
    }
}

void otraVez(benchmark::State& estado)
{
    for (auto _ : estado) {
        abrir("otraVez");
        estado.PauseTiming();
        cerrar();
        estado.ResumeTiming();
    }
}

BENCHMARK(primera)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(nueva)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(otraVez)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return correr(argc, argv, [](const Medianas&) {
        std::printf("\nAbrir los ajustes sobre la ventana del estudio:\n");
        porApertura.imprimir("primera", "la primera vez en la corrida (una por corrida)", 100);
        porApertura.imprimir("nueva", "una ventana de ajustes hecha de nuevo", 100);
        porApertura.imprimir("otraVez", "la ventana guardada, otra vez", 100);
    });
}
