#include "Nucleo/DSP/MitadesAltas.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace DSP {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Built for AVX on its own, so that the rest of the program keeps the baseline encoding.
__attribute__((target("avx"))) void vaciarMitadesAltas()
{
    _mm256_zeroupper();
}

bool hayAvx()
{
    static const bool hay = __builtin_cpu_supports("avx");
    return hay;
}

} // namespace

void limpiarMitadesAltas()
{
    if (hayAvx())
        vaciarMitadesAltas();
}

#else

void limpiarMitadesAltas() {}

#endif

} // namespace DSP
