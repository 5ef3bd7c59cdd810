// Painting each analysis graph at 1180 × 760 from a filled cache, offscreen, over the
// sample project measured by the study model's own simulation (goal: 8 ms a paint);
// switching to each tab with its data cached, up to the whole canvas painted once (goal:
// 8 ms a frame), both as the main thread's CPU; a tab's first visit, its data not yet worked out, up to its frame
// (goal: 100 ms), with the time until its data are painted beside it; and the take
// window's live curve (goal: 2 ms a redraw). The medians are printed at the end beside
// their goals.

#include "CpuDelHilo.h"
#include "Medianas.h"
#include "PestanasDeAnalisis.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/Tomas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Pestana = EstudioFacade::PestanaDeAnalisis;

// Each paint's and each switch's main-thread CPU, by benchmark name.
CpuPorGesto porVez;

struct Escena {
    EstudioFacade modelo;
    std::unique_ptr<LienzoAnalisis> lienzo;
};

void esperar(const std::function<bool()>& listo)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo() && reloj.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

Escena& escena()
{
    static Escena* e = [] {
        auto* e = new Escena;
        e->modelo.abrir(Ejemplos::casaReforma(), std::nullopt);
        e->modelo.simularMediciones();
        esperar([e] { return !e->modelo.simulando(); });
        e->modelo.ponerVista(Vista::analisis);
        e->lienzo = std::make_unique<LienzoAnalisis>(e->modelo);
        e->lienzo->resize(1180, 760 + 30);
        // Laid out as shown, but painted only by `render`: one paint per measured frame,
        // never a second one from the window system's own repaint.
        e->lienzo->setAttribute(Qt::WA_DontShowOnScreen);
        e->lienzo->show();
        return e;
    }();
    return *e;
}

void pintar(benchmark::State& estado, Pestana pestana, std::string nombre)
{
    Escena& e = escena();
    e.modelo.ponerPestanaDeAnalisis(pestana);
    auto* grafica = static_cast<Grafica*>(e.lienzo->grafica());
    QImage imagen(1180, 760, QImage::Format_ARGB32_Premultiplied);
    const auto pintarUnaVez = [&] {
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        grafica->lienzo()->pintarEn(p, imagen.size());
    };
    pintarUnaVez();  // asks for the data
    esperar([&] { return DatosDeGraficas::de(e.modelo).quieto(); });
    QCoreApplication::processEvents();
    for (auto _ : estado) {
        imagen.fill(Qt::transparent);
        porVez.medir(nombre, pintarUnaVez);
        benchmark::DoNotOptimize(imagen.bits());
    }
}

// The take window's live curve with a full sweep's points, at its size in the window.
void curvaEnVivo(benchmark::State& estado)
{
    std::vector<std::pair<double, double>> curva;
    for (int i = 0; i < 400; ++i)
        curva.emplace_back(20 * std::pow(1000.0, i / 399.0), -30 + 6 * std::sin(i * 0.07));
    QImage imagen(720, 164, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        BarridoEnVivo::pintar(p, imagen.size(), 2000, curva);
        benchmark::DoNotOptimize(imagen.bits());
    }
}

// One tab switch as a frame: the tab's graph shown in place of the last one and the canvas
// painted once, its data already cached. Leaving for another tab is not timed.
void cambiar(benchmark::State& estado, Pestana pestana, std::string nombre)
{
    Escena& e = escena();
    const Pestana otra = pestana == Pestana::claridad ? Pestana::respuesta : Pestana::claridad;
    QImage imagen(e.lienzo->size(), QImage::Format_ARGB32_Premultiplied);
    const auto cuadro = [&] {
        QCoreApplication::processEvents();
        imagen.fill(Qt::transparent);
        e.lienzo->render(&imagen);
    };
    for (Pestana p : {otra, pestana}) {
        e.modelo.ponerPestanaDeAnalisis(p);
        cuadro();
        esperar([&] { return DatosDeGraficas::de(e.modelo).quieto(); });
        cuadro();
    }
    for (auto _ : estado) {
        estado.PauseTiming();
        e.modelo.ponerPestanaDeAnalisis(otra);
        cuadro();
        estado.ResumeTiming();
        porVez.medir(nombre, [&] {
            e.modelo.ponerPestanaDeAnalisis(pestana);
            cuadro();
        });
        benchmark::DoNotOptimize(imagen.bits());
    }
}

