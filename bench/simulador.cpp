// The simulated measurement of the largest factory template (the restaurant: 370 room modes
// over 6 s at 48 kHz). Two figures:
// - the room modes summed by the recurrence against the per-sample exp and sin they
//   replaced (goal: at least 20 times faster);
// - one synthesis in a bare process and the same after Qt's GUI has painted a window,
//   beside the per-sample exp and sin in both, which show what a GUI process did to maths
//   that does not clear the upper register halves first.

#include "Medianas.h"

#include "Dominio/Pasos/Plantilla.h"
#include "Nucleo/Simulador/Recordadas.h"
#include "Nucleo/Simulador/Resonancia.h"
#include "Nucleo/Simulador/Simulador.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using Simulador::Resonancia;

struct Modo {
    size_t desde = 0;
    Resonancia resonancia;
};

std::vector<Modo>& recogidos()
{
    static std::vector<Modo> modos;
    return modos;
}

void recoger(std::vector<float>&, size_t desde, const Resonancia& modo, double)
{
    recogidos().push_back({desde, modo});
}

// The loop the recurrence replaced: one exp and one sin per sample, to the end.
void sumarALaAntigua(std::vector<float>& salida, size_t desde, const Resonancia& modo, double fs)
{
    for (size_t m = desde; m < salida.size(); ++m) {
        const double decae = std::exp(-6.907755278982137 * (double(m - desde) / fs) / modo.tau);
        salida[m] += float(std::sin(modo.fase + 2 * std::numbers::pi * modo.f * double(m) / fs) * modo.amplitud * decae);
    }
}

struct Toma {
    Simulador::Escena escena;
    double duracion = 0;
    std::uint64_t semilla = 0;
    size_t muestras = 0;
};

const Toma& restaurante()
{
    static const Toma toma = [] {
        const auto& plantillas = Plantilla::deFabrica();
        const auto es = std::find_if(plantillas.begin(), plantillas.end(),
                                     [](const Plantilla& p) { return p.id == QStringLiteral("restaurante"); });
        Proyecto p;
        p.recintos = {es->recinto()};
        Bocina b;
        b.x = 1.5;
        b.y = 1.2;
        b.z = 1.2;
        p.recinto().bocinas = {b};
        Posicion pos;
        pos.numero = 1;
        pos.x = 6.1;
        pos.y = 3.9;
        pos.z = 1.2;
        p.plan.posiciones = {pos};
        const Simulador::BarridoPreparado preparado = Simulador::preparar(p, QDateTime::currentDateTimeUtc(), 1);
        Toma t{preparado.tomas.at(0).escena, preparado.duracion, preparado.tomas.at(0).semilla, 0};
        t.muestras = Simulador::sintetizar(t.escena, Simulador::fs, t.duracion, t.semilla, recoger).size();
        return t;
    }();
    return toma;
}

template <Simulador::SumarResonancia sumar>
void sumarModos(benchmark::State& estado, size_t cuantos)
{
    const Toma& t = restaurante();
    const std::vector<Modo>& modos = recogidos();
    cuantos = std::min(cuantos, modos.size());
    for (auto _ : estado) {
        std::vector<float> salida(t.muestras, 0.0f);
        for (size_t k = 0; k < cuantos; ++k)
            sumar(salida, modos[k].desde, modos[k].resonancia, Simulador::fs);
        benchmark::DoNotOptimize(salida.data());
    }
    estado.counters["modos"] = double(cuantos);
}

void modosNuevos(benchmark::State& estado) { sumarModos<Simulador::sumar>(estado, size_t(-1)); }
void modosAntiguos(benchmark::State& estado) { sumarModos<sumarALaAntigua>(estado, size_t(-1)); }

void sintesis(benchmark::State& estado)
{
    const Toma& t = restaurante();
    for (auto _ : estado)
        benchmark::DoNotOptimize(Simulador::sintetizar(t.escena, Simulador::fs, t.duracion, t.semilla));
}

// A few modes are enough to see what the upper halves cost the per-sample maths.
constexpr size_t modosDelLazoAntiguo = 24;
void lazoAntiguo(benchmark::State& estado) { sumarModos<sumarALaAntigua>(estado, modosDelLazoAntiguo); }

void sintesisFueraDeLaInterfaz(benchmark::State& estado) { sintesis(estado); }
void lazoAntiguoFueraDeLaInterfaz(benchmark::State& estado) { lazoAntiguo(estado); }
void sintesisEnLaInterfaz(benchmark::State& estado) { sintesis(estado); }
void lazoAntiguoEnLaInterfaz(benchmark::State& estado) { lazoAntiguo(estado); }

BENCHMARK(modosNuevos)->Unit(benchmark::kMillisecond);
BENCHMARK(modosAntiguos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(sintesisFueraDeLaInterfaz)->Unit(benchmark::kMillisecond);
BENCHMARK(lazoAntiguoFueraDeLaInterfaz)->Unit(benchmark::kMillisecond);
// The old loop first: the synthesis clears the state it finds, for itself and what follows.
BENCHMARK(lazoAntiguoEnLaInterfaz)->Unit(benchmark::kMillisecond);
BENCHMARK(sintesisEnLaInterfaz)->Unit(benchmark::kMillisecond);

void imprimir(const Medianas& m, const char* texto, const std::string& nombre)
{
    if (const auto s = m.real(nombre))
        std::printf("%s: %.1f ms\n", texto, *s * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    restaurante();
    Medianas medianas;
    // Everything of the bare process first: the GUI cannot be taken back once it has painted.
    benchmark::RunSpecifiedBenchmarks(&medianas, "^(modos|.*FueraDeLaInterfaz$)");

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(800, 600);
    ventana.show();
    ventana.grab();
    benchmark::RunSpecifiedBenchmarks(&medianas, "EnLaInterfaz$");

    std::printf("\n%zu modos, %zu muestras\n", recogidos().size(), restaurante().muestras);
    if (const auto r = medianas.razon("modosAntiguos", "modosNuevos"))
        std::printf("modos, lazo antiguo / recurrencia: %.1f× (meta: 20× o más)\n", *r);
    imprimir(medianas, "síntesis de una toma, proceso sin interfaz", "sintesisFueraDeLaInterfaz");
    imprimir(medianas, "síntesis de una toma, tras pintar la interfaz", "sintesisEnLaInterfaz");
    if (const auto r = medianas.razon("sintesisEnLaInterfaz", "sintesisFueraDeLaInterfaz"))
        std::printf("síntesis con interfaz / sin interfaz: %.2f× (meta: 1×)\n", *r);
    if (const auto r = medianas.razon("lazoAntiguoEnLaInterfaz", "lazoAntiguoFueraDeLaInterfaz"))
        std::printf("exp y sin por muestra, sin limpiar, con interfaz / sin interfaz: %.2f×\n", *r);
    benchmark::Shutdown();
    return 0;
}
