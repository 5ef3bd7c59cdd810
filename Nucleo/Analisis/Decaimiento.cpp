#include "Nucleo/Analisis/Decaimiento.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/Carriles.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/MitadesAltas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Decaimiento {

QJsonObject Exigencia::aJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("margenT20"), Json::valor(margenT20));
    o.insert(QStringLiteral("margenT30"), Json::valor(margenT30));
    o.insert(QStringLiteral("r2Minimo"), Json::valor(r2Minimo));
    o.insert(QStringLiteral("dobleMaximo"), Json::valor(dobleMaximo));
    return o;
}

Exigencia Exigencia::deJson(const QJsonObject& objeto)
{
    Exigencia e;
    e.margenT20 = Json::numero(objeto, QStringLiteral("margenT20"));
    e.margenT30 = Json::numero(objeto, QStringLiteral("margenT30"));
    e.r2Minimo = Json::numero(objeto, QStringLiteral("r2Minimo"));
    e.dobleMaximo = Json::numero(objeto, QStringLiteral("dobleMaximo"));
    return e;
}

size_t qHash(const Banda& b, size_t semilla)
{
    const auto opcional = [](const std::optional<double>& v) { return v ? ::qHash(*v) ^ 0x9e3779b9u : size_t(0); };
    semilla = qHashMulti(semilla, b.centro, b.margen, opcional(b.t20), opcional(b.t30), opcional(b.edt), b.r2,
                         b.valida, b.motivo.value_or(QString()), b.motivo.has_value(), b.dobPendiente);
    return qHashRange(b.curva.begin(), b.curva.end(), semilla);
}

size_t qHash(const Exigencia& e, size_t semilla)
{
    return qHashMulti(semilla, e.margenT20, e.margenT30, e.r2Minimo, e.dobleMaximo);
}

namespace {

const char* const muyCorta = "la respuesta es muy corta";
const char* const noValida = "la respuesta no es válida";

bool positivo(double x)
{
    return std::isfinite(x) && x > 0;
}

Banda rechazada(double centro, const char* motivo)
{
    Banda b;
    b.centro = centro;
    b.motivo = QString::fromUtf8(motivo);
    return b;
}

// Rounding to the nearest integer, halves away from zero, held within ±2^52.
double redondo(double x)
{
    return std::round(std::clamp(x, -4503599627370496.0, 4503599627370496.0));
}

struct Ajuste {
    double tiempo = 0;
    double r2 = 0;
};

// Least-squares line on the decay curve between the first points at or below
// `desde` and `hasta` dB; the time for 60 dB of that slope.
std::optional<Ajuste> ajuste(const std::vector<double>& curva, double desde, double hasta, double segundosPorVentana)
{
    const auto primero = [&](double nivel) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < curva.size(); ++k)
            if (curva[k] <= nivel)
                return k;
        return std::nullopt;
    };
    const auto j = primero(desde), i = primero(hasta);
    if (!j || !i || *i <= *j + 3)
        return std::nullopt;
    const double cuantos = double(*i - *j + 1);
    double mt = 0, my = 0;
    for (std::size_t m = *j; m <= *i; ++m) {
        mt += double(m) * segundosPorVentana;
        my += curva[m];
    }
    mt /= cuantos;
    my /= cuantos;
    double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t m = *j; m <= *i; ++m) {
        const double dt = double(m) * segundosPorVentana - mt, dy = curva[m] - my;
        sxx += dt * dt;
        syy += dy * dy;
        sxy += dt * dy;
    }
    if (!(sxx > 0) || !(syy > 0) || !(sxy / sxx < 0))
        return std::nullopt;
    const Ajuste a{-60 / (sxy / sxx), sxy * sxy / (sxx * syy)};
    if (!std::isfinite(a.tiempo) || !std::isfinite(a.r2))
        return std::nullopt;
    return a;
}

QString conFormato(const char* texto, double a)
{
    return QString::asprintf(Idioma::traducir(QString::fromUtf8(texto)).toUtf8().constData(), a);
}

