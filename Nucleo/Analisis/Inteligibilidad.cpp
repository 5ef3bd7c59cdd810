#include "Nucleo/Analisis/Inteligibilidad.h"

#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include <emmintrin.h>

namespace STI {

double indiceDeTransmision(double m)
{
    if (std::isnan(m) || m <= 0)
        return 0;
    if (m >= 1)
        return 1;
    const double x = 10 * std::log10(m / (1 - m));
    if (x < -15)
        return 0;
    return (std::min(x, 15.0) + 15) / 30;
}

double factorDeRuido(double relacionSenalRuido)
{
    if (std::isnan(relacionSenalRuido))
        return 1;
    return 1 / (1 + std::pow(10.0, -relacionSenalRuido / 10));
}

namespace {

struct Sumas {
    std::array<std::complex<double>, modulaciones.size()> moduladas{};
    double total = 0;
};

constexpr std::size_t orden = 8;

// On two lanes, a whole block's mirrored pairs two positions at a time, one to a lane: lane 0
// sums the positions j = 0, 2, 4 … and lane 1 the odd ones, in the order and into the two
// sets of sums that one position at a time would use, so the moments are the same to the
// last bit; but the squares, sums and differences of two positions take one operation, and
// no power waits for a broadcast. `cruzadas` holds, for each two positions j and j + 1 of
// the first half, each of the eight even-then-odd powers of both side by side.
inline void momentosDeBloqueSse2(const float* y, std::size_t bloque, const double* pares, const double* cruzadas,
                                 double* momentos)
{
    const std::size_t mitad = bloque / 2;
    __m128d par[4], impar[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        par[q] = impar[q] = _mm_setzero_pd();
    const auto sumar = [&](__m128d ej, __m128d ek, const double* u) __attribute__((always_inline)) {
        const __m128d suma = _mm_add_pd(ej, ek), resta = _mm_sub_pd(ej, ek);
        // (u⁰ is exactly 1: the first even sum takes the pair's sum as it is.)
        par[0] = _mm_add_pd(par[0], suma);
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            if (q > 0)
                par[q] = _mm_add_pd(par[q], _mm_mul_pd(suma, _mm_load_pd(u + 2 * q)));
            impar[q] = _mm_add_pd(impar[q], _mm_mul_pd(resta, _mm_load_pd(u + 8 + 2 * q)));
        }
    };
    const auto cuadrados = [](__m128 v) __attribute__((always_inline)) {
        const __m128d d = _mm_cvtps_pd(v);
        return _mm_mul_pd(d, d);
    };
    // Four positions from each end a step, the ones from the end turned round as they are
    // read; the same two-position steps, in the same order.
    std::size_t j = 0;
    const double* u = cruzadas;
    for (; j + 4 <= mitad; j += 4, u += 32) {
        const __m128 delante = _mm_loadu_ps(y + j);
        const __m128 detras = _mm_shuffle_ps(_mm_loadu_ps(y + bloque - 4 - j), _mm_loadu_ps(y + bloque - 4 - j), 0x1b);
        sumar(cuadrados(delante), cuadrados(detras), u);
        sumar(cuadrados(_mm_movehl_ps(delante, delante)), cuadrados(_mm_movehl_ps(detras, detras)), u + 16);
    }
    if (j + 2 <= mitad) {
        const __m128d delante = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + j))));
        const __m128d detras = _mm_cvtps_pd(
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + bloque - 2 - j))));
        const __m128d alReves = _mm_mul_pd(detras, detras);
        sumar(_mm_mul_pd(delante, delante), _mm_shuffle_pd(alReves, alReves, 1), u);
        j += 2;
    }
    alignas(16) double total[orden];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        alignas(16) double e[2], o[2];
        _mm_store_pd(e, par[q]);
        _mm_store_pd(o, impar[q]);
        // An odd number of positions in the half leaves one, at an even j: lane 0's.
        if (j < mitad) {
            const double ej = double(y[j]) * double(y[j]);
            const double ek = double(y[bloque - 1 - j]) * double(y[bloque - 1 - j]);
            e[0] += (ej + ek) * pares[orden * j + std::size_t(q)];
            o[0] += (ej - ek) * pares[orden * j + 4 + std::size_t(q)];
        }
        total[2 * q] = e[0] + e[1];
        total[2 * q + 1] = o[0] + o[1];
    }
    // The centre of an odd block, where u = 0: its energy is the whole of its moments.
    if (bloque % 2 == 1)
        total[0] += double(y[mitad]) * double(y[mitad]);
    std::memcpy(momentos, total, sizeof total);
}

