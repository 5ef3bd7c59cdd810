#include "Nucleo/DSP/Fft.h"

#include "Nucleo/DSP/Carriles.h"

#include <fftw3.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <mutex>

// FFTW asks this before it plans with its AVX code. The library calls it through its own
// symbol table, so this definition is the one it gets: with the lanes held to two
// (QUILVANO_CARRILES=2, a processor without AVX) the answer is no, and the transforms keep to
// SSE2 as the sums and band filters do; otherwise it is the library's own.
extern "C" int fftwf_have_simd_avx(void)
{
    if (DSP::Carriles::tope().load() < 4)
        return 0;
    using Pregunta = int (*)(void);
    static const auto suya = reinterpret_cast<Pregunta>(dlsym(RTLD_NEXT, "fftwf_have_simd_avx"));
    return suya ? suya() : 0;
}

namespace DSP::Fft {

void Liberar::operator()(float* p) const
{
    fftwf_free(p);
}

Memoria reservar(std::size_t cuantos)
{
    if (cuantos == 0)
        cuantos = 1;
    Memoria m(fftwf_alloc_real(cuantos));
    if (m)
        std::memset(m.get(), 0, cuantos * sizeof(float));
    return m;
}

bool conAvx()
{
    return fftwf_have_simd_avx() != 0;
}

int log2Para(std::size_t n)
{
    int k = 0;
    while ((std::size_t(1) << k) < n) {
        if (++k > log2Maximo)
            return -1;
    }
    return k;
}

Taller taller(std::size_t floats)
{
    thread_local Memoria a, b;
    thread_local std::size_t capacidad = 0;
    if (floats > capacidad) {
        a.reset();
        b.reset();
        capacidad = 0;
        a = reservar(floats);
        b = reservar(floats);
        if (!a || !b) {
            a.reset();
            b.reset();
            return {};
        }
        capacidad = floats;
    }
    return {a.get(), b.get()};
}

namespace {

std::mutex planificador;
std::array<std::unique_ptr<Plan>, log2Maximo + 1> planes;

} // namespace

const Plan* Plan::de(int log2n)
{
    if (log2n < 0 || log2n > log2Maximo)
        return nullptr;
    std::lock_guard<std::mutex> cerrojo(planificador);
    if (planes[log2n])
        return planes[log2n].get();

    const int n = 1 << log2n;
    Memoria real = reservar(std::size_t(n) + 2);
    Memoria complejo = reservar(std::size_t(n) + 2);
    if (!real || !complejo)
        return nullptr;
    auto* c = reinterpret_cast<fftwf_complex*>(complejo.get());
    fftwf_plan directa = fftwf_plan_dft_r2c_1d(n, real.get(), c, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    fftwf_plan enSitio = fftwf_plan_dft_r2c_1d(n, real.get(), reinterpret_cast<fftwf_complex*>(real.get()), FFTW_ESTIMATE);
    fftwf_plan inversa = fftwf_plan_dft_c2r_1d(n, c, real.get(), FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    if (!directa || !enSitio || !inversa) {
        for (fftwf_plan p : {directa, enSitio, inversa})
            if (p)
                fftwf_destroy_plan(p);
        return nullptr;
    }
    std::unique_ptr<Plan> plan(new Plan);
    plan->n_ = std::size_t(n);
    plan->directa_ = directa;
    plan->enSitio_ = enSitio;
    plan->inversa_ = inversa;
    // Kept for the life of the process: every later transform of this size reuses them.
    planes[log2n] = std::move(plan);
    return planes[log2n].get();
}

void Plan::directa(const float* senal, float* espectro) const
{
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(directa_), const_cast<float*>(senal),
                          reinterpret_cast<fftwf_complex*>(espectro));
}

void Plan::directaEnSitio(float* datos) const
{
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(enSitio_), datos, reinterpret_cast<fftwf_complex*>(datos));
}

void Plan::inversa(float* espectro, float* senal) const
{
    fftwf_execute_dft_c2r(static_cast<fftwf_plan>(inversa_), reinterpret_cast<fftwf_complex*>(espectro), senal);
}

} // namespace DSP::Fft
