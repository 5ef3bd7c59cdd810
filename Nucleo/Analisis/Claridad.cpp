#include "Nucleo/Analisis/Claridad.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Json/LecturaJson.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace Claridad {

namespace {

const std::pair<Parametro, const char*> textos[] = {
    {Parametro::c80, "c80"},
    {Parametro::c50, "c50"},
    {Parametro::d50, "d50"},
    {Parametro::ts, "ts"},
};

void poner(QJsonObject& o, const char* clave, const std::optional<double>& v)
{
    if (v)
        o.insert(QLatin1String(clave), Json::valor(*v));
}

using Cuatro = float __attribute__((vector_size(16)));
using CuatroBits = std::uint32_t __attribute__((vector_size(16)));
constexpr std::uint32_t exponente = 0x7f800000u;
constexpr std::uint32_t signo = 0x80000000u;

struct Sumas {
    double bruta = 0;    // Σ x²
    double energia = 0;  // Σ (x² − ruido)
    double momento = 0;  // Σ (x² − ruido)·(k − origen)
    Sumas& operator+=(const Sumas& o)
    {
        bruta += o.bruta;
        energia += o.energia;
        momento += o.momento;
        return *this;
    }
};

// The sums over samples desde … hasta − 1, 2·L at a time in separate lanes: a single sum
// waits on its last addition every sample, many lanes rarely wait. Only Σ x² and Σ x²·k are
// summed per sample; the noise comes off once, as many times as there are samples (and
// their positions), which is the same sum up to its rounding, far below what the figures
// show.
template <int L>
[[gnu::always_inline]] inline Sumas sumasEn(const float* x, std::size_t desde, std::size_t hasta, double ruido,
                                            std::size_t origen)
{
    using V = DSP::Carriles::Dobles<L>;
    V bruta0{}, bruta1{}, momento0{}, momento1{};
    const double d = double(desde) - double(origen);
    V posicion;
    for (int l = 0; l < L; ++l)
        posicion[l] = d + l;
    std::size_t k = desde;
    for (; k + 2 * L <= hasta; k += 2 * L) {
        V v0, v1;
        DSP::Carriles::cargar<L>(v0, x + k);
        DSP::Carriles::cargar<L>(v1, x + k + L);
        const V cuadrado0 = v0 * v0, cuadrado1 = v1 * v1;
        bruta0 += cuadrado0;
        bruta1 += cuadrado1;
        momento0 += cuadrado0 * posicion;
        momento1 += cuadrado1 * (posicion + L);
        posicion += 2 * L;
    }
    double bruta = 0, momento = 0;
    const V b = bruta0 + bruta1, m = momento0 + momento1;
    for (int l = 0; l < L; ++l) {
        bruta += b[l];
        momento += m[l];
    }
    for (; k < hasta; ++k) {
        const double cuadrado = double(x[k]) * double(x[k]);
        bruta += cuadrado;
        momento += cuadrado * (double(k) - double(origen));
    }
    // Σ (k − origen) over the samples, exact in double precision for any length a band has.
    const double cuantos = hasta > desde ? double(hasta - desde) : 0.0;
    const double posiciones = cuantos * d + cuantos * (cuantos - 1) / 2;
    Sumas s;
    s.bruta = bruta;
    s.energia = bruta - cuantos * ruido;
    s.momento = momento - ruido * posiciones;
    return s;
}

__attribute__((target("avx512f"))) Sumas sumas8(const float* x, std::size_t desde, std::size_t hasta,
                                                double ruido, std::size_t origen)
{
    return sumasEn<8>(x, desde, hasta, ruido, origen);
}

__attribute__((target("avx2"))) Sumas sumas4(const float* x, std::size_t desde, std::size_t hasta, double ruido,
                                             std::size_t origen)
{
    return sumasEn<4>(x, desde, hasta, ruido, origen);
}

Sumas sumas(const float* x, std::size_t desde, std::size_t hasta, double ruido, std::size_t origen)
{
    switch (DSP::Carriles::anchura()) {
    case 8:
        return sumas8(x, desde, hasta, ruido, origen);
    case 4:
        return sumas4(x, desde, hasta, ruido, origen);
    default:
        return sumasEn<2>(x, desde, hasta, ruido, origen);
    }
}

std::optional<double> siFinito(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QJsonObject PorBanda::aJson() const
{
    QJsonObject o;
    poner(o, "c50", c50);
    poner(o, "c80", c80);
    poner(o, "d50", d50);
    poner(o, "ts", ts);
    return o;
}

PorBanda PorBanda::deJson(const QJsonObject& objeto)
{
    PorBanda p;
    p.c50 = Json::numeroOpcional(objeto, QStringLiteral("c50"));
    p.c80 = Json::numeroOpcional(objeto, QStringLiteral("c80"));
    p.d50 = Json::numeroOpcional(objeto, QStringLiteral("d50"));
    p.ts = Json::numeroOpcional(objeto, QStringLiteral("ts"));
    return p;
}

size_t qHash(const PorBanda& p, size_t semilla)
{
    return qHashMulti(semilla, p.c50.has_value(), p.c50.value_or(0), p.c80.has_value(), p.c80.value_or(0),
                      p.d50.has_value(), p.d50.value_or(0), p.ts.has_value(), p.ts.value_or(0));
}

QString texto(Parametro p)
{
    return Json::textoDe<Parametro>(p, textos);
}

std::optional<Parametro> parametroDeTexto(const QString& t)
{
    return Json::casoDe<Parametro>(t, textos);
}

PorBanda banda(std::span<const float> x, double fs)
{
    const std::size_t n = x.size();
    if (n <= 10 || !(std::isfinite(fs) && fs > 0))
        return {};
    // Energies are squared where they are used: a band of seconds would otherwise need
    // a copy in double precision.
    const auto e = [&x](std::size_t k) { return double(x[k]) * double(x[k]); };
    // The largest energy is the square of the largest magnitude: found eight samples at a
    // time in two separate maxima, in the same pass that looks for a non-finite one (all
    // exponent bits set); a magnitude is the sample without its sign bit.
    Cuatro mayores[2]{};
    CuatroBits malos{};
    std::size_t i = 0;
    const auto mirar = [&](int k, std::size_t i) __attribute__((always_inline)) {
        CuatroBits bits;
        std::memcpy(&bits, x.data() + i, sizeof bits);
        malos |= CuatroBits((bits & exponente) == exponente);
        bits &= ~signo;
        Cuatro v;
        std::memcpy(&v, &bits, sizeof v);
        mayores[k] = v > mayores[k] ? v : mayores[k];
    };
    for (; i + 8 <= n; i += 8) {
        mirar(0, i);
        mirar(1, i + 4);
    }
    for (; i + 4 <= n; i += 4)
        mirar(0, i);
    float magnitud = 0;
    for (int l = 0; l < 4; ++l) {
        if (malos[l])
            return {};
        magnitud = std::max({magnitud, mayores[0][l], mayores[1][l]});
    }
    for (; i < n; ++i) {
        if (!std::isfinite(x[i]))
            return {};
        magnitud = std::max(magnitud, std::fabs(x[i]));
    }
    const double mayor = double(magnitud) * double(magnitud);
    if (!(mayor > 0))
        return {};

    std::size_t inicio = 0;
    while (e(inicio) < 0.01 * mayor)
        ++inicio;
    const auto desdeRuido = std::size_t(0.9 * double(n));
    const double ruido = sumas(x.data(), desdeRuido, n, 0, 0).bruta / double(n - desdeRuido);

    // The response ends at the first 5 ms window (from the fourth on) within 5 dB of the noise.
    // The windows wholly past the first 80 ms are summed in the same pass, for the late
    // part; the first 50 and 80 ms are summed on their own.
    const std::size_t w = std::max<std::size_t>(std::size_t(std::min(std::trunc(0.005 * fs), double(n))), 1);
    const double l50 = std::round(0.05 * fs), l80 = std::round(0.08 * fs);
    const std::size_t tardia = inicio + std::size_t(std::ceil(std::max({l50, l80, 0.0}) / double(w))) * w;
    std::size_t fin = n;
    Sumas tarde;
    std::size_t hechas = inicio;
    for (std::size_t v = 0;; ++v) {
        const std::size_t desde = inicio + v * w;
        if (desde + w > n)
            break;
        const Sumas s = sumas(x.data(), desde, desde + w, ruido, inicio);
        if (v >= 3 && s.bruta / double(w) < 3.16 * ruido) {
            fin = desde;
            break;
        }
        if (desde >= tardia)
            tarde += s;
        hechas = desde + w;
    }
    if (fin == n && hechas >= tardia)
        tarde += sumas(x.data(), hechas, n, ruido, inicio);

    // The first 50 and 80 ms, then the rest; the moment is summed in samples and brought
    // to seconds once.
    const auto hasta = [&](double l) { return inicio + std::size_t(std::clamp(l, 0.0, double(fin - inicio))); };
    const std::size_t fin50 = hasta(l50), fin80 = hasta(l80);
    const std::size_t antes = std::min(fin50, fin80), despues = std::max(fin50, fin80);
    const Sumas primeros = sumas(x.data(), inicio, antes, ruido, inicio);
    const Sumas entre = sumas(x.data(), antes, despues, ruido, inicio);
    Sumas resto = sumas(x.data(), despues, std::min(fin, tardia), ruido, inicio);
    if (fin > tardia)
        resto += tarde;
    const double primeros50 = primeros.energia, hasta80 = entre.energia;
    const double e50 = primeros50 + (fin50 > fin80 ? hasta80 : 0);
    const double e80 = primeros50 + (fin80 >= fin50 ? hasta80 : 0);
    const double total = primeros50 + hasta80 + resto.energia;
    const double momento = (primeros.momento + entre.momento + resto.momento) / fs;
    if (!(total > 0) || !std::isfinite(total))
        return {};

    PorBanda p;
    if (e50 > 0 && total - e50 > 0)
        p.c50 = siFinito(10 * std::log10(e50 / (total - e50)));
    if (e80 > 0 && total - e80 > 0)
        p.c80 = siFinito(10 * std::log10(e80 / (total - e80)));
    p.d50 = siFinito(std::clamp(e50 / total, 0.0, 1.0));
    if (momento > 0)
        p.ts = siFinito(momento / total);
    return p;
}

std::vector<PorBanda> desdeIR(const std::vector<float>& ir, double fs)
{
    std::vector<PorBanda> bandas(Bandas::centros.size());
    if (ir.empty() || !(std::isfinite(fs) && fs > 0) || !DSP::esFinita(ir))
        return bandas;
    const auto& filtradas = DSP::octavasEnTaller(ir, {Bandas::centros.begin(), Bandas::centros.end()}, fs);
    for (std::size_t b = 0; b < bandas.size(); ++b)
        bandas[b] = banda(filtradas[b], fs);
    return bandas;
}

std::optional<double> stiTeorico(const std::vector<std::optional<double>>& t, const std::vector<double>& snr)
{
    constexpr int bandas = 7;
    std::array<std::optional<double>, bandas> tiempos{};
    bool alguno = false;
    for (int k = 0; k < bandas; ++k) {
        const std::size_t i = std::size_t(k) + 1;
        if (i < t.size() && t[i] && std::isfinite(*t[i]) && *t[i] > 0) {
            tiempos[std::size_t(k)] = t[i];
            alguno = true;
        }
    }
    if (!alguno)
        return std::nullopt;

    std::vector<double> mti;
    for (int k = 0; k < bandas; ++k) {
        // The nearest band with a time; of two equally far, the lower.
        double rt = 0;
        for (int d = 0; d < bandas; ++d) {
            if (k - d >= 0 && tiempos[std::size_t(k - d)]) {
                rt = *tiempos[std::size_t(k - d)];
                break;
            }
            if (k + d < bandas && tiempos[std::size_t(k + d)]) {
                rt = *tiempos[std::size_t(k + d)];
                break;
            }
        }
        const double factor = std::size_t(k) < std::min<std::size_t>(snr.size(), bandas)
                                  ? STI::factorDeRuido(snr[std::size_t(k)]) : 1.0;
        double suma = 0;
        for (double f : STI::modulaciones) {
            const double a = 2 * std::numbers::pi * f * rt / 13.8;
            suma += STI::indiceDeTransmision(factor / std::sqrt(1 + a * a));
        }
        mti.push_back(suma / double(STI::modulaciones.size()));
    }
    return siFinito(STI::combinar(mti));
}

std::optional<std::pair<double, double>> rango(Parametro p, const QString& uso)
{
    const bool habla = uso == QLatin1String("aula") || uso == QLatin1String("oficina")
                       || uso == QLatin1String("voz") || uso == QLatin1String("conferencia");
    const bool musica = uso == QLatin1String("culto") || uso == QLatin1String("musica");
    switch (p) {
    case Parametro::c50:
        if (habla)
            return std::pair{0.0, 10.0};
        break;
    case Parametro::c80:
        if (musica)
            return std::pair{-2.0, 2.0};
        break;
    case Parametro::d50:
        if (habla)
            return std::pair{0.5, 1.0};
        break;
    case Parametro::ts:
        break;
    }
    return std::nullopt;
}

} // namespace Claridad