// The eight moments Σ e[k]·u^p of every block of `bloque` samples, e[k] = x[k]², into
// `momentos` (eight per block); `potencias` holds u^0 … u^7 of each position in a block.
// Several samples at a time into separate sums, so that no addition waits on the one before.
// On fewer than eight lanes a whole block is summed in pairs of positions mirrored about its
// centre, where u is the same but for its sign: the even powers take the pair's sum and the
// odd ones its difference, half the products; `pares` holds the even then the odd powers of
// each position in the first half.
template <int L>
[[gnu::always_inline]] inline void momentosEn(const float* x, std::size_t n, std::size_t bloque,
                                              const double* potencias, const double* pares, double* momentos)
{
    using V = DSP::Carriles::Dobles<L>;
    constexpr int P = int(orden) / L;    // vectors per set of moments
    constexpr int A = L == 8 ? 4 : 2;    // samples summed apart
    constexpr int W = L < 4 ? L : 4;     // lanes per vector of half the moments (fewer than eight)
    constexpr int H = 4 / W;             // vectors per half
    using M = DSP::Carriles::Dobles<W>;
    const std::size_t mitad = bloque / 2;
    // (Two lanes only: the powers of each two positions side by side; a block has at most
    // 128 samples.)
    alignas(16) double cruzadas[L == 2 ? 16 * 32 : 1];
    if constexpr (L == 2)
        for (std::size_t j = 0; j + 2 <= mitad; j += 2)
            for (std::size_t q = 0; q < orden; ++q) {
                cruzadas[16 * (j / 2) + 2 * q] = pares[orden * j + q];
                cruzadas[16 * (j / 2) + 2 * q + 1] = pares[orden * (j + 1) + q];
            }
    for (std::size_t inicio = 0, b = 0; inicio < n; inicio += bloque, ++b) {
        const std::size_t cuantas = std::min(bloque, n - inicio);
        const float* y = x + inicio;
        if constexpr (L == 2)
            if (cuantas == bloque) {
                momentosDeBloqueSse2(y, bloque, pares, cruzadas, momentos + orden * b);
                continue;
            }
        // (On eight lanes all eight moments are one vector already, and the pairs save nothing.)
        if (L < 8 && cuantas == bloque) {
            M par[2][H]{}, impar[2][H]{};
            std::size_t j = 0;
            const auto sumar = [&](int a, std::size_t j) __attribute__((always_inline)) {
                const double ej = double(y[j]) * double(y[j]);
                const double ek = double(y[bloque - 1 - j]) * double(y[bloque - 1 - j]);
                const double suma = ej + ek, resta = ej - ek;
#pragma GCC unroll 2
                for (int h = 0; h < H; ++h) {
                    M v, w;
                    DSP::Carriles::cargar<W>(v, pares + orden * j + std::size_t(h * W));
                    DSP::Carriles::cargar<W>(w, pares + orden * j + 4 + std::size_t(h * W));
                    par[a][h] += suma * v;
                    impar[a][h] += resta * w;
                }
            };
            for (; j + 2 <= mitad; j += 2) {
                sumar(0, j);
                sumar(1, j + 1);
            }
            for (; j < mitad; ++j)
                sumar(0, j);
            alignas(64) double total[orden];
#pragma GCC unroll 2
            for (int h = 0; h < H; ++h) {
                const M e = par[0][h] + par[1][h], o = impar[0][h] + impar[1][h];
                for (int l = 0; l < W; ++l) {
                    total[2 * (h * W + l)] = e[l];
                    total[2 * (h * W + l) + 1] = o[l];
                }
            }
            // The centre of an odd block, where u = 0: its energy is the whole of its moments.
            if (bloque % 2 == 1)
                total[0] += double(y[mitad]) * double(y[mitad]);
            std::memcpy(momentos + orden * b, total, sizeof total);
            continue;
        }
        V m[A][P]{};
        std::size_t j = 0;
        for (; j + A <= cuantas; j += A) {
#pragma GCC unroll 4
            for (int a = 0; a < A; ++a) {
                const double e = double(y[j + std::size_t(a)]) * double(y[j + std::size_t(a)]);
                const double* u = potencias + orden * (j + std::size_t(a));
#pragma GCC unroll 4
                for (int q = 0; q < P; ++q) {
                    V v;
                    DSP::Carriles::cargar<L>(v, u + q * L);
                    m[a][q] += e * v;
                }
            }
        }
        for (; j < cuantas; ++j) {
            const double e = double(y[j]) * double(y[j]);
#pragma GCC unroll 4
            for (int q = 0; q < P; ++q) {
                V v;
                DSP::Carriles::cargar<L>(v, potencias + orden * j + std::size_t(q * L));
                m[0][q] += e * v;
            }
        }
#pragma GCC unroll 4
        for (int q = 0; q < P; ++q) {
            V total = m[0][q];
#pragma GCC unroll 4
            for (int a = 1; a < A; ++a)
                total += m[a][q];
            std::memcpy(momentos + orden * b + std::size_t(q * L), &total, sizeof total);
        }
    }
}

