// A click on a project's tab in the study window at 1180 × 760, with the three sample
// projects open, each measured (the study model's own simulation) and shown in the analysis
// view: the main thread's CPU from the window system's click through the model's answer to
// every repaint the switch causes, until the window is quiet again (goal: 50 ms; see
// EnLaVentana::hastaQuieta). Back and forth between two projects, each seen before, each way
// timed; the paints a switch causes are printed beside it. On a line of its own, the first
// visit of a project as a person makes it: a measured sample's package, never seen in this
// window, handed over by a second start to the running program (its windows, its listener)
// and opened from the disk into a tab of its own, until the window is quiet.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "App/Instancia.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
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

// The running program as "--ejemplos --medido --vista analisis" starts it: the three
// samples, the first measured and in front, in the analysis view; listening for later
// starts as the program does.
struct Corrida {
    std::unique_ptr<Programa> programa;
    std::unique_ptr<Instancia> instancia;
    std::atomic<int> recibidos{0};
};

Corrida& corrida()
{
    static Corrida* c = [] {
        auto* c = new Corrida;
        c->programa = std::make_unique<Programa>(medidas()[0]);
        EstudioFacade& m = *c->programa->modelo;
        m.abrir(Ejemplos::aulaTlalpan(), std::nullopt);
        m.abrir(Ejemplos::cafeRoma(), std::nullopt);
        m.ponerActivoID(medidas()[0].id);
        m.ponerVista(Vista::analisis);
        c->instancia = std::make_unique<Instancia>(Instancia::Turno::tomar(), [c](const QStringList& paquetes) {
            c->programa->ventanas->abrirPaquetes(paquetes);
            ++c->recibidos;
        });
        esperarQuietud();
        return c;
    }();
    return *c;
}

// A measured sample's package, under a fresh id each time (a project never seen in this
// window), handed over by a second start, opened in a tab of its own and shown in the
// analysis view the window is in, then closed.
void primeraVisita(benchmark::State& estado)
{
    Corrida& c = corrida();
    EstudioFacade& m = *c.programa->modelo;
    if (!c.instancia->escuchando()) {
        estado.SkipWithError("the running program does not listen");
        return;
    }
    Proyecto muestra = medidas()[0];
    size_t n = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        muestra.id = QUuid::createUuid();
        const QString paquete = c.programa->carpeta.filePath(QStringLiteral("Ejemplo%1.qlv").arg(n++));
        Archivo::guardar(muestra, paquete, Archivo::Paquete::nuevo);
        estado.ResumeTiming();
        const int antes = c.recibidos;
        const Quieta q = hastaQuieta([&] {
            // The second start, on a thread of its own: it waits for the program's answer.
            std::atomic<bool> fallo{false};
            std::thread segundo([paquete, &fallo] { fallo = !Instancia::entregar({paquete}, 5000); });
            while (c.recibidos == antes && !fallo)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            segundo.join();
        });
        porCambio.anotar("primeraVisita", q.cpu);
        sinQuietud += !q.quieta;
        if (m.activoID() != muestra.id) {
            estado.SkipWithError("the package did not open in its tab");
            return;
        }
        // Closed as the person closes it, from an event of the window's loop (a key, a
        // click); the tab before it comes to the front. Closed from here, outside any event,
        // what the close lets go with deleteLater() never went: each visit met the canvases
        // of the visits before, hidden and still listening to the model.
        estado.PauseTiming();
        hastaQuieta([&] { QTimer::singleShot(0, &m, [&] { m.cerrarPestana(muestra.id); }); });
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
