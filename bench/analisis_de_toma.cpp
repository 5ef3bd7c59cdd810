// Full analysis of one take, single-threaded: a 10 s recording at 48 kHz of an 8 s
// sweep is deconvolved (the inverse filter's spectrum made once for the sweep, as a
// take run does), then the eight octave bands get their decay times with
// validity, their clarity values, and the response its STI. The floor is one FFTW r2c +
// c2r pair at the size of the blocks the deconvolution transforms, measured in the same
// run, whatever the number of blocks: the goal is at most 3 times one pair.
// The ratios to it are printed at the end: the whole analysis (goal: at most 3) and, to
// see where it goes, the deconvolution alone and the analysis of the response alone; and
// the analysis of a response of 2^20 samples against one pair of that size (goal: at
// most 3). The bands are filtered once into the thread's reused lists, as the program's
// decay and clarity analyses do, and decay, clarity and STI read the same bands.
// Last, the take's analysis as the program runs it (`Medicion::analizarGrabacion`: one
// deconvolution and one band filtering from lag zero serve the capture-jump and
// late-sound checks and the response's bands' decay) over the same room heard through
// the program's own sweep and pre-roll, against one pair at the size of the blocks its
// deconvolution transforms (goal: at most 3). That pair is the one the deconvolution
// runs (the block copied in, the forward transform in place, the inverse into a second
// array), timed before each call of the analysis: the two share the minutes, whatever the
// machine's load does meanwhile, and the caches, the pair's arrays last touched a call
// earlier as the analysis's own are. Each call is set against the pair just before it;
// the median and 90th percentile of those ratios are printed. Beside it, the same against
// the out-of-place pair the other lines' floors run (FFTW's in-place plan is the faster at
// this size), timed in the same way.
// With QUILVANO_CARRILES=2 the run stands for a processor with no more than SSE2: the
// program's sums and band filters keep to two lanes, and FFTW is kept to its SSE2 code,
// as it would be there (the pairs are the floor, and they too run slower on such a
// processor).

#include "CpuDelHilo.h"
#include "Medianas.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Analisis/Claridad.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP+DesdeCero.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/Fft.h"
#include "Negocio/Medicion/AnalisisDeToma.h"
#include "Nucleo/Medicion/Excitacion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <thread>

namespace {

// Each call's CPU time, for the quantiles printed at the end.
CpuPorGesto porLlamada;

// Keeps the CPU time of the scope it lives in under `nombre`.
struct Llamada {
    const char* nombre;
    double antes = cpuDelHilo();
    ~Llamada() { porLlamada.anotar(nombre, cpuDelHilo() - antes); }
};

constexpr double fs = 48000;
constexpr double duracionDelBarrido = 8;
constexpr double duracionDeLaGrabacion = 10;
constexpr double cola = duracionDeLaGrabacion - duracionDelBarrido;

std::vector<float> barrido()
{
    const auto n = std::size_t(fs * duracionDelBarrido);
    const double r = std::log(1000.0);
    const std::size_t fundido = std::size_t(0.05 * fs);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / fs;
        double v = std::sin(2 * std::numbers::pi * 20 * duracionDelBarrido / r
                            * (std::exp(t * r / duracionDelBarrido) - 1));
        if (i < fundido)
            v *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fundido));
        if (i > n - fundido)
            v *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(n - i) / double(fundido));
        s[i] = float(v);
    }
    return s;
}

struct Toma {
    std::vector<float> inverso;
    DSP::EspectroDelInverso espectro;
    std::vector<float> grabacion;
};

// The sound at a twentieth of full scale over a faint noise floor.
void conRuidoDeFondo(std::vector<float>& g)
{
    std::uint64_t estado = 1;
    for (float& v : g) {
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        v = 0.05f * v + 1e-5f * float(double(estado >> 11) / 4503599627370496.0 - 1.0);
    }
}

// The sweep through a synthetic room of 0.8 s, 20 ms late, over a faint noise floor.
const Toma& toma()
{
    static const Toma t = [] {
        const std::vector<float> s = barrido();
        Toma toma;
        toma.inverso = DSP::inverso(s, 20, 20000, duracionDelBarrido, fs);
        toma.espectro = DSP::espectroDelInverso(toma.inverso, fs);
        std::vector<float> sala = Decaimiento::irSintetica(0.8, 1.5, fs, 5);
        sala.insert(sala.begin(), std::size_t(0.02 * fs), 0.0f);
        std::vector<float> g = DSP::convolucion(s, sala);
        g.resize(std::size_t(fs * duracionDeLaGrabacion), 0.0f);
        conRuidoDeFondo(g);
        toma.grabacion = std::move(g);
        return toma;
    }();
    return t;
}

