/*
 * Counts the doubles at or above a level by comparing whole vectors, with the lane width chosen at
 * run time. cuantosDesde asks DSP::Carriles for the width and calls the matching build of
 * cuantosEn. The eight- and four-lane builds carry their own target attribute, so they must be
 * reached only through that switch: a processor without those instructions cannot run them.
 */
#include "Nucleo/Analisis/Mediana.h"

#include "Nucleo/DSP/Carriles.h"

namespace Mediana {

namespace {

// Four vectors of L lanes side by side, each lane counting its own values.
template <int L>
[[gnu::always_inline]] inline std::size_t cuantosEn(const double* x, std::size_t n, double umbral)
{
    using V = DSP::Carriles::Dobles<L>;
    using Cuenta = decltype(V{} >= V{});
    constexpr int A = 4;
    const V u = V{} + umbral;
    Cuenta cuentas[A]{};
    // (A lane that passes is all ones, −1.)
    std::size_t i = DSP::Carriles::enVectores<L, A>(
        x, n, [&](int a, const V& v) __attribute__((always_inline)) { cuentas[a] -= v >= u; });
    std::size_t cuantos = 0;
    for (int a = 0; a < A; ++a)
        for (int l = 0; l < L; ++l)
            cuantos += std::size_t(cuentas[a][l]);
    // Values from where enVectores stopped are compared singly; a NaN level passes none here
    // either.
    for (; i < n; ++i)
        cuantos += x[i] >= umbral;
    return cuantos;
}

__attribute__((target("avx512f"))) std::size_t cuantos8(const double* x, std::size_t n, double umbral)
{
    return cuantosEn<8>(x, n, umbral);
}

__attribute__((target("avx2"))) std::size_t cuantos4(const double* x, std::size_t n, double umbral)
{
    return cuantosEn<4>(x, n, umbral);
}

} // namespace

std::size_t cuantosDesde(std::span<const double> valores, double umbral)
{
    switch (DSP::Carriles::anchura()) {
    case 8:
        return cuantos8(valores.data(), valores.size(), umbral);
    case 4:
        return cuantos4(valores.data(), valores.size(), umbral);
    default:
        return cuantosEn<2>(valores.data(), valores.size(), umbral);
    }
}

} // namespace Mediana
