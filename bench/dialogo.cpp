// A keystroke in the search palette, the dialog shown over the study window at 1180 × 760
// with the largest sample room in its plan: the CPU the whole process spends on one key
// (all threads), from the window system's event through the palette's search to every
// repaint the key causes, painted before the next key. Goal: 8 ms or less a key, and the
// window behind the palette (its plan, its status bar) painted no time at all.

#include "EnLaVentana.h"
#include "Medianas.h"

#include "Pantallas/Estudio/BarraDeEstado.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace EnLaVentana;

double pinturasDetrasPorTecla = 0;

void teclear(benchmark::State& estado)
{
    Ventana v(elMayor());
    v.modelo->ponerVista(Vista::recinto);
    esperarQuietud();
    v.modelo->abrirBuscar();
    esperarQuietud();

    QWindow* ventana = v.ventana->windowHandle();
    // A word typed and taken back, over and over: the query stays short.
    const std::string teclas = "capas\b\b\b\b\b";

    Pinturas detras([&](QWidget* w) {
        return dentroDe(v.ventana->lienzo())(w) || dentroDe(v.ventana->barraDeEstado())(w);
    });
    long pulsadas = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const char tecla = teclas[i++ % teclas.size()];
        if (tecla == '\b')
            QTest::keyClick(ventana, Qt::Key_Backspace);
        else
            QTest::keyClick(ventana, tecla);
        pintarLoPendiente();
        ++pulsadas;
    }
    pinturasDetrasPorTecla = pulsadas ? double(detras.cuantas) / double(pulsadas) : 0;
    estado.counters["pinturasDetras"] = benchmark::Counter(double(detras.cuantas), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(teclear)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return EnLaVentana::correr(argc, argv, [](const Medianas& medianas) {
        if (const auto s = medianas.cpu("teclear"))
            std::printf("\nCPU por tecla en la paleta de búsqueda sobre la ventana del estudio: %.2f ms (meta: 8 ms o menos), "
                        "%.1f pinturas del plano y la barra de estado por tecla (meta: 0)%s\n",
                        *s * 1e3, pinturasDetrasPorTecla, *s > 8e-3 ? " \u2190 pasa la meta" : "");
    });
}
