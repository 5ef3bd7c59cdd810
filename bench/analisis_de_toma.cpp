// Full analysis of one take, single-threaded: a 10 s recording at 48 kHz of an 8 s
// sweep is deconvolved (the inverse filter's spectrum made once for the sweep, as a
// take run does), then the eight octave bands get their decay times with
// validity, their clarity values, and the response its STI. The reference is one
// FFTW r2c + c2r pair at the padded length of the deconvolution, measured in the
// same run; the ratio of the two is printed at the end.

#include "Medianas.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Analisis/Claridad.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/Fft.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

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
        std::uint64_t estado = 1;
        for (float& v : g) {
            estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
            v = 0.05f * v + 1e-5f * float(double(estado >> 11) / 4503599627370496.0 - 1.0);
        }
        toma.grabacion = std::move(g);
        return toma;
    }();
    return t;
}

void analisisDeToma(benchmark::State& state)
{
    const Toma& t = toma();
    const Decaimiento::Exigencia exigencia;
    for (auto _ : state) {
        const DSP::RespuestaAlImpulso r = DSP::respuestaAlImpulsoConEspectro(t.grabacion, t.inverso, fs, cola, t.espectro);
        std::vector<Decaimiento::Banda> decaimiento;
        std::vector<Claridad::PorBanda> claridad;
        std::vector<double> mti;
        const auto bandas = DSP::octavas(r.ir, {Bandas::centros.begin(), Bandas::centros.end()}, fs);
        for (std::size_t b = 0; b < bandas.size(); ++b) {
            const double centro = Bandas::centros[b];
            const std::vector<float>& banda = bandas[b];
            decaimiento.push_back(Decaimiento::analizarBanda(banda, centro, fs, exigencia));
            claridad.push_back(Claridad::banda(banda, fs));
            if (centro >= STI::octavas.front())
                mti.push_back(STI::mtiDeBanda(banda, fs).value_or(0));
        }
        const double sti = STI::combinar(mti);
        benchmark::DoNotOptimize(decaimiento);
        benchmark::DoNotOptimize(claridad);
        benchmark::DoNotOptimize(sti);
    }
}

int log2DeLaDeconvolucion()
{
    const Toma& t = toma();
    return DSP::Fft::log2Para(t.grabacion.size() + t.inverso.size() - 1);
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
        plan->directa(x.get(), s.get());
        plan->inversa(s.get(), y.get());
        benchmark::DoNotOptimize(y.get());
    }
}

BENCHMARK(parDeFft)->Unit(benchmark::kMillisecond);
BENCHMARK(analisisDeToma)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    toma();  // build the take and the plans before anything is timed
    DSP::Fft::Plan::de(log2DeLaDeconvolucion());
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    // CPU time, as before: the analysis is single-threaded and so is the pair.
    if (const auto r = medianas.razonDeCpu("analisisDeToma", "parDeFft"))
        std::printf("analysis of one take / one r2c + c2r pair of 2^%d: %.2f (goal: at most 3)\n",
                    log2DeLaDeconvolucion(), *r);
    benchmark::Shutdown();
    return 0;
}
