// Painting each analysis graph at 1180 × 760 from a filled cache, offscreen, over the
// sample project measured by the study model's own simulation. The goal is 8 ms a paint.

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using Pestana = EstudioFacade::PestanaDeAnalisis;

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
        return e;
    }();
    return *e;
}

void pintar(benchmark::State& estado, Pestana pestana)
{
    Escena& e = escena();
    e.modelo.ponerPestanaDeAnalisis(pestana);
    QWidget* grafica = e.lienzo->grafica();
    grafica->resize(1180, 760);
    QImage imagen(grafica->size(), QImage::Format_ARGB32_Premultiplied);
    grafica->render(&imagen);  // asks for the data
    esperar([&] { return DatosDeGraficas::de(e.modelo).quieto(); });
    QCoreApplication::processEvents();
    for (auto _ : estado) {
        imagen.fill(Qt::transparent);
        grafica->render(&imagen);
        benchmark::DoNotOptimize(imagen.bits());
    }
}

} // namespace

BENCHMARK_CAPTURE(pintar, decaimiento, Pestana::decaimiento)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, claridad, Pestana::claridad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, sti, Pestana::sti)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, cascada, Pestana::cascada)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, respuesta, Pestana::respuesta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, modos, Pestana::modos)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, reflexiones, Pestana::reflexiones)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pintar, comparar, Pestana::comparar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
