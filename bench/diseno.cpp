// Dragging a piece along its wall over each sample project: the model's move, the
// predictions of every proposal and the redraw of the proposal chart at 1180 × 760
// (goal: 8 ms a pointer move).

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Pantallas/Plano/Blanco.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Everything up to the loop is untimed set-up: one model, one panel and one image serve all the
// iterations of a call. Each call opens its own model, so no sample inherits another's moved
// piece.
void arrastrar(benchmark::State& estado, const std::function<Proyecto()>& ejemplo)
{
    EstudioFacade modelo;
    modelo.abrir(ejemplo(), std::nullopt);
    modelo.ponerVista(Vista::diseno);
    if (modelo.proyecto()->versiones.size() < 3)
        modelo.sembrarVersiones();
    auto version = modelo.versionActiva();
    const Recinto& recinto = modelo.proyecto()->recinto();
    std::optional<Pieza> pieza;
    // Takes the first panel whose ends can be worked out, which is what lets the ends be
    // dereferenced unchecked further down. The piece is copied, so its id stays good while the
    // moves change the model.
    if (version)
        for (const Pieza& p : version->piezas)
            if (p.tipo == Pieza::Tipo::panel && Blanco::extremosDePieza(p, recinto)) {
                pieza = p;
                break;
            }
    if (!pieza) {
        estado.SkipWithError("no panel to drag");
        return;
    }
    // The ends are taken once, before any move, so every position lies on the same segment and
    // rounding never adds up.
    const auto [a, b] = *Blanco::extremosDePieza(*pieza, recinto);
    modelo.ponerPiezaArrastrada(pieza->id);
    QImage imagen(1180, 760, QImage::Format_ARGB32_Premultiplied);
    int paso = 0;
    for (auto _ : estado) {
        // Back and forth along the wall, a few centimetres a move.
        const double k = 0.5 + 0.3 * std::sin(paso++ * 0.1);
        // k swings between 0.2 and 0.8, clear of both ends. With a.x = 0 and b.x = 4, x is 2 at
        // step 0 and about 3.2 at step 16.
        modelo.moverPieza(pieza->id, Punto{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
        const auto datos = CurvasDeVersiones::datos(modelo, false);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        CurvasDeVersiones::pintar(p, imagen.size(), *datos);
        benchmark::DoNotOptimize(imagen.bits());
    }
    modelo.soltarPiezaArrastrada();
}

} // namespace

BENCHMARK_CAPTURE(arrastrar, casaReforma, Ejemplos::casaReforma)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(arrastrar, aulaTlalpan, Ejemplos::aulaTlalpan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(arrastrar, cafeRoma, Ejemplos::cafeRoma)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
