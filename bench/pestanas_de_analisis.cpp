// A click on each analysis tab in the program's study window (in its frame, built by the
// program's window controller) at 1180 × 760, over the sample room
// measured by the study model's own simulation, every tab visited once before so that its
// data are ready: the main thread's CPU from the window system's click through the model's
// answer to every repaint the switch causes, until the window is quiet again (goal: 8 ms;
// see EnLaVentana::hastaQuieta). Leaving for the other tab is not timed. The paints a switch
// causes are printed beside it.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"
#include "PestanasDeAnalisis.h"

#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace EnLaVentana;
using Pestana = EstudioFacade::PestanaDeAnalisis;

struct Escena {
    std::unique_ptr<Programa> v;
    LienzoAnalisis* lienzo = nullptr;
};

Escena& escena()
{
    static Escena* e = [] {
        auto* e = new Escena;
        e->v = std::make_unique<Programa>(Ejemplos::casaReforma());
        EstudioFacade& m = *e->v->modelo;
        m.simularMediciones();
        QElapsedTimer reloj;
        reloj.start();
        while (m.simulando() && reloj.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m.ponerVista(Vista::analisis);
        esperarQuietud();
        e->lienzo = e->v->estudio()->findChild<LienzoAnalisis*>();
        return e;
    }();
    return *e;
}

void clic(Escena& e, Pestana pestana)
{
    for (PestanaDeAnalisis* p : e.lienzo->pestanas())
        if (p->objectName() == EstudioFacade::valor(pestana)) {
            Programa::clic(p, p->rect().center());
            return;
        }
}

// Clicks the tab and waits until its data are painted.
void visitar(Escena& e, Pestana pestana)
{
    clic(e, pestana);
    QElapsedTimer reloj;
    reloj.start();
    DatosDeGraficas& datos = DatosDeGraficas::de(*e.v->modelo);
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (!datos.quieto() && reloj.elapsed() < 60000);
    esperarQuietud();
}

CpuPorGesto porCambio;
std::map<std::string, double> pinturasPorCambio;
long sinQuietud = 0;  // switches after which the window never went quiet

void cambiar(benchmark::State& estado, Pestana pestana, std::string nombre)
{
    Escena& e = escena();
    if (!e.lienzo) {
        estado.SkipWithError("no analysis canvas");
        return;
    }
    const Pestana otra = pestana == Pestana::claridad ? Pestana::respuesta : Pestana::claridad;
    visitar(e, otra);
    visitar(e, pestana);
    long cambios = 0, pinturas = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        hastaQuieta([&] { clic(e, otra); });
        estado.ResumeTiming();
        Pinturas contadas;
        const Quieta q = hastaQuieta([&] { clic(e, pestana); });
        porCambio.anotar(nombre, q.cpu);
        sinQuietud += !q.quieta;
        pinturas += contadas.cuantas;
        ++cambios;
    }
    if (cambios)
        pinturasPorCambio[nombre] = double(pinturas) / double(cambios);
}

using ConNombre = PestanaConNombre;
constexpr const auto& pestanas = pestanasDeAnalisis;

} // namespace

int main(int argc, char** argv)
{
    for (const ConNombre& p : pestanas) {
        const std::string nombre = std::string("cambiar/") + p.nombre;
        // Each switch waits for the quiet after it: a fixed count keeps the run short.
        benchmark::RegisterBenchmark(nombre.c_str(), cambiar, p.pestana, nombre)->Iterations(12)->Unit(benchmark::kMillisecond);
    }
    return EnLaVentana::correr(argc, argv, [](const Medianas&) {
        std::printf("\nCPU por cambio de pestaña en la ventana del estudio, con lo que repinta:\n");
        for (const ConNombre& p : pestanas) {
            const std::string nombre = std::string("cambiar/") + p.nombre;
            porCambio.imprimir(nombre, p.nombre, 8);
            if (porCambio.cuantas(nombre))
                std::printf("  %.1f pinturas por cambio\n", pinturasPorCambio[nombre]);
        }
        if (sinQuietud)
            std::printf("%ld cambios tras los que la ventana no quedó quieta en 10 s\n", sinQuietud);
    });
}