__attribute__((target("avx512f"))) void momentos8(const float* x, std::size_t n, std::size_t bloque,
                                                  const double* potencias, const double* pares, double* momentos)
{
    momentosEn<8>(x, n, bloque, potencias, pares, momentos);
}

__attribute__((target("avx2"))) void momentos4(const float* x, std::size_t n, std::size_t bloque,
                                               const double* potencias, const double* pares, double* momentos)
{
    momentosEn<4>(x, n, bloque, potencias, pares, momentos);
}

void momentosDeBloques(const float* x, std::size_t n, std::size_t bloque, const double* potencias, const double* pares,
                       double* momentos)
{
    switch (DSP::Carriles::anchura()) {
    case 8:
        return momentos8(x, n, bloque, potencias, pares, momentos);
    case 4:
        return momentos4(x, n, bloque, potencias, pares, momentos);
    default:
        return momentosEn<2>(x, n, bloque, potencias, pares, momentos);
    }
}

// The fourteen frequencies side by side, in vectors of L (the last two lanes idle).
struct Giro {
    static constexpr std::size_t carriles = 16;
    double taylorRe[orden][carriles], taylorIm[orden][carriles];
    double faseRe[carriles], faseIm[carriles], avanceRe[carriles], avanceIm[carriles];
    double sumaRe[carriles], sumaIm[carriles];
    double total;
};

// One block: its moments `m` (numbers, or each already spread to every lane) through the
// series, turned by the phase at its centre into the sums; then the phase at the next
// block's centre, where a million blocks drift by far less than 1e-9. The series' terms
// (iθ)^p/p! are real for even p and imaginary for odd p, their other part an exact zero:
// `reales` holds the even terms' real parts and `imaginarias` the odd terms' imaginary
// parts, and the zero products are left out, which adds nothing to either sum.
template <class V, class M>
[[gnu::always_inline]] inline void girarBloque(const V (&reales)[orden / 2], const V (&imaginarias)[orden / 2],
                                               const M* m, const V& ar, const V& ai, V& fr, V& fi, V& sr, V& si)
{
    V re = reales[0] * m[0], im = imaginarias[0] * m[1];
#pragma GCC unroll 4
    for (std::size_t p = 1; p < orden / 2; ++p) {
        re += reales[p] * m[2 * p];
        im += imaginarias[p] * m[2 * p + 1];
    }
    sr += fr * re - fi * im;
    si += fr * im + fi * re;
    const V r = fr * ar - fi * ai;
    fi = fr * ai + fi * ar;
    fr = r;
}

