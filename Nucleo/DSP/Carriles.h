#pragma once
// Vectors of doubles as wide as the processor has them, for the sums over long bands:
// each loop is written once for L lanes and built for eight (AVX-512), four (AVX2) and two
// (any x86-64) lanes, and `anchura` says which one this processor runs. A vector wider
// than the processor's is split by the compiler through memory, slower than no vector.

#include <cstring>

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

template <int L>
[[gnu::always_inline]] inline void cargar(Dobles<L>& v, const double* x)
{
    std::memcpy(&v, x, sizeof v);
}

// 8, 4 or 2: the lanes of the widest vectors of doubles this processor runs.
inline int anchura()
{
    static const int a = __builtin_cpu_supports("avx512f") ? 8 : __builtin_cpu_supports("avx2") ? 4 : 2;
    return a;
}

} // namespace DSP::Carriles
