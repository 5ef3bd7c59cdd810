#include "Nucleo/DSP/DSP+Tercios.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Memoria/DevolverMemoria.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include <immintrin.h>

namespace DSP {

namespace {

Complejo dividir(Complejo a, Complejo b)
{
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

// The analogue band-pass poles of the third-order Butterworth prototype, six of them.
std::vector<Complejo> polosAnalogicos(double w0, double ancho)
{
    const double m = 4 * w0 * w0;
    std::vector<Complejo> polos;
    for (int j : {4, 6, 8}) {
        const double theta = j * std::numbers::pi / 6;
        const double t = ancho * std::cos(theta), u = ancho * std::sin(theta);
        const double v = t * t - u * u - m;
        const double r = std::hypot(v, 2 * t * u);
        double a = std::sqrt(std::max(0.0, (r - v) / 2));
        if (2 * t * u < 0)
            a = -a;
        const double c = std::sqrt(std::max(0.0, (r + v) / 2));
        polos.push_back({(t + c) / 2, (u + a) / 2});
        polos.push_back({(t - c) / 2, (u - a) / 2});
    }
    return polos;
}

} // namespace

std::vector<Biquad> seccionesDeBanda(double centro, int fraccion, double fs)
{
    if (!esPositivo(centro) || !esPositivo(fs) || fraccion < 1)
        return {};
    const double f1 = centro * std::pow(razonDeOctava, -1.0 / (2 * fraccion));
    const double f2 = std::min(0.49 * fs, centro * std::pow(razonDeOctava, 1.0 / (2 * fraccion)));
    if (!(f1 < f2))
        return {};

    const double w1 = 2 * fs * std::tan(std::numbers::pi * f1 / fs);
    const double w2 = 2 * fs * std::tan(std::numbers::pi * f2 / fs);
    const double w0 = std::sqrt(w1 * w2);

    std::vector<Complejo> conservados;
    for (Complejo p : polosAnalogicos(w0, w2 - w1)) {
        const Complejo z = dividir({1 + p.re / (2 * fs), p.im / (2 * fs)}, {1 - p.re / (2 * fs), -p.im / (2 * fs)});
        if (z.im >= 0)
            conservados.push_back(z);
    }
    std::stable_sort(conservados.begin(), conservados.end(),
                     [](Complejo a, Complejo b) { return a.re < b.re; });

    // A band wider than twice its centre (prewarped) turns one conjugate pair into
    // two real poles; both are kept above, and together they make one section, so
    // the cascade keeps its sixth order and its −3 dB edges.
    const auto esReal = [](Complejo z) { return std::fabs(z.im) <= 1e-9 * std::max(1.0, std::fabs(z.re)); };
    std::vector<Biquad> secciones;
    std::vector<Complejo> reales;
    for (Complejo z : conservados) {
        if (esReal(z) && conservados.size() > 3) {
            reales.push_back(z);
            if (reales.size() == 2) {
                secciones.push_back({1, 0, -1, -(reales[0].re + reales[1].re), reales[0].re * reales[1].re});
                reales.clear();
            }
            continue;
        }
        secciones.push_back({1, 0, -1, -2 * z.re, z.re * z.re + z.im * z.im});
    }
    for (Complejo z : reales)
        secciones.push_back({1, 0, -1, -2 * z.re, z.re * z.re + z.im * z.im});
    if (secciones.size() > 3)
        secciones.resize(3);

    // Unity gain at the centre; when the upper edge had to be held below the centre,
    // at the digital image of the analogue centre instead, where the passband peaks:
    // a centre beyond the band would otherwise raise the whole band far above 0 dB.
    const double normal = centro < f2 ? centro : fs / std::numbers::pi * std::atan(w0 / (2 * fs));
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * normal / fs);
    std::complex<double> h = 1;
    for (const Biquad& s : secciones)
        h *= (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
    const double g = 1 / std::max(std::abs(h), 1e-30);
    if (!std::isfinite(g) || secciones.empty())
        return {};
    secciones[0].b0 *= g;
    secciones[0].b1 *= g;
    secciones[0].b2 *= g;
    for (const Biquad& s : secciones)
        if (!std::isfinite(s.b0) || !std::isfinite(s.a1) || !std::isfinite(s.a2))
            return {};
    return secciones;
}

double centroDeOctava(double centro)
{
    if (!esPositivo(centro))
        return centro;
    const double k = std::round(std::log(centro / 1000) / std::log(razonDeOctava));
    return 1000 * std::pow(razonDeOctava, k);
}

double centroDeTercio(double centro)
{
    if (auto k = Tercios::indice(centro))
        return 1000 * std::pow(10.0, (*k - 13) / 10.0);
    return centro;
}

namespace {

// The band-pass sections designed here have b1 = 0 and b2 = −b0, so their output is
// b0·(x − x[k−2]) − a1·y[k−1] − a2·y[k−2]: three products instead of five.
bool esPasaBanda(const Biquad& s)
{
    return s.b1 == 0 && s.b2 == -s.b0;
}

// All sections in one pass over the signal; each keeps its own double-precision
// state and hands the next one its output rounded to a 32-bit float, so the result
// equals filtering the whole signal section after section.
template <std::size_t M, bool pasaBanda>
void cascada(const float* x, float* y, std::size_t n, const Biquad* secciones)
{
    std::array<Biquad, M> s;
    std::copy(secciones, secciones + M, s.begin());
    std::array<double, M> x1{}, x2{}, y1{}, y2{};
    for (std::size_t i = 0; i < n; ++i) {
        float v = x[i];
        for (std::size_t j = 0; j < M; ++j) {
            const double entrada = v;
            double salida;
            if constexpr (pasaBanda)
                salida = s[j].b0 * (entrada - x2[j]) - s[j].a1 * y1[j] - s[j].a2 * y2[j];
            else
                salida = s[j].b0 * entrada + s[j].b1 * x1[j] + s[j].b2 * x2[j] - s[j].a1 * y1[j] - s[j].a2 * y2[j];
            x2[j] = x1[j];
            x1[j] = entrada;
            y2[j] = y1[j];
            y1[j] = salida;
            v = float(salida);
        }
        y[i] = v;
    }
}

// The recursions of a decaying response sink below the smallest normal number and stay
// there for seconds of samples; every operation on such a value takes the processor's slow
// path, and filtering the tail cost as much as the rest. While a filter runs, values below
// the smallest normal (1.2e-38 in a float, 2.2e-308 in a double) count as zero: far below
// anything a level or a decay can show.
class SinSubnormales {
public:
    SinSubnormales()
        : antes_(_mm_getcsr())
    {
        _mm_setcsr(antes_ | 0x8040u);  // flush to zero, denormals are zero
    }
    ~SinSubnormales() { _mm_setcsr(antes_); }
    SinSubnormales(const SinSubnormales&) = delete;
    SinSubnormales& operator=(const SinSubnormales&) = delete;

private:
    unsigned antes_;
};

#pragma GCC diagnostic push
// GCC 12's own conversion intrinsics start from an undefined vector on purpose.
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Lanes holding an infinity or not a number, all bits set: looked for on each step's row of
// outputs while it is in a register, instead of reading every band again afterwards.
__attribute__((target("avx"))) inline __m256 noFinitos256(__m256 f)
{
    return _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), f), _mm256_set1_ps(HUGE_VALF), _CMP_NLT_UQ);
}