// The series' nonzero parts of `L` frequencies from `o` on.
template <int L>
[[gnu::always_inline]] inline void serie(const Giro& g, std::size_t o, DSP::Carriles::Dobles<L> (&reales)[orden / 2],
                                         DSP::Carriles::Dobles<L> (&imaginarias)[orden / 2])
{
    for (std::size_t p = 0; p < orden / 2; ++p) {
        DSP::Carriles::cargar<L>(reales[p], g.taylorRe[2 * p] + o);
        DSP::Carriles::cargar<L>(imaginarias[p], g.taylorIm[2 * p + 1] + o);
    }
}

// Every block's moments turned by each frequency's phase at the block's centre and added up.
template <int L>
[[gnu::always_inline]] inline void girarEn(const double* momentos, std::size_t bloques, Giro& g)
{
    using V = DSP::Carriles::Dobles<L>;
    // Lanes past the last frequency are left out where a whole vector of them would be idle.
    for (std::size_t o = 0; o < modulaciones.size(); o += L) {
        V tr[orden / 2], ti[orden / 2];
        serie<L>(g, o, tr, ti);
        V fr, fi, ar, ai;
        DSP::Carriles::cargar<L>(fr, g.faseRe + o);
        DSP::Carriles::cargar<L>(fi, g.faseIm + o);
        DSP::Carriles::cargar<L>(ar, g.avanceRe + o);
        DSP::Carriles::cargar<L>(ai, g.avanceIm + o);
        V sr, si;
        DSP::Carriles::cargar<L>(sr, g.sumaRe + o);
        DSP::Carriles::cargar<L>(si, g.sumaIm + o);
        for (std::size_t b = 0; b < bloques; ++b)
            girarBloque(tr, ti, momentos + orden * b, ar, ai, fr, fi, sr, si);
        std::memcpy(g.sumaRe + o, &sr, sizeof sr);
        std::memcpy(g.sumaIm + o, &si, sizeof si);
        std::memcpy(g.faseRe + o, &fr, sizeof fr);
        std::memcpy(g.faseIm + o, &fi, sizeof fi);
    }
    for (std::size_t b = 0; b < bloques; ++b)
        g.total += momentos[orden * b];
}

// The same on two lanes, the blocks a few dozen at a time: their moments are spread to both
// lanes once for the seven pairs of frequencies instead of once for each pair. Every pair
// goes over the blocks in order with `girarEn`'s operations, so the sums are the same.
inline void girarSse2(const double* momentos, std::size_t bloques, Giro& g)
{
    using V = DSP::Carriles::Dobles<2>;
    constexpr std::size_t pares = (modulaciones.size() + 1) / 2;
    constexpr std::size_t tanda = 64;
    V fase[pares][2], suma[pares][2];
    for (std::size_t o = 0; o < pares; ++o) {
        DSP::Carriles::cargar<2>(fase[o][0], g.faseRe + 2 * o);
        DSP::Carriles::cargar<2>(fase[o][1], g.faseIm + 2 * o);
        DSP::Carriles::cargar<2>(suma[o][0], g.sumaRe + 2 * o);
        DSP::Carriles::cargar<2>(suma[o][1], g.sumaIm + 2 * o);
    }
    alignas(16) V anchos[tanda][orden];
    for (std::size_t desde = 0; desde < bloques; desde += tanda) {
        const std::size_t cuantos = std::min(tanda, bloques - desde);
        for (std::size_t b = 0; b < cuantos; ++b)
            for (std::size_t p = 0; p < orden; ++p)
                anchos[b][p] = _mm_set1_pd(momentos[orden * (desde + b) + p]);
        for (std::size_t o = 0; o < pares; ++o) {
            V tr[orden / 2], ti[orden / 2];
            serie<2>(g, 2 * o, tr, ti);
            V ar, ai;
            DSP::Carriles::cargar<2>(ar, g.avanceRe + 2 * o);
            DSP::Carriles::cargar<2>(ai, g.avanceIm + 2 * o);
            V fr = fase[o][0], fi = fase[o][1], sr = suma[o][0], si = suma[o][1];
            for (std::size_t b = 0; b < cuantos; ++b)
                girarBloque(tr, ti, anchos[b], ar, ai, fr, fi, sr, si);
            fase[o][0] = fr;
            fase[o][1] = fi;
            suma[o][0] = sr;
            suma[o][1] = si;
        }
    }
    for (std::size_t o = 0; o < pares; ++o) {
        std::memcpy(g.sumaRe + 2 * o, &suma[o][0], sizeof(V));
        std::memcpy(g.sumaIm + 2 * o, &suma[o][1], sizeof(V));
        std::memcpy(g.faseRe + 2 * o, &fase[o][0], sizeof(V));
        std::memcpy(g.faseIm + 2 * o, &fase[o][1], sizeof(V));
    }
    for (std::size_t b = 0; b < bloques; ++b)
        g.total += momentos[orden * b];
}