QString conFormato(const char* texto, double a, double b)
{
    return QString::asprintf(Idioma::traducir(QString::fromUtf8(texto)).toUtf8().constData(), a, b);
}

// Why no T20 line could be fitted: a curve that stays above −25 dB has not decayed
// enough, while one that crosses −5 to −25 dB in fewer than five windows (a dry loop, a
// cable) has no decay to measure at all, and saying it "does not reach" would contradict
// the curve drawn beside it.
QString sinRecta(const std::vector<double>& curva, double segundosPorVentana)
{
    const auto primero = [&](double nivel) {
        return std::find_if(curva.begin(), curva.end(), [nivel](double v) { return v <= nivel; });
    };
    const auto desde = primero(-5), hasta = primero(-25);
    if (hasta == curva.end())
        return QString::fromUtf8("el decaimiento no llega a −25 dB");
    const double ms = double(hasta - desde + 1) * segundosPorVentana * 1000;
    return conFormato("no hay decaimiento que medir · cae 20 dB en menos de %.0f ms", ms);
}

// The mean energy of each window of g samples, A·L samples at a time into separate sums:
// only the order of the additions differs from one sum per window. (Eight lanes keep two
// sums, so that a window of 240 samples is whole runs of them.)
template <int L>
[[gnu::always_inline]] inline void energiasEn(const float* x, std::size_t g, std::size_t ventanas, double* e)
{
    using V = DSP::Carriles::Dobles<L>;
    constexpr int A = L == 8 ? 2 : 4;
    for (std::size_t k = 0; k < ventanas; ++k) {
        const float* y = x + k * g;
        V sumas[A]{};
        std::size_t i = DSP::Carriles::enVectores<L, A>(
            y, g, [&](int a, const V& v) __attribute__((always_inline)) { sumas[a] += v * v; });
        V suma = sumas[0];
#pragma GCC unroll 4
        for (int a = 1; a < A; ++a)
            suma += sumas[a];
        double s = 0;
        for (int l = 0; l < L; ++l)
            s += suma[l];
        for (; i < g; ++i)
            s += double(y[i]) * double(y[i]);
        e[k] = s / double(g);
    }
}

__attribute__((target("avx512f"))) void energias8(const float* x, std::size_t g, std::size_t ventanas, double* e)
{
    energiasEn<8>(x, g, ventanas, e);
}

__attribute__((target("avx2"))) void energias4(const float* x, std::size_t g, std::size_t ventanas, double* e)
{
    energiasEn<4>(x, g, ventanas, e);
}

void energiasDeVentanas(const float* x, std::size_t g, std::size_t ventanas, double* e)
{
    switch (DSP::Carriles::anchura()) {
    case 8:
        return energias8(x, g, ventanas, e);
    case 4:
        return energias4(x, g, ventanas, e);
    default:
        return energiasEn<2>(x, g, ventanas, e);
    }
}

} // namespace

