// Dragging a wall of the largest sample room in the study window at 1180 × 760, every
// layer on: the CPU the whole process spends on one step of the drag (all threads), from
// the window system's move through the model's edit to every repaint it causes, painted
// before the next step. Goal: 8 ms or less a step. On a line of its own, the drag's release,
// when the wall's card appears: the main thread's CPU until the window is quiet again
// (goal: 50 ms; see EnLaVentana::hastaQuieta).

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Plano.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using namespace EnLaVentana;

double pinturasPorPaso = 0;
CpuPorGesto alSoltar;
long sinQuietud = 0;

// The largest room with every layer on, and a drag across its first wall clear of its
// openings and ends: where to grab it, and the steps, back and forth a few points at a time.
struct Muro {
    std::unique_ptr<Ventana> v;
    Plano* plano = nullptr;
    QWindow* ventana = nullptr;
    QPoint desde;
    std::vector<QPoint> pasos;
};

std::optional<Muro> muro()
{
    Muro m;
    m.v = std::make_unique<Ventana>(elMayor());
    Ventana& v = *m.v;
    v.modelo->ponerVista(Vista::recinto);
    std::set<EstudioFacade::Capa> capas(EstudioFacade::capas().begin(), EstudioFacade::capas().end());
    v.modelo->ponerCapasVisibles(capas);
    esperarQuietud();
    m.plano = v.ventana->findChild<Plano*>();
    if (!m.plano)
        return std::nullopt;
    const Transformacion t = m.plano->transformacion();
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
    if (!agarre)
        return std::nullopt;
    QPointF normal(-(b - a).y(), (b - a).x());
    normal /= std::max(1e-9, std::hypot(normal.x(), normal.y()));
    m.ventana = v.ventana->windowHandle();
    m.desde = m.plano->mapTo(v.ventana.get(), *agarre);
    for (int i = 1; i <= 24; ++i) {
        const double d = 3.0 * (i <= 12 ? i : 24 - i);
        m.pasos.push_back(m.desde + (normal * (d + 4)).toPoint());
    }
    return m;
}

// Pressed on the wall and moved past the drag threshold.
void agarrar(Muro& m)
{
    QTest::mouseMove(m.ventana, m.desde);
    pintarLoPendiente();
    QTest::mousePress(m.ventana, Qt::LeftButton, {}, m.desde);
    pintarLoPendiente();
    QTest::mouseMove(m.ventana, m.pasos.front());
    pintarLoPendiente();
}

void arrastrarMuro(benchmark::State& estado)
{
    auto m = muro();
    if (!m) {
        estado.SkipWithError("sin muro libre");
        return;
    }
    agarrar(*m);
    Pinturas pinturas;
    long movimientos = 0;
    size_t i = 1;
    for (auto _ : estado) {
        QTest::mouseMove(m->ventana, m->pasos[i++ % m->pasos.size()]);
        pintarLoPendiente();
        ++movimientos;
    }
    // A drag that never started measured only pointer moves.
    if (!m->v->modelo->arrastre())
        estado.SkipWithError("el muro no se arrastraba");
    QTest::mouseRelease(m->ventana, Qt::LeftButton, {}, m->pasos[(i - 1) % m->pasos.size()]);
    pintarLoPendiente();
    pinturasPorPaso = movimientos ? double(pinturas.cuantas) / double(movimientos) : 0;
    estado.counters["pinturas"] = benchmark::Counter(double(pinturas.cuantas), benchmark::Counter::kAvgIterations);
}

// The drag's release: the edit lands, the wall's card appears, until the window is quiet
// again (main thread). Each release ends a drag of a few steps in a window of its own, made
// outside the clock, so that every one starts as the first does.
void soltarMuro(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        auto m = muro();
        if (!m) {
            estado.SkipWithError("sin muro libre");
            break;
        }
        agarrar(*m);
        for (size_t k = 1; k <= 6; ++k) {
            QTest::mouseMove(m->ventana, m->pasos[k]);
            pintarLoPendiente();
        }
        const bool arrastraba = m->v->modelo->arrastre().has_value();
        estado.ResumeTiming();
        const Quieta q = hastaQuieta([&] { QTest::mouseRelease(m->ventana, Qt::LeftButton, {}, m->pasos[6]); });
        alSoltar.anotar("soltarMuro", q.cpu);
        sinQuietud += !q.quieta;
        if (!arrastraba) {
            estado.SkipWithError("el muro no se arrastraba");
            break;
        }
        estado.PauseTiming();
        m.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        estado.ResumeTiming();
    }
}

} // namespace

BENCHMARK(arrastrarMuro)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(soltarMuro)->Iterations(9)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return EnLaVentana::correr(argc, argv, [](const Medianas& medianas) {
        if (const auto s = medianas.cpu("arrastrarMuro"))
            std::printf("\nCPU por paso al arrastrar un muro de la sala mayor: %.2f ms (meta: 8 ms o menos), %.1f pinturas por paso%s\n",
                        *s * 1e3, pinturasPorPaso, *s > 8e-3 ? " \u2190 pasa la meta" : "");
        alSoltar.imprimir("soltarMuro", "soltar el muro, con su tarjeta, hasta que la ventana queda quieta", 50);
        if (sinQuietud)
            std::printf("%ld sueltas tras las que la ventana no quedó quieta en 10 s\n", sinQuietud);
    });
}
