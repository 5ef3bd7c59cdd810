// Every per-take result of a project of 6 positions × 2 loudspeakers (12 takes of 2 s at
// 48 kHz stored as CAF files in a package): the first pass reads, resamples and analyses
// each take; the second is served from the caches. Prints both times after the table,
// for the caches alone and through the study model's clarity and STI figures.

#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Negocio/Resultados/ClaridadDeToma.h"
#include "Negocio/Resultados/Curvas.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Rate of the synthesised responses in frames per second; buffer length, decay and the CAF header
// all derive from it.
constexpr int fs = 48000;

// Builds a repeatable 2 s impulse response from the seed: silence up to the delay, a direct sound
// of 1.0, then noise that decays exponentially. The same seed gives the same samples, so runs
// analyse identical audio.
std::vector<float> respuesta(int semilla)
{
    std::vector<float> ir(size_t(2 * fs), 0.0f);
    unsigned x = unsigned(semilla) * 2654435761u + 1;
    // Seeds 0 to 11 delay the direct sound by 200 to 277 samples, about 4.2 to 5.8 ms, so the
    // takes differ in arrival time as well as in noise.
    const int retraso = 200 + semilla * 7;
    for (size_t i = size_t(retraso); i < ir.size(); ++i) {
        // Linear congruential step that relies on unsigned arithmetic wrapping around.
        x = x * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit value; dividing by 2^24 gives [0, 1), which is
        // then stretched to [-1, 1).
        const double ruido = (double(x >> 8) / double(1u << 24)) * 2 - 1;
        // The exponent reaches -3 after 0.6 s (28800 samples), an amplitude factor of 0.001 or -60
        // dB, so the decay agrees with the 0.6 s stored in `t20`.
        ir[i] = float(ruido * std::pow(10.0, -3.0 * double(i - size_t(retraso)) / (0.6 * fs)));
    }
    // Written after the loop because it replaces the noise sample at the delay; no later sample
    // exceeds it in magnitude.
    ir[size_t(retraso)] = 1.0f;
    return ir;
}

// Writes one mono float file. It returns false if the file can't be opened or fewer frames are
// written than asked; with one channel, frames and samples are the same count.
bool escribir(const QString& ruta, const std::vector<float>& muestras)
{
    SF_INFO info{};
    info.samplerate = fs;
    info.channels = 1;
    info.format = SF_FORMAT_CAF | SF_FORMAT_FLOAT;
    SNDFILE* archivo = sf_open(QFile::encodeName(ruta).constData(), SFM_WRITE, &info);
    if (!archivo)
        return false;
    const bool bien = sf_writef_float(archivo, muestras.data(), sf_count_t(muestras.size())) == sf_count_t(muestras.size());
    sf_close(archivo);
    return bien;
}

struct Paquete {
    // Owns the directory on disk: its destructor deletes the package, so the object must outlive
    // every read of the audio.
    QTemporaryDir carpeta;
    QString ruta;
    std::vector<Toma> tomas;

    Paquete()
    {
        ruta = carpeta.path() + QStringLiteral("/sala.qlv");
        QDir().mkpath(ruta + QStringLiteral("/audio"));
        for (int posicion = 1; posicion <= 6; ++posicion) {
            for (Bocina::Letra letra : {Bocina::Letra::a, Bocina::Letra::b}) {
                Toma t;
                t.posicion = posicion;
                t.bocina = letra;
                // Relative to the package; whoever reads the take has to be given `ruta` too.
                t.audio = QStringLiteral("audio/p%1-%2.caf").arg(posicion).arg(letra == Bocina::Letra::a ? "A" : "B");
                t.t20 = std::vector<std::optional<double>>(8, 0.6);
                t.valida = std::vector<bool>(8, true);
                // The seed is the number of takes already stored, so this must come before the
                // `push_back`: position 1 gets seeds 0 and 1, position 6 gets 10 and 11.
                escribir(ruta + QLatin1Char('/') + *t.audio, respuesta(int(tomas.size())));
                tomas.push_back(t);
            }
        }
    }
};

Paquete& paquete()
{
    // Built on the first call and shared by all the benchmarks, so the first caller pays for
    // synthesising and writing the 12 files.
    static Paquete p;
    return p;
}

// The two caches travel together because the clarity lookup is handed the response store; a new
// `Caches` is what makes a pass cold.
struct Caches {
    Resultados::AlmacenDeRespuestas respuestas;
    Resultados::CacheDeClaridad claridades;
};

// Everything the analysis keeps per take: the response, its clarity and STI.
double todoPorToma(Caches& caches)
{
    const auto& p = paquete();
    double suma = 0;
    for (const Toma& t : p.tomas) {
        const auto ir = caches.respuestas.ir(t, p.ruta);
        const auto c = caches.claridades.claridad(t, caches.respuestas, p.ruta);
        // A take without a response or an STI adds 0. The sum has no meaning of its own: it gives
        // the benchmarks a value that depends on each result.
        suma += (ir ? double(ir->size()) : 0) + (c && c->sti ? *c->sti : 0);
    }
    return suma;
}

