// Dragging a wall of the largest sample room in the study window at 1180 × 760, every
// layer on: the CPU the whole process spends on one step of the drag (all threads), from
// the window system's move through the model's edit to every repaint it causes, painted
// before the next step. Goal: 8 ms or less a step.

#include "EnLaVentana.h"
#include "Medianas.h"

#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Plano.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

using namespace EnLaVentana;

double pinturasPorPaso = 0;

void arrastrarMuro(benchmark::State& estado)
{
    Ventana v(elMayor());
    v.modelo->ponerVista(Vista::recinto);
    std::set<EstudioFacade::Capa> capas(EstudioFacade::capas().begin(), EstudioFacade::capas().end());
    v.modelo->ponerCapasVisibles(capas);
    esperarQuietud();

    auto* plano = v.ventana->findChild<Plano*>();
    if (!plano) {
        estado.SkipWithError("sin plano");
        return;
    }
    // A point of the first wall clear of its openings and ends.
    const Transformacion t = plano->transformacion();
    const auto& vertices = v.modelo->proyecto()->recinto().vertices;
    const QPointF a = t.enPantalla(vertices[0]), b = t.enPantalla(vertices[1]);
    std::optional<QPoint> agarre;
    for (double f = 0.5; f < 0.95 && !agarre; f += 0.05)
        for (double g : {f, 1 - f}) {
            const QPointF q = a + (b - a) * g;
            const auto encima = Blanco::queHay(*v.modelo, q, t);
            if (encima && encima->caso == Blanco::Encima::Caso::muro && encima->indice == 0) {
                agarre = q.toPoint();
                break;
            }
        }
    if (!agarre) {
        estado.SkipWithError("sin muro libre");
        return;
    }
    // Across the wall, back and forth a few points at a time.
    QPointF normal(-(b - a).y(), (b - a).x());
    normal /= std::max(1e-9, std::hypot(normal.x(), normal.y()));
    QWindow* ventana = v.ventana->windowHandle();
    const QPoint desde = plano->mapTo(v.ventana.get(), *agarre);
    QTest::mouseMove(ventana, desde);
    pintarLoPendiente();
    QTest::mousePress(ventana, Qt::LeftButton, {}, desde);
    pintarLoPendiente();
    std::vector<QPoint> pasos;
    for (int i = 1; i <= 24; ++i) {
        const double d = 3.0 * (i <= 12 ? i : 24 - i);
        pasos.push_back(desde + (normal * (d + 4)).toPoint());
    }
    // Past the drag threshold before anything is timed.
    QTest::mouseMove(ventana, pasos.front());
    pintarLoPendiente();

    Pinturas pinturas;
    long movimientos = 0;
    size_t i = 1;
    for (auto _ : estado) {
        QTest::mouseMove(ventana, pasos[i++ % pasos.size()]);
        pintarLoPendiente();
        ++movimientos;
    }
    // A drag that never started measured only pointer moves.
    if (!v.modelo->arrastre())
        estado.SkipWithError("el muro no se arrastraba");
    QTest::mouseRelease(ventana, Qt::LeftButton, {}, pasos[(i - 1) % pasos.size()]);
    pintarLoPendiente();
    pinturasPorPaso = movimientos ? double(pinturas.cuantas) / double(movimientos) : 0;
    estado.counters["pinturas"] = benchmark::Counter(double(pinturas.cuantas), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(arrastrarMuro)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return EnLaVentana::correr(argc, argv, [](const Medianas& medianas) {
        if (const auto s = medianas.cpu("arrastrarMuro"))
            std::printf("\nCPU por paso al arrastrar un muro de la sala mayor: %.2f ms (meta: 8 ms o menos), %.1f pinturas por paso%s\n",
                        *s * 1e3, pinturasPorPaso, *s > 8e-3 ? " \u2190 pasa la meta" : "");
    });
}
