#include "Nucleo/Simulador/Sintesis.h"
#include "Nucleo/Simulador/Resonancia.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Simulador/Aleatorio.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/MitadesAltas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Simulador {

namespace {

constexpr double menosLn1000 = -6.907755278982137;  // exp(menosLn1000 · t / T) falls 60 dB in T
constexpr double tiempoMinimoDeCola = 0.15;
constexpr double entradaDeCola = 0.01;
constexpr double amplitudDeCola = 0.06;
constexpr float pesoDeBanda = 0.9f;
constexpr double amplitudDeModo = 0.012;
constexpr double pisoDeRuido = 2e-5;
constexpr double pi = std::numbers::pi;

double distancia(const Punto3& a, const Punto3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The index at which sound that travelled `metros` arrives, when it fits in `n`.
bool indiceDeLlegada(double metros, double fs, size_t n, size_t& indice)
{
    const double i = std::floor(fs * (metros / velocidadDelSonido + adelanto));
    if (!std::isfinite(i) || i < 0 || i >= double(n))
        return false;
    indice = size_t(i);
    return true;
}

// A missing or unusable band time reads as 0, which the floors below take over.
double tiempoCrudo(const std::vector<double>& tiempos, size_t banda)
{
    const double t = banda < tiempos.size() ? tiempos[banda] : 0;
    return std::isfinite(t) ? t : 0;
}

double tiempoDeBanda(const std::vector<double>& tiempos, size_t banda)
{
    return std::max(tiempoCrudo(tiempos, banda), tiempoMinimoDeCola);
}

// cos(π·n·p/extent); a mode with no half wave along an axis does not vary along it.
double forma(long long n, double p, double extension)
{
    if (n == 0)
        return 1;
    if (!(extension > 0))
        return 0;
    return std::cos(pi * double(n) * p / extension);
}

double formaEn(const ModoDeCaja& modo, const Punto3& p, const Escena& e)
{
    return forma(modo.n[0], p.x - e.xMin, e.largo) * forma(modo.n[1], p.y - e.yMin, e.ancho) *
           forma(modo.n[2], p.z, e.alto);
}

} // namespace

void sumar(std::vector<float>& salida, size_t desde, const Resonancia& modo, double fs)
{
    // A damped sinusoid is the imaginary part of a complex exponential: each sample is the
    // one before times a constant, so the loop needs no exp or sin. Four interleaved
    // lanes keep the multiplications independent; every `tramo` samples the lanes are
    // computed afresh, so rounding cannot build up.
    constexpr size_t carriles = 4;
    constexpr size_t tramo = 1024;
    const size_t n = salida.size();
    if (desde >= n || !(modo.tau > 0) || !(fs > 0))
        return;
    const double porMuestra = menosLn1000 / fs / modo.tau;
    // exp(porMuestra · k) is 10⁻⁶ (−120 dB) at k = ln(10⁻⁶) / porMuestra.
    const double audible = std::ceil(2 * menosLn1000 / porMuestra);
    const size_t fin = std::isfinite(audible) && audible < double(n - desde) ? desde + size_t(audible) : n;
    const double omega = 2 * pi * modo.f / fs;
    const double escala = std::exp(porMuestra * double(carriles));
    const double pasoRe = escala * std::cos(omega * double(carriles));
    const double pasoIm = escala * std::sin(omega * double(carriles));

    for (size_t inicio = desde; inicio < fin; inicio += tramo) {
        const size_t hasta = std::min(inicio + tramo, fin);
        double re[carriles], im[carriles];
        for (size_t k = 0; k < carriles; ++k) {
            const size_t m = inicio + k;
            const double decae = modo.amplitud * std::exp(menosLn1000 * (double(m - desde) / fs) / modo.tau);
            const double angulo = modo.fase + 2 * pi * modo.f * double(m) / fs;
            re[k] = decae * std::cos(angulo);
            im[k] = decae * std::sin(angulo);
        }
        size_t m = inicio;
        for (; m + carriles <= hasta; m += carriles) {
            for (size_t k = 0; k < carriles; ++k) {
                salida[m + k] += float(im[k]);
                const double r = re[k] * pasoRe - im[k] * pasoIm;
                im[k] = re[k] * pasoIm + im[k] * pasoRe;
                re[k] = r;
            }
        }
        for (size_t k = 0; m < hasta; ++m, ++k)
            salida[m] += float(im[k]);
    }
}

Punto3 imagen(const Escena& e, Plano plano)
{
    const Punto3& s = e.fuente;
    // The mirror planes are the box's own faces, wherever the outline lies on the plan.
    switch (plano) {
    case Plano::oeste: return {2 * e.xMin - s.x, s.y, s.z};
    case Plano::este: return {2 * (e.xMin + e.largo) - s.x, s.y, s.z};
    case Plano::norte: return {s.x, 2 * e.yMin - s.y, s.z};
    case Plano::sur: return {s.x, 2 * (e.yMin + e.ancho) - s.y, s.z};
    case Plano::piso: return {s.x, s.y, -s.z};
    case Plano::techo: return {s.x, s.y, 2 * e.alto - s.z};
    }
    return s;
}

std::vector<float> sintetizar(const Escena& e, double fs, double duracion, std::uint64_t semilla,
                              SumarResonancia sumarModo)
{
    DSP::limpiarMitadesAltas();
    if (!std::isfinite(fs) || !std::isfinite(duracion) || fs <= 0 || duracion <= 0)
        return {};
    const double muestrasPedidas = std::floor(fs * duracion);
    if (!(muestrasPedidas >= 1) || muestrasPedidas > 1e9)
        return {};
    const size_t n = size_t(muestrasPedidas);
    std::vector<float> salida(n, 0.0f);
    Aleatorio azar(semilla);

    const double r = distancia(e.fuente, e.microfono);
    size_t indice = 0;
    if (indiceDeLlegada(r, fs, n, indice))
        salida[indice] += 1.0f;

    for (Plano plano : {Plano::oeste, Plano::este, Plano::norte, Plano::sur, Plano::piso, Plano::techo}) {
        const double d = distancia(imagen(e, plano), e.microfono);
        const double alfa = std::clamp(e.alfa[size_t(plano)], 0.0, 1.0);
        if (d > 0 && indiceDeLlegada(d, fs, n, indice))
            salida[indice] += float(r / d * std::sqrt(1 - alfa));
    }

    const double inicio = std::floor(fs * (r / velocidadDelSonido + 2 * adelanto));
    const size_t cola = std::isfinite(inicio) && inicio >= 0 ? size_t(std::min(inicio, double(n))) : n;

    for (size_t b = 0; b < Bandas::centros.size(); ++b) {
        std::vector<float> banda(n, 0.0f);
        const double t60 = tiempoDeBanda(e.tiempos, b);
        for (size_t k = 0; cola + k < n; ++k) {
            const double t = double(k) / fs;
            const double envolvente = std::min(t / entradaDeCola, 1.0) * std::exp(menosLn1000 * t / t60);
            banda[cola + k] = float(envolvente * azar.gauss() * amplitudDeCola);
        }
        const std::vector<float> filtrada = DSP::octava(banda, Bandas::centros[b], fs);
        for (size_t i = 0; i < std::min(n, filtrada.size()); ++i)
            salida[i] += pesoDeBanda * filtrada[i];
    }

    for (const ModoDeCaja& modo : e.modos) {
        const double amplitud = formaEn(modo, e.fuente, e) * formaEn(modo, e.microfono, e) * modo.peso * amplitudDeModo;
        const double tau = modo.f < 90 ? std::max(tiempoCrudo(e.tiempos, 0), 0.2) * 1.3
                                       : std::max(tiempoCrudo(e.tiempos, 1), 0.2) * 1.15;
        // Drawn even when there is no tail, so the noise floor's numbers stay where they are.
        const double fase = 2 * pi * azar.uniforme();
        if (!std::isfinite(amplitud) || amplitud == 0 || !std::isfinite(modo.f))
            continue;
        sumarModo(salida, cola, {modo.f, fase, amplitud, tau}, fs);
    }

    for (size_t m = 0; m < n; ++m)
        salida[m] += float(pisoDeRuido * azar.gauss());
    return salida;
}

std::vector<float> sintetizar(const Escena& e, double fs, double duracion, std::uint64_t semilla)
{
    return sintetizar(e, fs, duracion, semilla, sumar);
}

} // namespace Simulador