// A response's bands, their decay and clarity, the STI: what the analysis does once the
// response is there.
void analizarRespuesta(const std::vector<float>& r)
{
    const Decaimiento::Exigencia exigencia;
    std::vector<Decaimiento::Banda> decaimiento;
    std::vector<Claridad::PorBanda> claridad;
    std::vector<double> mti;
    const auto& bandas = DSP::octavasEnTaller(r, {Bandas::centros.begin(), Bandas::centros.end()}, fs);
    for (std::size_t b = 0; b < bandas.size(); ++b) {
        const double centro = Bandas::centros[b];
        decaimiento.push_back(Decaimiento::analizarBanda(bandas[b], centro, fs, exigencia));
        claridad.push_back(Claridad::banda(bandas[b], fs));
        if (centro >= STI::octavas.front())
            mti.push_back(STI::mtiDeBanda(bandas[b], fs).value_or(0));
    }
    benchmark::DoNotOptimize(decaimiento);
    benchmark::DoNotOptimize(claridad);
    benchmark::DoNotOptimize(STI::combinar(mti));
}

void analisisDeToma(benchmark::State& state)
{
    const Toma& t = toma();
    for (auto _ : state) {
        const Llamada llamada{"analisisDeToma"};
        analizarRespuesta(DSP::respuestaAlImpulsoConEspectro(t.grabacion, t.inverso, fs, cola, t.espectro).ir);
    }
}

// The size of the blocks the deconvolution transforms: the inverse filter's spectrum is
// made at that size, and a take run hands it over as such.
int log2DeLaDeconvolucion()
{
    return toma().espectro.log2n;
}

// How many blocks the response spans: each one is a pair of transforms.
int bloquesDeLaDeconvolucion()
{
    const Toma& t = toma();
    const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulsoConEspectro(t.grabacion, t.inverso, fs, cola, t.espectro);
    const std::size_t porBloque = (std::size_t(1) << log2DeLaDeconvolucion()) - t.inverso.size() + 1;
    const std::size_t inicio = std::size_t(std::max(0, r.retraso - int(0.002 * fs)));
    return int((inicio + r.ir.size() + porBloque - 1) / porBloque);
}

void deconvolucion(benchmark::State& state)
{
    const Toma& t = toma();
    for (auto _ : state) {
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulsoConEspectro(t.grabacion, t.inverso, fs, cola, t.espectro);
        benchmark::DoNotOptimize(r.ir.data());
    }
}

// The response's own analysis: the bands, their decay and clarity, the STI.
void analisisDeLaRespuesta(benchmark::State& state)
{
    const Toma& t = toma();
    const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulsoConEspectro(t.grabacion, t.inverso, fs, cola, t.espectro);
    for (auto _ : state)
        analizarRespuesta(r.ir);
}

void parDeFft(benchmark::State& state)
{
    const DSP::Fft::Plan* plan = DSP::Fft::Plan::de(log2DeLaDeconvolucion());
    DSP::Fft::Memoria x = DSP::Fft::reservar(plan->floatsDeEspectro());
    DSP::Fft::Memoria s = DSP::Fft::reservar(plan->floatsDeEspectro());
    DSP::Fft::Memoria y = DSP::Fft::reservar(plan->floatsDeEspectro());
    const Toma& t = toma();
    std::copy(t.grabacion.begin(), t.grabacion.end(), x.get());
    for (auto _ : state) {
        const Llamada llamada{"parDeFft"};
        plan->directa(x.get(), s.get());
        plan->inversa(s.get(), y.get());
        benchmark::DoNotOptimize(y.get());
    }
}

// A response of 2^20 samples (a long take, nearly 22 s) through the same analysis, against
// one pair of its own size.
const std::vector<float>& respuestaLarga()
{
    static const std::vector<float> r = [] {
        std::vector<float> x = Decaimiento::irSintetica(0.8, double(1 << 20) / fs, fs, 7);
        x.resize(std::size_t(1) << 20, 0.0f);
        return x;
    }();
    return r;
}