// Mean milliseconds from a first visit's switch to the frame with the worker's data, by tab.
std::map<std::string, double> hastaLosDatos;

// A tab's first visit: nothing of its data worked out yet. The frame is the switch and the
// canvas painted once (the graph's frame, saying it is working); the wait for the worker
// and the frame with its data are kept apart, as a mean.
void primeraVisita(benchmark::State& estado, Pestana pestana, std::string nombre)
{
    Escena& e = escena();
    const Pestana otra = pestana == Pestana::claridad ? Pestana::respuesta : Pestana::claridad;
    QImage imagen(e.lienzo->size(), QImage::Format_ARGB32_Premultiplied);
    const auto cuadro = [&] {
        QCoreApplication::processEvents();
        imagen.fill(Qt::transparent);
        e.lienzo->render(&imagen);
    };
    DatosDeGraficas& datos = DatosDeGraficas::de(e.modelo);
    double total = 0;
    long visitas = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        e.modelo.ponerPestanaDeAnalisis(otra);
        cuadro();
        esperar([&] { return datos.quieto(); });
        datos.olvidar();
        QElapsedTimer reloj;
        reloj.start();
        estado.ResumeTiming();
        e.modelo.ponerPestanaDeAnalisis(pestana);
        cuadro();
        estado.PauseTiming();
        esperar([&] { return datos.quieto(); });
        cuadro();
        total += double(reloj.nsecsElapsed()) / 1e6;
        ++visitas;
        estado.ResumeTiming();
        benchmark::DoNotOptimize(imagen.bits());
    }
    if (visitas)
        hastaLosDatos[nombre] = total / double(visitas);
}

using ConNombre = PestanaConNombre;
constexpr const auto& pestanas = pestanasDeAnalisis;

void registrarCambios()
{
    for (const char* que : {"pintar", "cambiar"})
        for (const ConNombre& p : pestanas) {
            const std::string nombre = std::string(que) + "/" + p.nombre;
            benchmark::RegisterBenchmark(nombre.c_str(), que == std::string("pintar") ? pintar : cambiar, p.pestana, nombre)
                ->Unit(benchmark::kMillisecond);
        }
    for (const ConNombre& p : pestanas) {
        const std::string nombre = std::string("primeraVisita/") + p.nombre;
        // Each visit waits for the worker untimed: a few visits, not as many as fit in the
        // timed half second.
        benchmark::RegisterBenchmark(nombre.c_str(), primeraVisita, p.pestana, nombre)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

void imprimir(const Medianas& medianas)
{
    std::printf("\n");
    if (const auto s = medianas.real("curvaEnVivo"))
        std::printf("curva en vivo: %.2f ms (meta: 2 ms o menos)\n", *s * 1e3);
    for (const char* que : {"pintar", "cambiar"})
        for (const ConNombre& p : pestanas)
            porVez.imprimir(std::string(que) + "/" + p.nombre, (std::string(que) + " " + p.nombre).c_str(), 8);
    for (const ConNombre& p : pestanas) {
        const std::string nombre = std::string("primeraVisita/") + p.nombre;
        if (const auto s = medianas.real(nombre))
            std::printf("primera visita %s: cuadro en %.2f ms (meta: 100 ms o menos)%s; sus datos a los %.0f ms\n",
                        p.nombre, *s * 1e3, *s > 100e-3 ? " \u2190 pasa la meta" : "", hastaLosDatos[nombre]);
    }
}

} // namespace

BENCHMARK(curvaEnVivo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    QApplication app(argc, argv);
    registrarCambios();
    benchmark::Initialize(&argc, argv);
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    imprimir(medianas);
    benchmark::Shutdown();
    return 0;
}
