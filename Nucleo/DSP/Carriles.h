#pragma once
// Vectors of doubles as wide as the processor has them, for the sums over long bands:
// each loop is written once for L lanes and built for eight (AVX-512), four (AVX2) and two
// (any x86-64) lanes, and `anchura` says which one this processor runs. A vector wider
// than the processor's is split by the compiler through memory, slower than no vector.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

namespace DSP::Carriles {

// (Spelled out per width: an attribute's size cannot depend on a template parameter.)
template <int L>
struct Tipos;
template <>
struct Tipos<8> {
    using Dobles = double __attribute__((vector_size(64)));
    using Flotantes = float __attribute__((vector_size(32)));
};
template <>
struct Tipos<4> {
    using Dobles = double __attribute__((vector_size(32)));
    using Flotantes = float __attribute__((vector_size(16)));
};
template <>
struct Tipos<2> {
    using Dobles = double __attribute__((vector_size(16)));
    using Flotantes = float __attribute__((vector_size(8)));
};
template <int L>
using Dobles = typename Tipos<L>::Dobles;
template <int L>
using Flotantes = typename Tipos<L>::Flotantes;

// L samples from `x`, in double precision. (Through a reference: a wide vector passed by
// value would change the calling convention between functions built for different widths.)
template <int L>
[[gnu::always_inline]] inline void cargar(Dobles<L>& v, const float* x)
{
    Flotantes<L> f;
    std::memcpy(&f, x, sizeof f);
    v = __builtin_convertvector(f, Dobles<L>);
}

// (Two lanes: straight from memory in one conversion. The generic one goes through a vector
// of 8 bytes, which GCC 12 builds from two scalar conversions and a shuffle.)
template <>
[[gnu::always_inline]] inline void cargar<2>(Dobles<2>& v, const float* x)
{
    v = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x))));
}

template <int L>
[[gnu::always_inline]] inline void cargar(Dobles<L>& v, const double* x)
{
    std::memcpy(&v, x, sizeof v);
}

// x[0 … n) in runs of A vectors of L lanes side by side: `paso(a, v)` for the a-th vector
// of each run, so that A sums (or comparisons) run independent of each other. Returns where
// the runs stopped; the few samples past it are the caller's.
template <int L, int A, class T, class Paso>
[[gnu::always_inline]] inline std::size_t enVectores(const T* x, std::size_t n, Paso&& paso)
{
    std::size_t i = 0;
    for (; i + A * L <= n; i += A * L) {
#pragma GCC unroll 8
        for (int a = 0; a < A; ++a) {
            Dobles<L> v;
            cargar<L>(v, x + i + std::size_t(a * L));
            paso(a, v);
        }
    }
    return i;
}

// The widest lanes the code may use: 8 unless lowered, by QUILVANO_CARRILES=4 or 2 in the
// environment (to measure what a processor without the wider ones runs) or by `limitar`.
inline std::atomic<int>& tope()
{
    static std::atomic<int> t = [] {
        const char* v = std::getenv("QUILVANO_CARRILES");
        const int n = v ? std::atoi(v) : 8;
        return n >= 8 ? 8 : n >= 4 ? 4 : 2;
    }();
    return t;
}

// Lowers (or restores) the widest lanes used from here on, as QUILVANO_CARRILES does.
inline void limitar(int carriles)
{
    tope().store(carriles >= 8 ? 8 : carriles >= 4 ? 4 : 2, std::memory_order_relaxed);
}

// 8, 4 or 2: the lanes of the widest vectors of doubles this processor runs, within `tope`.
inline int anchura()
{
    static const int a = __builtin_cpu_supports("avx512f") ? 8 : __builtin_cpu_supports("avx2") ? 4 : 2;
    return std::min(a, tope().load(std::memory_order_relaxed));
}

} // namespace DSP::Carriles