// The long response's bands, decay, clarity and STI, timed under `nombre`; the thread's CPU.
double analizarLarga(const char* nombre)
{
    const std::vector<float>& r = respuestaLarga();
    const double antes = cpuDelHilo();
    {
        const Llamada llamada{nombre};
        analizarRespuesta(r);
    }
    return cpuDelHilo() - antes;
}

// One r2c + c2r pair of 2^20 on the long response, ready to be timed again and again.
struct ParLargo {
    const DSP::Fft::Plan* plan = DSP::Fft::Plan::de(20);
    DSP::Fft::Memoria x = DSP::Fft::reservar(plan->floatsDeEspectro());
    DSP::Fft::Memoria s = DSP::Fft::reservar(plan->floatsDeEspectro());
    DSP::Fft::Memoria y = DSP::Fft::reservar(plan->floatsDeEspectro());
    ParLargo() { std::copy(respuestaLarga().begin(), respuestaLarga().end(), x.get()); }
    // The thread's CPU for one pair.
    double medir()
    {
        const double antes = cpuDelHilo();
        plan->directa(x.get(), s.get());
        plan->inversa(s.get(), y.get());
        benchmark::DoNotOptimize(y.get());
        return cpuDelHilo() - antes;
    }
};

// Each analysis is set against a pair timed just before it: timed in blocks of their own, the
// two met the machine's slow and quick minutes apart, and the ratio swung by half at one load.
void anotarContraElPar(const char* nombre, double analisis, double par)
{
    if (par > 0)
        porLlamada.anotar(nombre, analisis / par);
}

void analisisLargo(benchmark::State& state)
{
    ParLargo par;
    for (auto _ : state) {
        const double p = par.medir();
        anotarContraElPar("analisisLargo/par", analizarLarga("analisisLargo"), p);
    }
}

// The first analysis of the long response on a thread, as a worker's first one is: the
// lists it keeps for the bands are made afresh.
void analisisLargoEnFrio(benchmark::State& state)
{
    ParLargo par;
    for (auto _ : state) {
        const double p = par.medir();
        double analisis = 0;
        std::thread([&analisis] { analisis = analizarLarga("analisisLargoEnFrio"); }).join();
        anotarContraElPar("analisisLargoEnFrio/par", analisis, p);
    }
}

void parLargo(benchmark::State& state)
{
    ParLargo par;
    for (auto _ : state)
        porLlamada.anotar("parLargo", par.medir());
}

// The program's take: its 8 s sweep played after the pre-roll through the same room, its
// 2 s tail, the direct sound searched for as far as a take with no measured delay does.
struct TomaDelPrograma {
    Medicion::Excitacion excitacion;
    std::vector<float> grabacion;
    Medicion::PedidoDeToma pedido;
    double busqueda = 0;
};

const TomaDelPrograma& tomaDelPrograma()
{
    static const TomaDelPrograma t = [] {
        TomaDelPrograma toma;
        toma.excitacion = *Medicion::construirExcitacion(false, duracionDelBarrido, fs);
        toma.pedido.duracion = duracionDelBarrido;
        toma.pedido.cola = cola;
        toma.busqueda = Medicion::ventanaDelDirecto(std::nullopt, 0);
        std::vector<float> sala = Decaimiento::irSintetica(0.8, 1.5, fs, 5);
        sala.insert(sala.begin(), std::size_t((0.2 + 0.02) * fs), 0.0f);
        std::vector<float> g = DSP::convolucion(toma.excitacion.barrido, sala);
        g.resize(std::size_t(fs * (0.2 + duracionDelBarrido + cola)), 0.0f);
        conRuidoDeFondo(g);
        toma.grabacion = std::move(g);
        return toma;
    }();
    return t;
}

// The size of the program's blocks (sized for the search) and how many of them its
// deconvolution transforms: as many as the stretch it reads from lag zero spans.
std::pair<int, int> paresDelPrograma()
{
    const TomaDelPrograma& t = tomaDelPrograma();
    const std::size_t inverso = t.excitacion.inversoDelBarrido.size();
    const std::size_t primeras = std::size_t(t.busqueda * fs);
    const int log2n = std::min(DSP::Fft::log2Para(inverso + primeras - 1),
                               DSP::Fft::log2Para(t.grabacion.size() + inverso - 1));
    const std::size_t porBloque = (std::size_t(1) << log2n) - inverso + 1;
    std::vector<float> desdeCero;
    std::size_t inicio = 0;
    DSP::respuestaYDesdeCero(t.grabacion, t.excitacion.inversoDelBarrido, fs, t.pedido.cola,
                             t.excitacion.espectroDelBarrido, t.busqueda, desdeCero, inicio);
    return {log2n, int((desdeCero.size() + porBloque - 1) / porBloque)};
}

