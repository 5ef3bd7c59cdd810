// The two grid searches over a large hall: where the subwoofer had best stand and where
// the microphone positions go. Each should finish well within a fifth of a second on
// one thread; both can also run off the main thread and be cancelled.

#include "Medianas.h"

#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Bocinas/Colocacion.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

Recinto salon()
{
    Recinto r;
    r.vertices = {{0, 0}, {20, 0}, {20, 15}, {0, 15}};
    r.alto = 6;
    for (int k = 1; k <= 4; ++k) {
        Cara muro;
        muro.id = QStringLiteral("muro-%1").arg(k);
        r.caras.push_back(muro);
    }
    r.escucha = Punto{8.3, 9.1};
    Bocina a, b;
    a.letra = Bocina::Letra::a;
    a.x = 6.5;
    a.y = 3;
    b.letra = Bocina::Letra::b;
    b.x = 10.5;
    b.y = 3;
    r.bocinas = {a, b};
    return r;
}

void subSugerido(benchmark::State& estado)
{
    const Recinto r = salon();
    qint64 visitados = 0;
    for (auto _ : estado) {
        const auto busqueda = Colocacion::buscarSub(r);
        benchmark::DoNotOptimize(busqueda.sugerido);
        visitados = busqueda.visitados;
    }
    estado.counters["candidatos"] = double(visitados);
}
BENCHMARK(subSugerido)->Unit(benchmark::kMillisecond);

void proponerPosiciones(benchmark::State& estado)
{
    const Recinto r = salon();
    const Acustica::ReglasDePosicion reglas{1, 2, 1, 0.25};
    qint64 candidatos = 0;
    for (auto _ : estado) {
        const auto propuesta = Acustica::proponerPosiciones(r, estado.range(0), reglas, 1.2);
        benchmark::DoNotOptimize(propuesta.posiciones);
        candidatos = propuesta.candidatos;
    }
    estado.counters["candidatos"] = double(candidatos);
}
BENCHMARK(proponerPosiciones)->Arg(3)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    std::printf("\n");
    for (const char* nombre : {"subSugerido", "proponerPosiciones/3", "proponerPosiciones/6", "proponerPosiciones/12",
                               "proponerPosiciones/24"})
        if (const auto s = medianas.cpu(nombre))
            std::printf("%s: %.1f ms de CPU (meta: muy por debajo de 200 ms)\n", nombre, *s * 1e3);
    benchmark::Shutdown();
    return 0;
}