__attribute__((target("avx512f"))) void girar8(const double* momentos, std::size_t bloques, Giro& g)
{
    girarEn<8>(momentos, bloques, g);
}

__attribute__((target("avx2"))) void girar4(const double* momentos, std::size_t bloques, Giro& g)
{
    girarEn<4>(momentos, bloques, g);
}

void girar(const double* momentos, std::size_t bloques, Giro& g)
{
    switch (DSP::Carriles::anchura()) {
    case 8:
        return girar8(momentos, bloques, g);
    case 4:
        return girar4(momentos, bloques, g);
    default:
        return girarSse2(momentos, bloques, g);
    }
}

// Σ e[k]·e^(iωk) with e[k] = x[k]² for every modulation frequency at once. Within a
// block of 2.5 ms the phase turns by at most 0.1 rad either side of the block's
// centre c, so e^(iω(k − c)) is its Taylor series to the 7th power, and a block needs
// only the eight moments Σ e[k]·u^p (u = (k − c)/half the block), shared by the
// fourteen frequencies. The error stays below 1e-12 of the block's energy, far finer
// than the indices need, at a fraction of the cost of fourteen sines and cosines per
// sample.
Sumas sumasModuladas(std::span<const float> x, double fs)
{
    const std::size_t bloque = std::size_t(std::clamp(std::trunc(0.0025 * fs), 1.0, 128.0));
    const double mitad = double(bloque - 1) / 2.0;

    // u^0 … u^7 of every position in a block.
    std::vector<double> potencias(orden * bloque);
    for (std::size_t j = 0; j < bloque; ++j) {
        const double u = mitad > 0 ? (double(j) - mitad) / mitad : 0.0;
        double termino = 1;
        for (std::size_t p = 0; p < orden; ++p) {
            potencias[orden * j + p] = termino;
            termino *= u;
        }
    }
    // The same, even powers then odd ones, for the first half of a block.
    std::vector<double> pares(orden * std::max<std::size_t>(bloque / 2, 1));
    for (std::size_t j = 0; j < bloque / 2; ++j)
        for (std::size_t p = 0; p < orden; ++p)
            pares[orden * j + p % 2 * 4 + p / 2] = potencias[orden * j + p];
    std::array<std::array<std::complex<double>, orden>, modulaciones.size()> taylor{};
    std::array<std::complex<double>, modulaciones.size()> fase{}, avance{};
    for (std::size_t f = 0; f < modulaciones.size(); ++f) {
        const double omega = 2 * std::numbers::pi * modulaciones[f] / fs;
        std::complex<double> termino = 1;
        for (std::size_t p = 0; p < orden; ++p) {
            taylor[f][p] = termino;
            termino *= std::complex<double>(0, omega * mitad) / double(p + 1);
        }
        fase[f] = std::polar(1.0, omega * mitad);
        avance[f] = std::polar(1.0, omega * double(bloque));
    }

    Giro giro{};
    for (std::size_t f = 0; f < modulaciones.size(); ++f) {
        for (std::size_t p = 0; p < orden; ++p) {
            giro.taylorRe[p][f] = taylor[f][p].real();
            giro.taylorIm[p][f] = taylor[f][p].imag();
        }
        giro.faseRe[f] = fase[f].real();
        giro.faseIm[f] = fase[f].imag();
        giro.avanceRe[f] = avance[f].real();
        giro.avanceIm[f] = avance[f].imag();
    }
    // The moments a few hundred blocks at a time, turned while they are still in the first
    // caches; the phases and sums carry on from one stretch to the next, so the sums are
    // those of one pass over all the blocks.
    constexpr std::size_t tramo = 256;
    alignas(64) double momentos[orden * tramo];
    const std::size_t bloques = (x.size() + bloque - 1) / bloque;
    for (std::size_t desde = 0; desde < bloques; desde += tramo) {
        const std::size_t cuantos = std::min(tramo, bloques - desde);
        const std::size_t inicio = desde * bloque;
        momentosDeBloques(x.data() + inicio, std::min(cuantos * bloque, x.size() - inicio), bloque, potencias.data(),
                          pares.data(), momentos);
        girar(momentos, cuantos, giro);
    }
    Sumas s;
    s.total = giro.total;
    for (std::size_t f = 0; f < modulaciones.size(); ++f)
        s.moduladas[f] = {giro.sumaRe[f], giro.sumaIm[f]};
    return s;
}

} // namespace

