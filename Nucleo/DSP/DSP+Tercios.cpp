#include "Nucleo/DSP/DSP+Tercios.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace DSP {

namespace {

Complejo dividir(Complejo a, Complejo b)
{
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

bool positivo(double x)
{
    return std::isfinite(x) && x > 0;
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
    if (!positivo(centro) || !positivo(fs) || fraccion < 1)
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
    if (!positivo(centro))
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

std::vector<float> filtrar(const std::vector<float>& senal, const std::vector<Biquad>& secciones)
{
    std::vector<float> y = senal;
    for (const Biquad& s : secciones) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& muestra : y) {
            const double x = muestra;
            const double salida = s.b0 * x + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = salida;
            muestra = float(salida);
        }
    }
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