inline __m128 noFinitos128(__m128 f)
{
    return _mm_cmpnlt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), f), _mm_set1_ps(HUGE_VALF));
}

// Eight bands in the eight lanes of one vector where the processor has them: the whole
// state fits in registers, and the outputs of eight steps are turned into eight runs of
// eight samples, one per band, instead of 64 single stores. The arithmetic is `cascada`'s,
// operation for operation (no fused products), so the results are the same.
struct Seccion512 {
    __m512d b0, a1, a2, x1, x2, y1, y2;
};

__attribute__((target("avx512f"), optimize("fp-contract=off"))) inline __m512d
paso512(Seccion512& s, __m512d v)
{
    const __m512d salida = _mm512_sub_pd(
        _mm512_sub_pd(_mm512_mul_pd(s.b0, _mm512_sub_pd(v, s.x2)), _mm512_mul_pd(s.a1, s.y1)),
        _mm512_mul_pd(s.a2, s.y2));
    s.x2 = s.x1;
    s.x1 = v;
    s.y2 = s.y1;
    s.y1 = salida;
    return salida;
}

__attribute__((target("avx"))) inline void transponer8(__m256 f[8])
{
    const __m256 t0 = _mm256_unpacklo_ps(f[0], f[1]), t1 = _mm256_unpackhi_ps(f[0], f[1]);
    const __m256 t2 = _mm256_unpacklo_ps(f[2], f[3]), t3 = _mm256_unpackhi_ps(f[2], f[3]);
    const __m256 t4 = _mm256_unpacklo_ps(f[4], f[5]), t5 = _mm256_unpackhi_ps(f[4], f[5]);
    const __m256 t6 = _mm256_unpacklo_ps(f[6], f[7]), t7 = _mm256_unpackhi_ps(f[6], f[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    f[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    f[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    f[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    f[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    f[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    f[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    f[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    f[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The three sections and what the first two handed on at the last step.
struct Tubo512 {
    Seccion512 s[3];
    __m512d primera, segunda;
};

// One skewed step: the third section's output, rounded to 32 bits.
__attribute__((target("avx512f"), optimize("fp-contract=off"))) inline __m256 pasoDeTubo512(Tubo512& t,
                                                                                          float entrada)
{
    const __m256 tercera = _mm512_cvtpd_ps(paso512(t.s[2], t.segunda));
    t.segunda = _mm512_cvtps_pd(_mm512_cvtpd_ps(paso512(t.s[1], t.primera)));
    t.primera = _mm512_cvtps_pd(_mm512_cvtpd_ps(paso512(t.s[0], _mm512_set1_pd(double(entrada)))));
    return tercera;
}

// Step `paso`'s outputs, one sample per band, when it has one.
__attribute__((target("avx512f"))) inline void suelta512(float* const* salidas, std::size_t paso, __m256 f)
{
    if (paso < 2)
        return;
    alignas(32) float fila[8];
    _mm256_store_ps(fila, f);
    for (int l = 0; l < 8; ++l)
        salidas[l][paso - 2] = fila[l];
}

// Each variant returns the bands (one bit per lane) that came out with a value that is not finite.
__attribute__((target("avx512f"), optimize("fp-contract=off"))) unsigned
ochoBandasConAvx512(const float* x, std::size_t n, const Biquad* const* bandas, float* const* salidas)
{
    Seccion512 s[3];
    for (int j = 0; j < 3; ++j) {
        alignas(64) double b0[8], a1[8], a2[8];
        for (int l = 0; l < 8; ++l) {
            b0[l] = bandas[l][j].b0;
            a1[l] = bandas[l][j].a1;
            a2[l] = bandas[l][j].a2;
        }
        s[j] = {_mm512_load_pd(b0), _mm512_load_pd(a1), _mm512_load_pd(a2), _mm512_setzero_pd(),
                _mm512_setzero_pd(), _mm512_setzero_pd(), _mm512_setzero_pd()};
    }
    // Skewed: step i runs the first section on sample i, the second on i − 1 and the third
    // on i − 2, so the three are independent within a step and the processor overlaps them,
    // instead of each sample waiting on its way through all three; each section still sees
    // its samples in order, so the results are the same. Before the first sample the later
    // sections take zeros, which leave a resting section at rest, and after the last the
    // first one does.
    Tubo512 tubo{{s[0], s[1], s[2]}, _mm512_setzero_pd(), _mm512_setzero_pd()};
    __m256 malos = _mm256_setzero_ps();
    // A lambda takes none of its function's target: it names its own, or clang refuses
    // the vector code in it.
    const auto paso = [&](float v) __attribute__((always_inline, target("avx512f"))) {
        const __m256 fila = pasoDeTubo512(tubo, v);
        malos = _mm256_or_ps(malos, noFinitos256(fila));
        return fila;
    };
    // Step i writes sample i − 2.
    const std::size_t pasos = n + 2;
    std::size_t i = 0;
    for (; i < 2 && i < pasos; ++i)
        suelta512(salidas, i, paso(i < n ? x[i] : 0.0f));
    for (; i + 8 <= n; i += 8) {
        __m256 f[8];
        for (int k = 0; k < 8; ++k)
            f[k] = paso(x[i + std::size_t(k)]);
        transponer8(f);
        for (int l = 0; l < 8; ++l)
            _mm256_storeu_ps(salidas[l] + i - 2, f[l]);
    }
    for (; i < pasos; ++i)
        suelta512(salidas, i, paso(i < n ? x[i] : 0.0f));
    return unsigned(_mm256_movemask_ps(malos));
}

// The same with four lanes to a vector (AVX): the bands' three sections side by side, one
// band to a lane. No fused products, so the arithmetic is `cascada`'s, operation for
// operation, and the results match.
template <int L>
struct Seccion {
    Carriles::Dobles<L> b0, a1, a2, x1, x2, y1, y2;
};

// (Vectors through references, as `Carriles::cargar` takes them.)
template <int L>
[[gnu::always_inline]] inline void pasoDeSeccion(Seccion<L>& s, const Carriles::Dobles<L>& v,
                                              Carriles::Dobles<L>& salida)
{
    salida = s.b0 * (v - s.x2) - s.a1 * s.y1 - s.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = v;
    s.y2 = s.y1;
    s.y1 = salida;
}

template <int L>
struct Tubo {
    Seccion<L> s[3];
    Carriles::Dobles<L> primera, segunda;
};

// The pipe of `bandas[0 … L)` at rest.
template <int L>
[[gnu::always_inline]] inline Tubo<L> enReposo(const Biquad* const* bandas)
{
    Tubo<L> t{};
    for (int j = 0; j < 3; ++j) {
        double b0[L], a1[L], a2[L];
        for (int l = 0; l < L; ++l) {
            b0[l] = bandas[l][j].b0;
            a1[l] = bandas[l][j].a1;
            a2[l] = bandas[l][j].a2;
        }
        Carriles::cargar<L>(t.s[j].b0, b0);
        Carriles::cargar<L>(t.s[j].a1, a1);
        Carriles::cargar<L>(t.s[j].a2, a2);
    }
    return t;
}

// To 32 bits, and back where a section's output goes on to the next one. (Spelled out for
// four lanes: GCC 12 turns the generic conversion into halves.)
__attribute__((target("avx"))) inline void aFlotantes(const Carriles::Dobles<4>& v, Carriles::Flotantes<4>& f)
{
    f = _mm256_cvtpd_ps(v);
}

__attribute__((target("avx"))) inline void redondear(Carriles::Dobles<4>& v)
{
    v = _mm256_cvtps_pd(_mm256_cvtpd_ps(v));
}

// One skewed step, as `pasoDeTubo512`: the third section's outputs, rounded to 32 bits.
template <int L>
[[gnu::always_inline]] inline void pasoDeTubo(Tubo<L>& t, const Carriles::Dobles<L>& entrada,
                                           Carriles::Flotantes<L>& tercera)
{
    Carriles::Dobles<L> salida;
    pasoDeSeccion(t.s[2], t.segunda, salida);
    aFlotantes(salida, tercera);
    pasoDeSeccion(t.s[1], t.primera, t.segunda);
    redondear(t.segunda);
    pasoDeSeccion(t.s[0], entrada, t.primera);
    redondear(t.primera);
}

// Step `paso`'s outputs, one sample per band, when it has one.
__attribute__((target("avx"))) inline void suelta256(float* const* salidas, int carriles, std::size_t paso, __m256 f)
{
    if (paso < 2)
        return;
    alignas(32) float fila[8];
    _mm256_store_ps(fila, f);
    for (int l = 0; l < carriles; ++l)
        salidas[l][paso - 2] = fila[l];
}

// Skewed and started as `ochoBandasConAvx512`; `T` pipes of four bands (one or two).
template <int T>
__attribute__((target("avx"), optimize("fp-contract=off"))) inline unsigned
bandasConAvx(const float* x, std::size_t n, const Biquad* const* bandas, float* const* salidas)
{
    Tubo<4> tubo[T];
    for (int t = 0; t < T; ++t)
        tubo[t] = enReposo<4>(bandas + 4 * t);
    __m256 malos = _mm256_setzero_ps();
    const auto paso = [&](float v) __attribute__((always_inline, target("avx"))) {
        const Carriles::Dobles<4> entrada = _mm256_set1_pd(double(v));
        Carriles::Flotantes<4> bajas, altas;
        pasoDeTubo(tubo[0], entrada, bajas);
        __m256 fila;
        if constexpr (T == 2) {
            pasoDeTubo(tubo[1], entrada, altas);
            fila = _mm256_insertf128_ps(_mm256_castps128_ps256(__m128(bajas)), __m128(altas), 1);
        } else {
            fila = _mm256_castps128_ps256(__m128(bajas));
        }
        malos = _mm256_or_ps(malos, noFinitos256(fila));
        return fila;
    };
    const std::size_t pasos = n + 2;
    std::size_t i = 0;
    for (; i < 2 && i < pasos; ++i)
        suelta256(salidas, 4 * T, i, paso(i < n ? x[i] : 0.0f));
    for (; i + 8 <= n; i += 8) {
        __m256 f[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k)
            f[k] = paso(x[i + std::size_t(k)]);
        transponer8(f);
        for (int l = 0; l < 4 * T; ++l)
            _mm256_storeu_ps(salidas[l] + i - 2, f[l]);
    }
    for (; i < pasos; ++i)
        suelta256(salidas, 4 * T, i, paso(i < n ? x[i] : 0.0f));
    // (With one pipe the upper lanes hold nothing of any band.)
    return unsigned(_mm256_movemask_ps(malos)) & ((1u << (4 * T)) - 1);
}

#pragma GCC diagnostic pop

__attribute__((target("avx"))) unsigned ochoBandasConAvx(const float* x, std::size_t n, const Biquad* const* bandas,
                                                         float* const* salidas)
{
    return bandasConAvx<2>(x, n, bandas, salidas);
}

__attribute__((target("avx"))) unsigned cuatroBandasConAvx(const float* x, std::size_t n, const Biquad* const* bandas,
                                                           float* const* salidas)
{
    return bandasConAvx<1>(x, n, bandas, salidas);
}

// Section `j` of P pipes of two bands over `m` steps: `diferencia` gives each step's
// x[k] − x[k − 2] for every pipe and `salida` takes its outputs. The state goes into locals
// for the loop, so that it stays in registers.
template <int P, class Diferencia, class Salida>
[[gnu::always_inline]] inline void seccionSse2(const Biquad* const* bandas, int j, Carriles::Dobles<2> (&y1)[P],
                                               Carriles::Dobles<2> (&y2)[P], std::size_t m, Diferencia diferencia,
                                               Salida salida)
{
    using D = Carriles::Dobles<2>;
    D b0[P], a1[P], a2[P], u1[P], u2[P];
#pragma GCC unroll 4
    for (int p = 0; p < P; ++p) {
        b0[p] = D{bandas[2 * p][j].b0, bandas[2 * p + 1][j].b0};
        a1[p] = D{bandas[2 * p][j].a1, bandas[2 * p + 1][j].a1};
        a2[p] = D{bandas[2 * p][j].a2, bandas[2 * p + 1][j].a2};
        u1[p] = y1[p];
        u2[p] = y2[p];
    }
    for (std::size_t k = 0; k < m; ++k) {
        D d[P];
        diferencia(k, d);
        D f[P];
#pragma GCC unroll 4
        for (int p = 0; p < P; ++p) {
            f[p] = b0[p] * d[p] - a1[p] * u1[p] - a2[p] * u2[p];
            u2[p] = u1[p];
            u1[p] = f[p];
        }
        salida(k, f);
    }
#pragma GCC unroll 4
    for (int p = 0; p < P; ++p) {
        y1[p] = u1[p];
        y2[p] = u2[p];
    }
}

// Two bands to a vector of two doubles (any x86-64), P such vectors (four or eight bands)
// in one pass, taken section by section over runs of samples instead of skewed: within a
// section the P vectors are independent, so the processor overlaps their recursions, and
// each keeps only its two outputs in registers; a section's rounded outputs wait for the
// next one in a short list that stays in the first-level cache. Each section still sees its
// samples in order with `cascada`'s arithmetic, operation for operation, so the results
// are the same.
template <int P>
unsigned bandasConSse2(const float* x, std::size_t n, const Biquad* const* bandas, float* const* salidas)
{
    using D = Carriles::Dobles<2>;
    constexpr std::size_t tramo = 64;
    D y1[3][P]{}, y2[3][P]{};
    // What the first and the second sections handed on, rounded to 32 bits, each list
    // starting with the last two of the run before (zeros before the first).
    alignas(16) D primera[P][tramo + 2], segunda[P][tramo + 2];
    for (int p = 0; p < P; ++p)
        primera[p][0] = primera[p][1] = segunda[p][0] = segunda[p][1] = D{};
    // The last run's outputs, two bands to a vector, before they go out band by band.
    alignas(16) float tercera[P][2 * tramo];
    double x1 = 0, x2 = 0;
    // Lanes of each band that have seen a value that is not finite.
    __m128 malos[2 * P];
    for (int l = 0; l < 2 * P; ++l)
        malos[l] = _mm_setzero_ps();
    // A later section's differences, from the list the one before it filled.
    const auto desde = [](const D(&lista)[P][tramo + 2]) {
        return [&lista](std::size_t k, D(&d)[P]) __attribute__((always_inline)) {
#pragma GCC unroll 4
            for (int p = 0; p < P; ++p) {
                const D* q = lista[p] + k;
                // (Read again from the list, not kept from two steps back: registers
                // holding old inputs would push the states out of theirs.)
                asm("" : "+r"(q));
                d[p] = q[2] - q[0];
            }
        };
    };
    // What a section hands on to the next, rounded to 32 bits.
    const auto hacia = [](D(&lista)[P][tramo + 2]) {
        return [&lista](std::size_t k, const D(&f)[P]) __attribute__((always_inline)) {
#pragma GCC unroll 4
            for (int p = 0; p < P; ++p)
                lista[p][k + 2] = _mm_cvtps_pd(_mm_cvtpd_ps(f[p]));
        };
    };
    for (std::size_t inicio = 0; inicio < n; inicio += tramo) {
        const std::size_t m = std::min(tramo, n - inicio);
        const float* y = x + inicio;
        seccionSse2<P>(
            bandas, 0, y1[0], y2[0], m,
            [&](std::size_t k, D(&d)[P]) __attribute__((always_inline)) {
                const double v = y[k];
                const D diferencia = _mm_set1_pd(v - x2);
                x2 = x1;
                x1 = v;
#pragma GCC unroll 4
                for (int p = 0; p < P; ++p)
                    d[p] = diferencia;
            },
            hacia(primera));
        seccionSse2<P>(bandas, 1, y1[1], y2[1], m, desde(primera), hacia(segunda));
        seccionSse2<P>(
            bandas, 2, y1[2], y2[2], m, desde(segunda),
            [&](std::size_t k, const D(&f)[P]) __attribute__((always_inline)) {
#pragma GCC unroll 4
                for (int p = 0; p < P; ++p)
                    _mm_storel_pi(reinterpret_cast<__m64*>(tercera[p] + 2 * k), _mm_cvtpd_ps(f[p]));
            });
        // Four steps' outputs (two bands each) into four samples of each band, looked for
        // values that are not finite on the way.
        for (int p = 0; p < P; ++p) {
            float* const a = salidas[2 * p] + inicio;
            float* const b = salidas[2 * p + 1] + inicio;
            __m128 malasA = malos[2 * p], malasB = malos[2 * p + 1];
            std::size_t k = 0;
            for (; k + 4 <= m; k += 4) {
                const __m128 f01 = _mm_load_ps(tercera[p] + 2 * k), f23 = _mm_load_ps(tercera[p] + 2 * k + 4);
                const __m128 deA = _mm_shuffle_ps(f01, f23, 0x88), deB = _mm_shuffle_ps(f01, f23, 0xdd);
                malasA = _mm_or_ps(malasA, noFinitos128(deA));
                malasB = _mm_or_ps(malasB, noFinitos128(deB));
                _mm_storeu_ps(a + k, deA);
                _mm_storeu_ps(b + k, deB);
            }
            for (; k < m; ++k) {
                a[k] = tercera[p][2 * k];
                b[k] = tercera[p][2 * k + 1];
                malasA = _mm_or_ps(malasA, noFinitos128(_mm_set1_ps(a[k])));
                malasB = _mm_or_ps(malasB, noFinitos128(_mm_set1_ps(b[k])));
            }
            malos[2 * p] = malasA;
            malos[2 * p + 1] = malasB;
        }
        for (int p = 0; p < P; ++p) {
            primera[p][0] = primera[p][m];
            primera[p][1] = primera[p][m + 1];
            segunda[p][0] = segunda[p][m];
            segunda[p][1] = segunda[p][m + 1];
        }
    }
    unsigned resultado = 0;
    for (int l = 0; l < 2 * P; ++l)
        resultado |= unsigned(_mm_movemask_ps(malos[l]) != 0) << l;
    return resultado;
}

// Eight or four bands (`carriles`) in one pass; the bands (one bit each) that came out with
// a value that is not finite.
unsigned grupoDeBandas(std::size_t carriles, const float* x, std::size_t n, const Biquad* const* bandas,
                       float* const* salidas)
{
    static const bool avx = __builtin_cpu_supports("avx");
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    SinSubnormales sinSubnormales;
    const int tope = Carriles::tope().load(std::memory_order_relaxed);
    if (avx512 && tope >= 8 && carriles == 8)
        return ochoBandasConAvx512(x, n, bandas, salidas);
    if (avx && tope >= 4)
        return (carriles == 8 ? ochoBandasConAvx : cuatroBandasConAvx)(x, n, bandas, salidas);
    return (carriles == 8 ? bandasConSse2<4> : bandasConSse2<2>)(x, n, bandas, salidas);
}

void aplicar(const float* x, float* y, std::size_t n, const std::vector<Biquad>& secciones)
{
    SinSubnormales sinSubnormales;
    std::copy(x, x + n, y);
    std::size_t hechas = 0;
    const bool pasaBanda = std::all_of(secciones.begin(), secciones.end(), esPasaBanda);
    for (; hechas + 3 <= secciones.size(); hechas += 3) {
        if (pasaBanda)
            cascada<3, true>(y, y, n, secciones.data() + hechas);
        else
            cascada<3, false>(y, y, n, secciones.data() + hechas);
    }
    for (; hechas < secciones.size(); ++hechas) {
        if (pasaBanda)
            cascada<1, true>(y, y, n, secciones.data() + hechas);
        else
            cascada<1, false>(y, y, n, secciones.data() + hechas);
    }
}

} // namespace

std::vector<float> filtrar(const std::vector<float>& senal, const std::vector<Biquad>& secciones)
{
    if (!esFinita(senal))
        return {};
    std::vector<float> y(senal.size());
    aplicar(senal.data(), y.data(), y.size(), secciones);
    if (!esFinita(y))
        return {};
    return y;
}

namespace {

std::vector<float> banda(const std::vector<float>& senal, double centro, int fraccion, double fs)
{
    if (senal.empty() || !esFinita(senal))
        return {};
    const std::vector<Biquad> secciones = seccionesDeBanda(centro, fraccion, fs);
    // A band the rate cannot carry holds nothing of the signal.
    if (secciones.empty())
        return std::vector<float>(senal.size(), 0.0f);
    return filtrar(senal, secciones);
}

} // namespace

namespace {

// The bands into `salidas`, keeping whatever room its lists already have: a list that
// held a band of this length before is filled again without being zeroed or moved.
// Lists that grow without zeroing (Muestras) are only zeroed where nothing writes them.
template <class Lista>
void octavasEn(const std::vector<float>& senal, const std::vector<double>& centros, double fs,
               std::vector<Lista>& salidas, Muestras& sobra)
{
    salidas.resize(centros.size());
    if (senal.empty() || !esFinita(senal)) {
        for (auto& s : salidas)
            s.clear();
        return;
    }
    std::vector<std::size_t> enGrupo;
    std::vector<std::vector<Biquad>> disenos;
    std::vector<bool> finita(centros.size(), true);
    for (std::size_t b = 0; b < centros.size(); ++b) {
        disenos.push_back(seccionesDeBanda(centroDeOctava(centros[b]), 1, fs));
        const bool agrupada =
            disenos[b].size() == 3 && std::all_of(disenos[b].begin(), disenos[b].end(), esPasaBanda);
        // A grouped band writes every sample itself, and so does one filtered alone (from
        // a copy); a band the rate cannot carry holds zeros.
        if (agrupada) {
            salidas[b].resize(senal.size());
            enGrupo.push_back(b);
        } else if (disenos[b].empty()) {
            salidas[b].assign(senal.size(), 0.0f);
        } else {
            salidas[b].resize(senal.size());
            aplicar(senal.data(), salidas[b].data(), senal.size(), disenos[b]);
            finita[b] = esFinita(salidas[b]);
        }
    }
    // Up to eight bands in one pass; a group short of a whole pair fills its spare lane
    // with its first band, written to scratch.
    for (std::size_t g = 0; g < enGrupo.size(); g += 8) {
        const std::size_t cuantas = std::min<std::size_t>(8, enGrupo.size() - g);
        const std::size_t carriles = cuantas <= 4 ? 4 : 8;
        if (cuantas < carriles)
            sobra.resize(senal.size());
        std::array<const Biquad*, 8> bandas{};
        std::array<float*, 8> destinos{};
        for (std::size_t l = 0; l < carriles; ++l) {
            const bool hay = l < cuantas;
            const std::size_t b = enGrupo[hay ? g + l : g];
            bandas[l] = disenos[b].data();
            destinos[l] = hay ? salidas[b].data() : sobra.data();
        }
        const unsigned malos = grupoDeBandas(carriles, senal.data(), senal.size(), bandas.data(), destinos.data());
        for (std::size_t l = 0; l < cuantas; ++l)
            finita[enGrupo[g + l]] = !(malos >> l & 1u);
    }
    for (std::size_t b = 0; b < salidas.size(); ++b)
        if (!finita[b])
            salidas[b].clear();
}

} // namespace

std::vector<std::vector<float>> octavas(const std::vector<float>& senal, const std::vector<double>& centros, double fs)
{
    std::vector<std::vector<float>> salidas;
    Muestras sobra;
    octavasEn(senal, centros, fs, salidas, sobra);
    return salidas;
}

namespace {

struct Taller {
    std::vector<Muestras> salidas;
    Muestras sobra;
};

Taller& tallerDeOctavas()
{
    thread_local Taller taller;
    return taller;
}

} // namespace

const std::vector<Muestras>& octavasEnTaller(const std::vector<float>& senal, const std::vector<double>& centros,
                                             double fs)
{
    Taller& t = tallerDeOctavas();
    octavasEn(senal, centros, fs, t.salidas, t.sobra);
    return t.salidas;
}

void soltarOctavasDelTaller()
{
    Taller& t = tallerDeOctavas();
    if (t.salidas.empty() && t.sobra.capacity() == 0)
        return;
    t = Taller{};
    ::Memoria::devolverAhora();
}

std::vector<float> octava(const std::vector<float>& senal, double centro, double fs)
{
    return banda(senal, centroDeOctava(centro), 1, fs);
}

std::vector<float> tercio(const std::vector<float>& senal, double centro, double fs)
{
    return banda(senal, centroDeTercio(centro), 3, fs);
}

std::vector<double> nivelesPorTercio(const std::vector<float>& senal, double fs)
{
    std::vector<double> niveles;
    for (double centro : Tercios::centros) {
        const std::vector<float> y = tercio(senal, centro, fs);
        if (y.empty()) {
            niveles.push_back(-200);
            continue;
        }
        double suma = 0;
        for (float v : y)
            suma += double(v) * double(v);
        const float ms = float(suma / double(y.size()));
        niveles.push_back(10 * std::log10(std::max(double(ms), 1e-20)));
    }
    return niveles;
}

} // namespace DSP
