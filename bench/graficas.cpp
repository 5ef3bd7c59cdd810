// Painting each analysis graph at 1180 × 760 from a filled cache, offscreen, over the
// sample project measured by the study model's own simulation (goal: 8 ms a paint), and
// the take window's live curve (goal: 2 ms a redraw).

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
        pintarUnaVez();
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

} // namespace

BENCHMARK(curvaEnVivo)->Unit(benchmark::kMillisecond);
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