Banda analizarBanda(std::span<const float> x, double centro, double fs, const Exigencia& exigencia)
{
    if (!positivo(fs))
        return rechazada(centro, noValida);
    const std::size_t n = x.size();
    if (double(n) <= std::trunc(0.3 * fs))
        return rechazada(centro, DSP::esFinita(x) ? muyCorta : noValida);

    // 5 ms windows.
    const std::size_t g = std::max<std::size_t>(std::size_t(std::min(std::trunc(0.005 * fs), double(n))), 1);
    const std::size_t ventanas = n / g;
    if (ventanas < 21)
        return rechazada(centro, DSP::esFinita(x) ? muyCorta : noValida);
    std::vector<double> e(ventanas);
    energiasDeVentanas(x.data(), g, ventanas, e.data());
    // No separate pass for non-finite samples: the square of a finite float is finite in
    // double precision, so a window's energy is finite exactly when its samples are. The
    // few samples past the last window are looked at on their own.
    const bool finita = std::all_of(e.begin(), e.end(), [](double v) { return std::isfinite(v); })
                        && std::all_of(x.begin() + std::ptrdiff_t(ventanas * g), x.end(),
                                       [](float v) { return std::isfinite(v); });
    if (!finita)
        return rechazada(centro, noValida);

    const auto promedio = [&](double desde, double hasta) {
        const auto a = std::size_t(std::clamp(desde, 0.0, double(ventanas)));
        const auto b = std::size_t(std::clamp(hasta, 0.0, double(ventanas)));
        if (a >= b)
            return 1e-30;
        double s = 0;
        for (std::size_t k = a; k < b; ++k)
            s += e[k];
        return std::max(s / double(b - a), 1e-30);
    };
    const std::size_t inicioDelRuido = ventanas - ventanas / 10;
    double ruido = promedio(double(inicioDelRuido), double(ventanas));

    // The direct sound is looked for in the first 100 ms only.
    std::size_t h = 0;
    for (std::size_t k = 1; k < 20; ++k)
        if (e[k] > e[h])
            h = k;
    const double pico = std::max(e[h], 1e-30);
    // Each window's level, in dB under the peak, worked out the first time it is asked for:
    // the search below stops where the decay meets the noise, and a long take's windows past
    // that point would cost a logarithm each for nothing.
    std::vector<double> nivel(ventanas);
    std::size_t conNivel = 0;
    const auto nivelEn = [&](std::size_t k) {
        for (; conNivel <= k; ++conNivel)
            nivel[conNivel] = 10 * std::log10(std::max(e[conNivel] / pico, 1e-30));
        return nivel[k];
    };

    // Where the decay meets the noise, refined together with the noise estimate.
    std::size_t cruce = 0;
    double pendiente = 0;
    bool ajustada = false;
    for (int ronda = 0; ronda < 6; ++ronda) {
        const double nd = 10 * std::log10(ruido / pico);
        std::size_t k = h + 1;
        while (k < ventanas && !(nivelEn(k) <= nd + 10))
            ++k;
        if (k >= ventanas || k - h < 4)
            break;
        const double cuantos = double(k - h + 1);
        double mx = 0, my = 0;
        for (std::size_t i = h; i <= k; ++i) {
            mx += double(i);
            my += nivel[i];
        }
        mx /= cuantos;
        my /= cuantos;
        double sxx = 0, sxy = 0;
        for (std::size_t i = h; i <= k; ++i) {
            sxx += (double(i) - mx) * (double(i) - mx);
            sxy += (double(i) - mx) * (nivel[i] - my);
        }
        if (!(sxx > 0))
            break;
        const double s = sxy / sxx;
        if (!(s < 0))
            break;
        const double corte = my - s * mx;
        const double u = std::min(std::max(redondo((nd - corte) / s), double(k)), double(ventanas));
        const double tramo = redondo(-10 / s);
        const double nuevo = promedio(std::min(u + tramo, double(inicioDelRuido)), double(ventanas));
        pendiente = s;
        ajustada = true;
        const auto nuevoCruce = std::size_t(u);
        if (std::fabs(nuevo / ruido - 1) < 0.02 && nuevoCruce == cruce) {
            ruido = nuevo;
            break;
        }
        cruce = nuevoCruce;
        ruido = nuevo;
    }

    Banda b;
    b.centro = centro;
    b.margen = 10 * std::log10(pico / ruido);

    // Backward integration of the noise-compensated energies, with the energy the
    // truncation cut off restored along the fitted slope.
    const std::size_t m = std::max<std::size_t>(cruce, 1);
    std::vector<double> limpia(m);
    for (std::size_t k = 0; k < m; ++k)
        limpia[k] = std::max(e[k] - ruido, 0.0);
    double cola = 0;
    if (ajustada && pendiente < 0) {
        const double q = std::pow(10.0, pendiente / 10);
        if (q < 1)
            cola = q * limpia[m - 1] / (1 - q);
    }
    std::vector<double> integral(m);
    double acumulada = cola;
    for (std::size_t k = m; k-- > 0;) {
        acumulada += limpia[k];
        integral[k] = acumulada;
    }
    const double total = std::max(integral[0], 1e-30);
    b.curva.resize(m);
    for (std::size_t k = 0; k < m; ++k)
        b.curva[k] = 10 * std::log10(std::max(integral[k] / total, 1e-12));
    if (!std::isfinite(b.margen) || !std::all_of(b.curva.begin(), b.curva.end(), [](double v) { return std::isfinite(v); }))
        return rechazada(centro, noValida);

    const double segundosPorVentana = double(g) / fs;
    std::optional<Ajuste> t20;
    if (exigencia.margenT20 <= b.margen)
        t20 = ajuste(b.curva, -5, -25, segundosPorVentana);
    if (exigencia.margenT30 <= b.margen)
        if (auto t30 = ajuste(b.curva, -5, -35, segundosPorVentana))
            b.t30 = t30->tiempo;
    if (auto edt = ajuste(b.curva, 0, -10, segundosPorVentana))
        b.edt = edt->tiempo;
    b.r2 = t20 ? t20->r2 : 0;

    if (!(exigencia.margenT20 <= b.margen)) {
        b.motivo = conFormato("margen de %.0f dB · pide %.0f", b.margen, exigencia.margenT20);
    } else if (!t20) {
        b.motivo = sinRecta(b.curva, segundosPorVentana);
    } else {
        if (t20->r2 < exigencia.r2Minimo)
            b.motivo = conFormato("la recta no ajusta · r² %.3f", t20->r2);
        else
            b.t20 = t20->tiempo;
        b.dobPendiente = b.t30 && std::fabs(t20->tiempo - *b.t30) / t20->tiempo > exigencia.dobleMaximo;
    }
    b.valida = !b.motivo;
    return b;
}