std::optional<double> mtiDeBanda(std::span<const float> banda, double fs, double factor)
{
    if (!(std::isfinite(fs) && fs > 0) || banda.empty() || std::isnan(factor))
        return std::nullopt;
    // No separate pass for non-finite samples: the square of any finite float is finite in
    // double precision, so the total is finite exactly when every sample is.
    const Sumas s = sumasModuladas(banda, fs);
    if (!(s.total > 0) || !std::isfinite(s.total))
        return std::nullopt;
    double suma = 0;
    for (const auto& m : s.moduladas)
        suma += indiceDeTransmision(factor * std::abs(m) / s.total);
    return suma / double(s.moduladas.size());
}

std::optional<Resultado> desdeIR(const std::vector<float>& ir, double fs, const std::vector<double>& relacionSenalRuido)
{
    if (ir.empty() || !(std::isfinite(fs) && fs > 0) || !DSP::esFinita(ir))
        return std::nullopt;
    return desdeBandas(DSP::octavasEnTaller(ir, {octavas.begin(), octavas.end()}, fs), fs, relacionSenalRuido);
}

std::optional<Resultado> desdeBandas(std::span<const DSP::Muestras> bandas, double fs,
                                     const std::vector<double>& relacionSenalRuido)
{
    if (bandas.size() != octavas.size() || !(std::isfinite(fs) && fs > 0))
        return std::nullopt;
    Resultado r;
    bool alguna = false;
    for (std::size_t b = 0; b < octavas.size(); ++b) {
        const double factor = b < relacionSenalRuido.size() ? factorDeRuido(relacionSenalRuido[b]) : 1.0;
        const auto m = mtiDeBanda(bandas[b], fs, factor);
        alguna = alguna || m.has_value();
        r.mti.push_back(m.value_or(0));
    }
    if (!alguna)
        return std::nullopt;
    r.sti = combinar(r.mti);
    return r;
}

double combinar(const std::vector<double>& mti)
{
    if (mti.size() != alfa.size())
        return 0;
    for (double m : mti)
        if (!std::isfinite(m))
            return 0;
    double sti = 0;
    for (std::size_t k = 0; k < alfa.size(); ++k)
        sti += alfa[k] * mti[k];
    for (std::size_t k = 0; k < beta.size(); ++k)
        sti -= beta[k] * std::sqrt(std::max(mti[k] * mti[k + 1], 0.0));
    return std::clamp(sti, 0.0, 1.0);
}

} // namespace STI
