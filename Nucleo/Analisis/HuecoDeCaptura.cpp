#include "Nucleo/Analisis/HuecoDeCaptura.h"

#include "Nucleo/Analisis/Mediana.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/MayorMagnitud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

namespace HuecoDeCaptura {

namespace {

// The bands read. The 63 Hz one (the first) may start late in any room: its modes build
// up for longer than the separation looked for, and its direct sound can lie far below
// that build-up. It never starts early, though: a stretch handed over twice while the
// sweep is inside its octave leaves its lower half where the sound came first and every
// band above where it came again. So it only ever counts as the earliest start.
constexpr double kCentros[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
constexpr double kSoloAntes = 63;
// A band starts where its energy first comes within this many dB of its largest.
constexpr double kUmbralDeInicio = 20;
// Only a band whose largest energy stands this far (dB) over its noise, and no further
// below the loudest band's, tells its start: a band the sweep barely reached holds only
// leakage.
constexpr double kSenalSobreRuido = 35;
constexpr double kBajoLaMayor = 30;
constexpr double kSuavizado = 0.002;  // seconds of the moving energy average

// What a band's smoothed energy tells: its largest value, whether that stands
// `kSenalSobreRuido` over its noise (the median of the response's last fifth, where the room
// has died away), and where it first comes within `kUmbralDeInicio` of its largest.
struct Lectura {
    double mayor = 0;
    bool sobreSuRuido = false;
    std::size_t inicio = 0;
};

template <int L>
using Dobles = DSP::Carriles::Dobles<L>;
template <int L>
using Mascara = decltype(Dobles<L>{} < Dobles<L>{});

// Rows `a` and `b` (s apart) of an L×L block with their off-diagonal s×s blocks swapped:
// row a takes b's left halves into its right ones, row b a's right halves into its left
// ones. (`__builtin_shufflevector` is the one both g++ and clang build.)
template <int L, int s, std::size_t... k>
[[gnu::always_inline]] inline void cruzar(Dobles<L>& a, Dobles<L>& b, std::index_sequence<k...>)
{
    const Dobles<L> x = a, y = b;
    a = __builtin_shufflevector(x, y, ((k & s) == 0 ? int(k) : int(L + k - s))...);
    b = __builtin_shufflevector(x, y, ((k & s) == 0 ? int(k + s) : int(L + k))...);
}

// The L×L block of rows `f` transposed in place. (Vectors through references, as
// `Carriles::cargar` takes them.)
template <int L, int s = L / 2>
[[gnu::always_inline]] inline void transponer(Dobles<L> (&f)[L])
{
#pragma GCC unroll 8
    for (int i = 0; i < L; ++i)
        if ((i & s) == 0) {
            cruzar<L, s>(f[i], f[i + s], std::make_index_sequence<L>{});
        }
    if constexpr (s > 1)
        transponer<L, s / 2>(f);
}

// The smoothed energy at a sample is the moving sum of the band's last `ancho` squares, kept
// as a running sum (never taken below zero) and divided by `ancho`. The bands run side by
// side, one to a lane: each lane adds and takes away its own band's squares in the order
// one band alone would, so every width gives the same sums. The division is left for the
// few values that are read: it keeps the order of any two sums, so the largest and the
// median of the divided sums are the divided largest and median.
template <int L>
struct Grupo {
    using V = Dobles<L>;
    const float* bandas[L];
    int suyas = L;  // the lanes past these run a band again, and their readings are dropped
    std::size_t n = 0, ancho = 1;

    [[gnu::always_inline]] void muestras(std::size_t i, V& v) const
    {
        for (int l = 0; l < L; ++l)
            v[l] = double(bandas[l][i]);
    }

    // Samples i … i + L of every band, one vector per sample.
    [[gnu::always_inline]] void bloque(std::size_t i, V (&f)[L]) const
    {
#pragma GCC unroll 8
        for (int l = 0; l < L; ++l)
            DSP::Carriles::cargar<L>(f[l], bandas[l] + i);
        transponer<L>(f);
    }

    // `paso(i, suma)` for each sample from the first on, while it returns true.
    template <class Paso>
    [[gnu::always_inline]] void recorrer(Paso&& paso) const
    {
        V suma{};
        const V cero{};
        std::size_t i = 0;
        for (; i < n && i < ancho; ++i) {
            V x;
            muestras(i, x);
            suma += x * x;
            if (!paso(i, suma < cero ? cero : suma))
                return;
        }
        // L samples of L bands at a time, read as rows and turned into columns.
        for (; i + L <= n; i += L) {
            V x[L], y[L];
            bloque(i, x);
            bloque(i - ancho, y);
#pragma GCC unroll 8
            for (int t = 0; t < L; ++t) {
                suma += x[t] * x[t];
                suma -= y[t] * y[t];
                if (!paso(i + std::size_t(t), suma < cero ? cero : suma))
                    return;
            }
        }
        for (; i < n; ++i) {
            V x, y;
            muestras(i, x);
            muestras(i - ancho, y);
            suma += x * x;
            suma -= y * y;
            if (!paso(i, suma < cero ? cero : suma))
                return;
        }
    }

    // Each band's reading; `colas[l]` (n / 5 values) is scratch.
    [[gnu::always_inline]] void leer(double* const* colas, Lectura* lecturas) const
    {
        V mayor{};
        const std::size_t desdeLaCola = n - n / 5;
        recorrer([&](std::size_t i, const V& e) __attribute__((always_inline)) {
            mayor = e > mayor ? e : mayor;
            if (i >= desdeLaCola)
                for (int l = 0; l < suyas; ++l)
                    colas[l][i - desdeLaCola] = e[l];
            return true;
        });
        V umbral{};
        for (int l = 0; l < suyas; ++l) {
            Lectura& lectura = lecturas[l];
            lectura.mayor = mayor[l] / double(ancho);
            const std::size_t cuantas = n / 5;
            const double sobreElRuido = std::pow(10.0, kSenalSobreRuido / 10);
            const auto tapa = [&](double suma) { return !(lectura.mayor > suma / double(ancho) * sobreElRuido); };
            lectura.sobreSuRuido = cuantas == 0 ? lectura.mayor > 0
                                                : !Mediana::enesimoPasa({colas[l], cuantas}, cuantas / 2, tapa);
            umbral[l] = lectura.mayor * std::pow(10.0, -kUmbralDeInicio / 10);
        }
        // Where each band first comes within the threshold of its largest: at its largest
        // or before, so the sums run again only until every band has got there.
        const V porAncho = V{} + double(ancho);
        Mascara<L> hallado{};
        for (int l = suyas; l < L; ++l)
            hallado[l] = -1;
        int faltan = suyas;
        recorrer([&](std::size_t i, const V& e) __attribute__((always_inline)) {
            const Mascara<L> nuevo = (e / porAncho >= umbral) & ~hallado;
            bool alguno = false;
            for (int l = 0; l < L; ++l)
                alguno |= nuevo[l] != 0;
            if (alguno) {
                for (int l = 0; l < suyas; ++l)
                    if (nuevo[l]) {
                        lecturas[l].inicio = i;
                        --faltan;
                    }
                hallado |= nuevo;
            }
            return faltan > 0;
        });
    }
};

template <int L>
[[gnu::always_inline]] inline void leerBandas(const float* const* bandas, std::size_t cuantas, std::size_t n,
                                              std::size_t ancho, double* const* colas, Lectura* lecturas)
{
    for (std::size_t b = 0; b < cuantas; b += L) {
        Grupo<L> g;
        g.n = n;
        g.ancho = ancho;
        // A group short of whole lanes runs its first band again in the spare ones.
        g.suyas = int(std::min<std::size_t>(L, cuantas - b));
        for (int l = 0; l < L; ++l)
            g.bandas[l] = bandas[l < g.suyas ? b + std::size_t(l) : b];
        g.leer(colas + b, lecturas + b);
    }
}

__attribute__((target("avx512f"), optimize("fp-contract=off"))) void
leerBandas8(const float* const* bandas, std::size_t cuantas, std::size_t n, std::size_t ancho, double* const* colas,
            Lectura* lecturas)
{
    leerBandas<8>(bandas, cuantas, n, ancho, colas, lecturas);
}

__attribute__((target("avx2"), optimize("fp-contract=off"))) void
leerBandas4(const float* const* bandas, std::size_t cuantas, std::size_t n, std::size_t ancho, double* const* colas,
            Lectura* lecturas)
{
    leerBandas<4>(bandas, cuantas, n, ancho, colas, lecturas);
}

__attribute__((optimize("fp-contract=off"))) void leerBandas2(const float* const* bandas, std::size_t cuantas,
                                                              std::size_t n, std::size_t ancho, double* const* colas,
                                                              Lectura* lecturas)
{
    leerBandas<2>(bandas, cuantas, n, ancho, colas, lecturas);
}

// The readings of `cuantas` bands of `n` samples; `colas` holds `cuantas` lists of n / 5.
void leerBandas(const float* const* bandas, std::size_t cuantas, std::size_t n, std::size_t ancho,
                double* const* colas, Lectura* lecturas)
{
    switch (DSP::Carriles::anchura()) {
    case 8:
        return leerBandas8(bandas, cuantas, n, ancho, colas, lecturas);
    case 4:
        return leerBandas4(bandas, cuantas, n, ancho, colas, lecturas);
    default:
        return leerBandas2(bandas, cuantas, n, ancho, colas, lecturas);
    }
}

bool usable(std::size_t largo, double fs)
{
    return fs > 0 && std::isfinite(fs) && double(largo) >= 0.5 * fs;
}

} // namespace

Llegadas llegadas(const std::vector<float>& respuesta, double fs)
{
    if (!usable(respuesta.size(), fs))
        return {};
    const std::vector<double> centros(std::begin(kCentros), std::end(kCentros));
    // The bands go through lists this thread keeps: a take's response is seconds long,
    // and fresh pages for them cost more than the filtering.
    return llegadas(DSP::octavasEnTaller(respuesta, centros, fs), centros, respuesta.size(), fs);
}

namespace {

template <class Lista>
Llegadas llegadasDe(const std::vector<Lista>& bandas, const std::vector<double>& centros, std::size_t largo, double fs)
{
    if (!usable(largo, fs))
        return {};
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    std::vector<const float*> leidas;
    std::vector<bool> soloAntes;
    for (std::size_t i = 0; i < bandas.size() && i < centros.size(); ++i)
        if (std::find(std::begin(kCentros), std::end(kCentros), centros[i]) != std::end(kCentros)
            && bandas[i].size() == largo) {
            leidas.push_back(bandas[i].data());
            soloAntes.push_back(centros[i] == kSoloAntes);
        }
    // The noise's stretches go through a list this thread keeps, as the bands do, written
    // whole before they are read.
    thread_local std::vector<double, DSP::SinRelleno<double>> colas;
    const std::size_t quinto = largo / 5;
    colas.resize(leidas.size() * quinto);
    std::vector<double*> suyas;
    for (std::size_t k = 0; k < leidas.size(); ++k)
        suyas.push_back(colas.data() + k * quinto);
    std::vector<Lectura> lecturas(leidas.size());
    leerBandas(leidas.data(), leidas.size(), largo, ancho, suyas.data(), lecturas.data());
    double laMayor = 0;
    for (const Lectura& l : lecturas)
        laMayor = std::max(laMayor, l.mayor);
    std::optional<std::size_t> primero, ultimo, temprano;
    for (std::size_t k = 0; k < lecturas.size(); ++k) {
        const Lectura& l = lecturas[k];
        if (l.mayor <= 0 || l.mayor < laMayor * std::pow(10.0, -kBajoLaMayor / 10))
            continue;
        if (!l.sobreSuRuido)
            continue;
        if (soloAntes[k]) {
            temprano = l.inicio;
            continue;
        }
        primero = std::min(primero.value_or(l.inicio), l.inicio);
        ultimo = std::max(ultimo.value_or(l.inicio), l.inicio);
    }
    if (!primero)
        return {};
    if (temprano)
        primero = std::min(*primero, *temprano);
    Llegadas r;
    r.primera = double(*primero) / fs;
    if (const double s = double(*ultimo - *primero) / fs; s > kSeparacionMinima)
        r.separacion = s;
    return r;
}

} // namespace

Llegadas llegadas(const std::vector<std::vector<float>>& bandas, const std::vector<double>& centros, std::size_t largo,
                  double fs)
{
    return llegadasDe(bandas, centros, largo, fs);
}

Llegadas llegadas(const std::vector<DSP::Muestras>& bandas, const std::vector<double>& centros, std::size_t largo,
                  double fs)
{
    return llegadasDe(bandas, centros, largo, fs);
}

std::optional<double> segundaLlegada(const std::vector<float>& respuesta, double fs)
{
    if (!(fs > 0) || !std::isfinite(fs) || respuesta.empty())
        return std::nullopt;
    // (A first sample that is not a number is the largest so far, and nothing beats it.)
    if (std::isnan(respuesta[0]))
        return std::nullopt;
    const std::span<const float> todas(respuesta);
    const DSP::Mayor primera = DSP::mayorMagnitud(todas);
    const double pico = primera.magnitud;
    if (!std::isfinite(pico) || !(pico > 0))
        return std::nullopt;
    // The loudest further than `lejos` from it, before or after, the earlier of equals.
    const auto lejos = std::size_t(kSeparacionMinima * fs);
    const std::size_t mayor = primera.indice;
    const std::size_t antes = mayor > lejos ? mayor - lejos : 0;
    const std::size_t despues = std::min(respuesta.size(), mayor + lejos + 1);
    const std::size_t primeraFuera = antes > 0 ? 0 : despues;
    if (primeraFuera == respuesta.size())
        return std::nullopt;
    // The first sample looked at is the largest so far, even one that is not a number.
    if (std::isnan(respuesta[primeraFuera]))
        return std::nullopt;
    DSP::Mayor otra = DSP::mayorMagnitud(todas.subspan(despues));
    otra.indice += despues;
    if (antes > 0)
        if (const DSP::Mayor previa = DSP::mayorMagnitud(todas.first(antes)); previa.magnitud >= otra.magnitud)
            otra = previa;
    if (!(double(otra.magnitud) >= pico * std::pow(10.0, -kComoElPrimero / 20)))
        return std::nullopt;
    return double(otra.indice > mayor ? otra.indice - mayor : mayor - otra.indice) / fs;
}

} // namespace HuecoDeCaptura