void primeraLectura(benchmark::State& estado)
{
    for (auto _ : estado) {
        // Created inside the loop so that each iteration starts empty. Only these caches are cold:
        // nothing here evicts the files from the system's own file cache.
        Caches caches;
        benchmark::DoNotOptimize(todoPorToma(caches));
    }
}
BENCHMARK(primeraLectura)->Unit(benchmark::kMillisecond)->Iterations(3);

void desdeLaCache(benchmark::State& estado)
{
    Caches caches;
    // Fills the caches before the timed loop, which then measures lookups alone.
    todoPorToma(caches);
    for (auto _ : estado)
        benchmark::DoNotOptimize(todoPorToma(caches));
}
BENCHMARK(desdeLaCache)->Unit(benchmark::kMicrosecond);

// What the clarity graph and the STI map read: every take of the sweep set in analysis.
double porElEstudio(const EstudioFacade& estudio)
{
    // As above, the total only ties the results to a value the caller can keep; a band without a
    // C50 adds 0.
    double suma = 0;
    for (const auto& banda : estudio.claridadDelBarrido())
        suma += banda.c50.value_or(0);
    for (const auto& posicion : estudio.stiPorPosicion())
        suma += posicion.sti;
    return suma;
}

Proyecto proyectoDelPaquete()
{
    Proyecto p;
    p.nombre = QStringLiteral("Sala");
    // Relies on a default `Proyecto` already holding at least one room, since `front()` on an
    // empty list is undefined.
    p.recintos.front().vertices = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
    p.recintos.front().alto = 3;
    Barrido b;
    // The audio paths stay relative, so this project has to be opened with `paquete().ruta`.
    b.tomas = paquete().tomas;
    b.vigente = true;
    p.barridos = {b};
    return p;
}

void estudioPrimeraLectura(benchmark::State& estado)
{
    const Proyecto p = proyectoDelPaquete();
    for (auto _ : estado) {
        // A new facade per iteration keeps the study cold; its construction and `abrir` count in
        // the measured time, unlike in the figures `main` prints.
        EstudioFacade estudio;
        estudio.abrir(p, paquete().ruta);
        benchmark::DoNotOptimize(porElEstudio(estudio));
    }
}
BENCHMARK(estudioPrimeraLectura)->Unit(benchmark::kMillisecond)->Iterations(3);

void estudioDesdeLaCache(benchmark::State& estado)
{
    EstudioFacade estudio;
    estudio.abrir(proyectoDelPaquete(), paquete().ruta);
    // One unmeasured pass, so the loop finds the results already computed.
    porElEstudio(estudio);
    for (auto _ : estado)
        benchmark::DoNotOptimize(porElEstudio(estudio));
}
BENCHMARK(estudioDesdeLaCache)->Unit(benchmark::kMicrosecond);

// Fractional milliseconds since `desde`, so a pass of 250 µs reads as 0.25 rather than 0; the
// steady clock is unaffected by changes to the system time.
double milisegundos(const std::chrono::steady_clock::time_point& desde)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - desde).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Forces the package to be written now, so that no benchmark includes that work in its time.
    paquete();
    benchmark::RunSpecifiedBenchmarks();

    // Separate from the benchmarks' caches, so the first pass below is cold even though they have
    // already run.
    Caches caches;
    auto inicio = std::chrono::steady_clock::now();
    todoPorToma(caches);
    const double primera = milisegundos(inicio);
    inicio = std::chrono::steady_clock::now();
    todoPorToma(caches);
    const double segunda = milisegundos(inicio);
    // The goals are only printed beside the times; missing one doesn't change the exit code.
    std::printf("12 tomas, primera lectura: %.1f ms (meta ≤ 1000 ms)\n", primera);
    std::printf("12 tomas, desde la cache:  %.3f ms (meta < 1 ms)\n", segunda);

    EstudioFacade estudio;
    estudio.abrir(proyectoDelPaquete(), paquete().ruta);
    // The clock starts after `abrir`, so this figure covers only the clarity and STI queries.
    inicio = std::chrono::steady_clock::now();
    porElEstudio(estudio);
    const double primeraDelEstudio = milisegundos(inicio);
    inicio = std::chrono::steady_clock::now();
    porElEstudio(estudio);
    const double segundaDelEstudio = milisegundos(inicio);
    std::printf("12 tomas por el estudio, primera lectura: %.1f ms (meta ≤ 1000 ms)\n", primeraDelEstudio);
    std::printf("12 tomas por el estudio, desde la cache:  %.3f ms (meta < 1 ms)\n", segundaDelEstudio);
    benchmark::Shutdown();
    return 0;
}