namespace {

template <class Lista>
std::vector<Banda> tramo(const std::vector<Lista>& filtradas, std::size_t desde, std::size_t largo, double fs,
                         const Exigencia& exigencia)
{
    DSP::limpiarMitadesAltas();
    std::vector<Banda> bandas;
    for (std::size_t b = 0; b < Bandas::centros.size(); ++b) {
        const double centro = Bandas::centros[b];
        if (!positivo(fs) || b >= filtradas.size() || filtradas[b].size() < desde + largo)
            bandas.push_back(rechazada(centro, noValida));
        else
            bandas.push_back(analizarBanda(std::span<const float>(filtradas[b]).subspan(desde, largo), centro, fs, exigencia));
    }
    return bandas;
}

} // namespace

std::vector<Banda> analizar(const std::vector<float>& ir, double fs, const Exigencia& exigencia)
{
    DSP::limpiarMitadesAltas();
    if (!positivo(fs) || !DSP::esFinita(ir))
        return tramo(std::vector<DSP::Muestras>{}, 0, ir.size(), fs, exigencia);
    return tramo(DSP::octavasEnTaller(ir, {Bandas::centros.begin(), Bandas::centros.end()}, fs), 0, ir.size(), fs,
                 exigencia);
}

std::vector<Banda> analizarTramo(const std::vector<std::vector<float>>& filtradas, std::size_t desde,
                                 std::size_t largo, double fs, const Exigencia& exigencia)
{
    return tramo(filtradas, desde, largo, fs, exigencia);
}

std::vector<float> irSintetica(double t, double duracion, double fs, std::uint64_t semilla)
{
    if (!positivo(t) || !positivo(duracion) || !positivo(fs) || duracion * fs > double(1u << 30))
        return {};
    const std::size_t n = std::max<std::size_t>(std::size_t(duracion * fs), 1);
    std::vector<float> x(n, 0.0f);
    std::uint64_t estado = semilla;
    for (double f : Bandas::centros) {
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        const double fase = 2 * std::numbers::pi * double(estado >> 11) / 9007199254740992.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double tj = double(j) / fs;
            x[j] += float(0.1 * std::exp(-6.907755278982138 * tj / t)
                          * std::sin(fase + 2 * std::numbers::pi * f * double(j) / fs));
        }
    }
    x[0] += 4;
    return x;
}

} // namespace Decaimiento