// The pair the program's deconvolution runs for each block, on arrays of its own; and the
// out-of-place pair of the other floors, its input copied in once.
class ParesDelPrograma {
public:
    ParesDelPrograma()
        : plan_(DSP::Fft::Plan::de(paresDelPrograma().first)), x_(reservar()), y_(reservar()), fuera_(reservar()),
          espectro_(reservar()), salida_(reservar())
    {
        copiarLaGrabacion(fuera_.get());
    }
    void comoElPrograma()
    {
        copiarLaGrabacion(x_.get());
        plan_->directaEnSitio(x_.get());
        plan_->inversa(x_.get(), y_.get());
        benchmark::DoNotOptimize(y_.get());
    }
    void fueraDeSitio()
    {
        plan_->directa(fuera_.get(), espectro_.get());
        plan_->inversa(espectro_.get(), salida_.get());
        benchmark::DoNotOptimize(salida_.get());
    }

private:
    DSP::Fft::Memoria reservar() const { return DSP::Fft::reservar(plan_->floatsDeEspectro()); }
    void copiarLaGrabacion(float* x) const
    {
        const std::vector<float>& g = tomaDelPrograma().grabacion;
        const std::size_t n = std::min(g.size(), plan_->n());
        std::copy(g.begin(), g.begin() + std::ptrdiff_t(n), x);
        std::fill(x + n, x + plan_->floatsDeEspectro(), 0.0f);
    }

    const DSP::Fft::Plan* plan_;
    DSP::Fft::Memoria x_, y_, fuera_, espectro_, salida_;
};

void analizarGrabacion(benchmark::State& state)
{
    const TomaDelPrograma& t = tomaDelPrograma();
    ParesDelPrograma pares;
    for (auto _ : state) {
        const double antes = cpuDelHilo();
        pares.comoElPrograma();
        const double entre = cpuDelHilo();
        pares.fueraDeSitio();
        const double luego = cpuDelHilo();
        const Medicion::Analizada a = Medicion::analizarGrabacion(t.grabacion, t.pedido, t.excitacion, fs, t.busqueda);
        benchmark::DoNotOptimize(a.bandas.data());
        const double analisis = cpuDelHilo() - luego;
        porLlamada.anotar("parDelPrograma", entre - antes);
        porLlamada.anotar("parFueraDeSitio", luego - entre);
        porLlamada.anotar("analizarGrabacion", analisis);
        if (entre > antes && luego > entre) {
            porLlamada.anotar("analizarGrabacion/par", analisis / (entre - antes));
            porLlamada.anotar("analizarGrabacion/fuera", analisis / (luego - entre));
        }
    }
}

