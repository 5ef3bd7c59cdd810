#include "Nucleo/DSP/MayorMagnitud.h"

#include "Nucleo/DSP/Carriles.h"

#include <cmath>

namespace DSP {

namespace {

// The largest magnitude, four vectors of L lanes side by side. `a > m ? a : m` leaves a
// value that is not a number out, as the plain loop's comparison does; the largest of the
// magnitudes is the same in whatever order they are compared.
template <int L>
[[gnu::always_inline]] inline float mayorEn(const float* x, std::size_t n)
{
    using V = Carriles::Dobles<L>;
    constexpr int A = 4;
    V m[A]{};
    std::size_t i = Carriles::enVectores<L, A>(x, n, [&](int a, V v) __attribute__((always_inline)) {
        const V menos = -v;
        v = v > menos ? v : menos;
        m[a] = v > m[a] ? v : m[a];
    });
    double mayor = 0;
    for (int a = 0; a < A; ++a)
        for (int l = 0; l < L; ++l)
            mayor = m[a][l] > mayor ? m[a][l] : mayor;
    for (; i < n; ++i)
        if (const double v = std::fabs(double(x[i])); v > mayor)
            mayor = v;
    return float(mayor);
}

__attribute__((target("avx512f"))) float mayor8(const float* x, std::size_t n)
{
    return mayorEn<8>(x, n);
}

__attribute__((target("avx2"))) float mayor4(const float* x, std::size_t n)
{
    return mayorEn<4>(x, n);
}

float mayorDe(const float* x, std::size_t n)
{
    switch (Carriles::anchura()) {
    case 8:
        return mayor8(x, n);
    case 4:
        return mayor4(x, n);
    default:
        return mayorEn<2>(x, n);
    }
}

} // namespace

Mayor mayorMagnitud(std::span<const float> x)
{
    Mayor r;
    r.magnitud = mayorDe(x.data(), x.size());
    if (r.magnitud > 0)
        while (std::fabs(x[r.indice]) != r.magnitud)
            ++r.indice;
    return r;
}

} // namespace DSP