BENCHMARK(parDeFft)->Unit(benchmark::kMillisecond);
BENCHMARK(deconvolucion)->Unit(benchmark::kMillisecond);
BENCHMARK(analisisDeLaRespuesta)->Unit(benchmark::kMillisecond);
BENCHMARK(analisisDeToma)->Unit(benchmark::kMillisecond);
BENCHMARK(parLargo)->Unit(benchmark::kMillisecond);
BENCHMARK(analisisLargo)->Unit(benchmark::kMillisecond);
BENCHMARK(analisisLargoEnFrio)->Unit(benchmark::kMillisecond);
BENCHMARK(analizarGrabacion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    toma();  // build the take and the plans before anything is timed
    DSP::Fft::Plan::de(log2DeLaDeconvolucion());
    bloquesDeLaDeconvolucion();
    respuestaLarga();
    DSP::Fft::Plan::de(20);
    tomaDelPrograma();
    DSP::Fft::Plan::de(paresDelPrograma().first);
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    // CPU time, as before: the analysis is single-threaded and so is the pair.
    const int bloques = bloquesDeLaDeconvolucion();
    const auto piso = medianas.cpu("parDeFft");
    const auto sobreElPiso = [&](const char* nombre) -> std::optional<double> {
        const auto s = medianas.cpu(nombre);
        if (!s || !piso || !(*piso > 0))
            return std::nullopt;
        return *s / *piso;
    };
    std::printf("\nsums and band filters on vectors of %d doubles (QUILVANO_CARRILES=4 or 2 holds them to fewer, "
                "as on a processor without the wider ones); FFTW on its %s code\n",
                DSP::Carriles::anchura(), DSP::Fft::conAvx() ? "AVX" : "SSE2");
    std::printf("\nfloor: one r2c + c2r pair of 2^%d, the size of the blocks the deconvolution transforms (it "
                "transforms %d block%s)\n",
                log2DeLaDeconvolucion(), bloques, bloques == 1 ? "" : "s");
    // Per call: the median and the 90th percentile against the median floor.
    const auto porCadaLlamada = [](const char* texto, const char* a, const char* b, int pares) {
        const auto x = porLlamada.cuantil(a, 0.5), x90 = porLlamada.cuantil(a, 0.9), y = porLlamada.cuantil(b, 0.5);
        if (!x || !x90 || !y || !(*y > 0))
            return;
        const double r = *x / (*y * pares), r90 = *x90 / (*y * pares);
        std::printf("%s: median %.2f (90 %%: %.2f over %zu calls; goal: at most 3 times one pair)%s\n", texto, r, r90,
                    porLlamada.cuantas(a), r > 3 ? " \u2190 misses the goal" : "");
    };
    porCadaLlamada("analysis of one take / one pair at its block size", "analisisDeToma", "parDeFft", 1);
    if (const auto r = sobreElPiso("deconvolucion"))
        std::printf("  of which the deconvolution / one pair: %.2f\n", *r);
    if (const auto r = sobreElPiso("analisisDeLaRespuesta"))
        std::printf("  of which the response's bands, decay, clarity and STI / one pair: %.2f\n", *r);
    // Per call, against the pair timed just before it.
    const auto contraSuPar = [](const char* texto, const char* nombre) {
        const auto r = porLlamada.cuantil(nombre, 0.5), r90 = porLlamada.cuantil(nombre, 0.9);
        if (!r || !r90)
            return;
        std::printf("%s, timed before each call: median %.2f (90 %%: %.2f over %zu calls; goal: at most 3 times one "
                    "pair)%s\n",
                    texto, *r, *r90, porLlamada.cuantas(nombre), *r > 3 ? " \u2190 misses the goal" : "");
    };
    contraSuPar("a 2^20-sample response's bands, decay, clarity and STI / one r2c + c2r pair of 2^20",
                "analisisLargo/par");
    contraSuPar("its first analysis on a thread, the band lists made afresh / one r2c + c2r pair of 2^20",
                "analisisLargoEnFrio/par");
    if (const auto frio = porLlamada.cuantil("analisisLargoEnFrio", 0.5), tibio = porLlamada.cuantil("analisisLargo", 0.5);
        frio && tibio && *tibio > 0)
        std::printf("  the first analysis on a thread / a later one: %.2f\n", *frio / *tibio);
    const auto [log2n, pares] = paresDelPrograma();
    const auto programa = porLlamada.cuantil("analizarGrabacion", 0.5);
    const auto programa90 = porLlamada.cuantil("analizarGrabacion", 0.9);
    const auto par = porLlamada.cuantil("parDelPrograma", 0.5);
    const auto r = porLlamada.cuantil("analizarGrabacion/par", 0.5);
    const auto r90 = porLlamada.cuantil("analizarGrabacion/par", 0.9);
    if (programa && programa90 && par && r && r90) {
        std::printf("the program's analysis of one take (analizarGrabacion), CPU median %.1f ms (90 %%: %.1f ms over %zu "
                    "calls) / the r2c + c2r pair of 2^%d its deconvolution runs, timed before each call, median %.2f ms: "
                    "%.2f (90 %%: %.2f; goal: take analysis at most 3 times one pair at its block size)%s; its "
                    "deconvolution transforms %d block%s\n",
                    *programa * 1e3, *programa90 * 1e3, porLlamada.cuantas("analizarGrabacion"), log2n, *par * 1e3, *r,
                    *r90, *r > 3 ? " \u2190 misses the goal" : "", pares, pares == 1 ? "" : "s");
        const auto fuera = porLlamada.cuantil("parFueraDeSitio", 0.5);
        const auto rf = porLlamada.cuantil("analizarGrabacion/fuera", 0.5);
        const auto rf90 = porLlamada.cuantil("analizarGrabacion/fuera", 0.9);
        if (fuera && rf && rf90)
            std::printf("  the same / the out-of-place pair of the other floors, timed before each call, median %.2f ms: "
                        "%.2f (90 %%: %.2f)\n",
                        *fuera * 1e3, *rf, *rf90);
    }
    benchmark::Shutdown();
    return 0;
}
