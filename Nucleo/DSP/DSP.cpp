#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/DSP+DesdeCero.h"

#include "Nucleo/DSP/Fft.h"
#include "Nucleo/DSP/MayorMagnitud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>

namespace DSP {

bool esFinita(std::span<const float> senal)
{
    // Every analysis checks its bands more than once: a branch per sample would cost as much
    // as the analysis. A float is finite unless its exponent bits are all set; eight at a
    // time (two vectors of four) are checked without a branch, and a block holding a
    // non-finite one ends it.
    using Cuatro = std::uint32_t __attribute__((vector_size(16)));
    constexpr std::uint32_t exponente = 0x7f800000u;
    constexpr std::size_t bloque = 1024;
    const float* x = senal.data();
    const std::size_t n = senal.size();
    std::size_t k = 0;
    while (k + bloque <= n) {
        Cuatro malos[2]{};
        for (const std::size_t fin = k + bloque; k < fin; k += 8)
            for (int p = 0; p < 2; ++p) {
                Cuatro v;
                std::memcpy(&v, x + k + 4 * p, sizeof v);
                malos[p] |= Cuatro((v & exponente) == exponente);
            }
        const Cuatro juntos = malos[0] | malos[1];
        for (int l = 0; l < 4; ++l)
            if (juntos[l])
                return false;
    }
    for (; k < n; ++k)
        if (!std::isfinite(x[k]))
            return false;
    return true;
}

namespace {

// Int(fs·t) for the sample counts derived from a rate and a time, held below `tope`.
std::size_t muestras(double fs, double segundos, std::size_t tope)
{
    const double n = std::trunc(fs * segundos);
    if (!(n > 0))
        return 0;
    return n >= double(tope) ? tope : std::size_t(n);
}

// The linear convolution of a and b (both non-empty and finite) in the first
// na + nb − 1 floats of this thread's work array; null when the FFT cannot be
// prepared. Two arrays of the padded length serve the whole computation.
const float* convolucionAlineada(const std::vector<float>& a, const std::vector<float>& b)
{
    const Fft::Plan* plan = Fft::Plan::de(Fft::log2Para(a.size() + b.size() - 1));
    if (!plan)
        return nullptr;
    const std::size_t n = plan->n();
    const std::size_t floats = plan->floatsDeEspectro();
    const Fft::Taller t = Fft::taller(floats);
    if (!t.a)
        return nullptr;
    float* x = t.a;
    float* s = t.b;

    std::copy(b.begin(), b.end(), x);
    std::fill(x + b.size(), x + floats, 0.0f);
    plan->directa(x, s);
    std::copy(a.begin(), a.end(), x);
    std::fill(x + a.size(), x + floats, 0.0f);
    plan->directaEnSitio(x);

    // The product of the two spectra, with the 1/N of the inverse folded in.
    const float escala = 1.0f / float(n);
    for (std::size_t k = 0; k < floats; k += 2) {
        const float ar = x[k], ai = x[k + 1], br = s[k], bi = s[k + 1];
        x[k] = (ar * br - ai * bi) * escala;
        x[k + 1] = (ar * bi + ai * br) * escala;
    }
    plan->inversa(x, s);
    return s;
}

} // namespace

std::vector<float> convolucion(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.empty() || b.empty() || !esFinita(a) || !esFinita(b))
        return {};
    const float* c = convolucionAlineada(a, b);
    if (!c)
        return {};
    std::vector<float> resultado(c, c + a.size() + b.size() - 1);
    if (!esFinita(resultado))
        return {};
    return resultado;
}

std::vector<float> remuestrear(const std::vector<float>& senal, double de, double a)
{
    if (!esFinita(senal))
        return {};
    if (senal.empty() || !esPositivo(de) || !esPositivo(a) || std::fabs(de - a) <= 0.5)
        return senal;

    const double razon = de / a;
    const double cuantas = std::floor(double(senal.size()) / razon);
    if (!(cuantas >= 1) || cuantas > double(std::size_t(1) << Fft::log2Maximo))
        return {};
    const double fc = std::min(a / de, 1.0);
    const auto n = std::int64_t(senal.size());
    constexpr double pi = std::numbers::pi;

    std::vector<float> salida(static_cast<std::size_t>(cuantas));
    for (std::size_t i = 0; i < salida.size(); ++i) {
        const double p = razon * double(i);
        const auto i0 = std::int64_t(std::floor(p));
        double suma = 0;
        for (std::int64_t k = std::max<std::int64_t>(i0 - 15, 0); k <= std::min(i0 + 16, n - 1); ++k) {
            const double t = p - double(k);
            const double w = std::max(0.0, 0.42 + 0.5 * std::cos(pi * t / 16) + 0.08 * std::cos(2 * pi * t / 16));
            const double x = fc * pi * t;
            const double s = std::fabs(x) < 1e-9 ? 1.0 : std::sin(x) / x;
            suma += w * s * double(senal[std::size_t(k)]);
        }
        salida[i] = float(fc * suma);
    }
    return salida;
}

std::vector<float> inverso(const std::vector<float>& barrido, double f1, double f2, double duracion, double fs)
{
    if (barrido.empty() || !esFinita(barrido) || !esPositivo(f1) || !esPositivo(f2) || !esPositivo(duracion)
        || !esPositivo(fs))
        return {};
    const double r = std::log(f2 / f1);
    const std::size_t n = barrido.size();
    std::vector<float> inv(n);
    for (std::size_t j = 0; j < n; ++j)
        inv[j] = barrido[n - 1 - j] * float(std::exp(-(double(j) / fs) * r / duracion));

    float g = 1;
    const std::vector<float> prueba = convolucion(barrido, inv);
    if (!prueba.empty()) {
        g = 0;
        for (float v : prueba)
            g = std::max(g, std::fabs(v));
    }
    // A silent sweep has no inverse.
    if (!(g > 0))
        return {};
    for (float& v : inv)
        v /= g;
    if (!esFinita(inv))
        return {};
    return inv;
}

namespace {

// The transform size of the deconvolution: the inverse filter plus the first `primeras`
// samples of the response, never more than the whole convolution needs.
int log2DeBloque(std::size_t grabacion, std::size_t inverso, std::size_t primeras)
{
    const int completa = Fft::log2Para(grabacion + inverso - 1);
    const int bloque = Fft::log2Para(inverso + std::max<std::size_t>(primeras, 1) - 1);
    return bloque >= 0 && completa >= 0 ? std::min(bloque, completa) : -1;
}

// The filter's spectrum for that plan into `espectro` (floatsDeEspectro() floats),
// using `x` as scratch.
void transformarInverso(const Fft::Plan& plan, const std::vector<float>& inverso, float* x, float* espectro)
{
    std::copy(inverso.begin(), inverso.end(), x);
    std::fill(x + inverso.size(), x + plan.floatsDeEspectro(), 0.0f);
    plan.directa(x, espectro);
}

// Deconvolution by blocks (overlap-save): the response d[j] = c[nb − 1 + j] is
// needed only over the stretch searched for the peak and the requested length after
// it, so the transform spans the inverse filter plus that stretch rather than the
// whole convolution: half the size for the usual sweeps, and two arrays of it.
// The filter's spectrum is made once for all blocks, or taken ready-made.
class Deconvolucion {
public:
    Deconvolucion(const std::vector<float>& grabacion, const std::vector<float>& inverso, std::size_t primeras,
                  double fs, const EspectroDelInverso* hecho)
        : grabacion_(grabacion), inverso_(inverso)
    {
        plan_ = Fft::Plan::de(log2DeBloque(grabacion.size(), inverso.size(), primeras));
        if (!plan_)
            return;
        taller_ = Fft::taller(plan_->floatsDeEspectro());
        if (!taller_.a) {
            plan_ = nullptr;
            return;
        }
        if (hecho && hecho->bins && hecho->muestras == inverso.size() && hecho->fs == fs
            && hecho->log2n >= 0 && (std::size_t(1) << hecho->log2n) == plan_->n()) {
            espectro_ = hecho->bins.get();
            return;
        }
        propio_ = Fft::reservar(plan_->floatsDeEspectro());
        if (!propio_) {
            plan_ = nullptr;
            return;
        }
        transformarInverso(*plan_, inverso_, taller_.a, propio_.get());
        espectro_ = propio_.get();
    }

    bool preparada() const { return plan_ != nullptr; }
    // Samples of d that one block yields.
    std::size_t porBloque() const { return plan_->n() - inverso_.size() + 1; }

    // d[desde … desde + porBloque()), valid until the next call.
    const float* bloque(std::size_t desde)
    {
        const std::size_t n = plan_->n(), floats = plan_->floatsDeEspectro();
        float* x = taller_.a;
        float* y = taller_.b;
        const float* s = espectro_;
        const std::size_t hasta = std::min(desde + n, grabacion_.size());
        const std::size_t cuantas = desde < hasta ? hasta - desde : 0;
        std::copy(grabacion_.begin() + std::ptrdiff_t(desde), grabacion_.begin() + std::ptrdiff_t(desde + cuantas), x);
        std::fill(x + cuantas, x + floats, 0.0f);
        plan_->directaEnSitio(x);
        const float escala = 1.0f / float(n);
        for (std::size_t k = 0; k < floats; k += 2) {
            const float ar = x[k], ai = x[k + 1], br = s[k], bi = s[k + 1];
            x[k] = (ar * br - ai * bi) * escala;
            x[k + 1] = (ar * bi + ai * br) * escala;
        }
        // The circular convolution is the linear one from index nb − 1 on.
        plan_->inversa(x, y);
        return y + (inverso_.size() - 1);
    }

private:
    const std::vector<float>& grabacion_;
    const std::vector<float>& inverso_;
    const Fft::Plan* plan_ = nullptr;
    Fft::Taller taller_;
    Fft::Memoria propio_;
    const float* espectro_ = nullptr;
};

} // namespace

bool EspectroDelInverso::operator==(const EspectroDelInverso& otro) const
{
    if (muestras != otro.muestras || fs != otro.fs || log2n != otro.log2n || !bins != !otro.bins)
        return false;
    if (!bins || bins == otro.bins)
        return true;
    const std::size_t floats = (std::size_t(1) << log2n) + 2;
    return std::equal(bins.get(), bins.get() + floats, otro.bins.get());
}

EspectroDelInverso espectroDelInverso(const std::vector<float>& inverso, double fs)
{
    EspectroDelInverso e;
    if (inverso.empty() || !esPositivo(fs) || !esFinita(inverso))
        return e;
    // Sized for a recording of at least the filter plus a second; a shorter one makes its own.
    const std::size_t primeras = muestras(fs, 1.0, std::size_t(1) << Fft::log2Maximo);
    const Fft::Plan* plan = Fft::Plan::de(log2DeBloque(inverso.size() + primeras, inverso.size(), primeras));
    if (!plan)
        return e;
    Fft::Memoria x = Fft::reservar(plan->floatsDeEspectro());
    Fft::Memoria bins = Fft::reservar(plan->floatsDeEspectro());
    if (!x || !bins)
        return e;
    transformarInverso(*plan, inverso, x.get(), bins.get());
    e.muestras = inverso.size();
    e.fs = fs;
    e.log2n = Fft::log2Para(plan->n());
    e.bins = std::shared_ptr<const float>(bins.release(), Fft::Liberar{});
    return e;
}

RespuestaAlImpulso respuestaAlImpulso(const std::vector<float>& grabacion, const std::vector<float>& inverso,
                                      double fs, double largo, double busqueda)
{
    return respuestaAlImpulsoConEspectro(grabacion, inverso, fs, largo, EspectroDelInverso{}, busqueda);
}

namespace {

bool deconvoluble(const std::vector<float>& grabacion, const std::vector<float>& inverso, double fs, double largo,
                  double busqueda)
{
    return !grabacion.empty() && !inverso.empty() && esPositivo(fs) && std::isfinite(largo) && largo >= 0
        && esPositivo(busqueda) && esFinita(grabacion) && esFinita(inverso);
}

// The index of the largest magnitude among d[0 … primeras); none when it is not a
// positive finite number.
std::optional<std::size_t> picoEn(const float* d, std::size_t primeras)
{
    const Mayor pico = mayorMagnitud({d, primeras});
    if (!(pico.magnitud > 0) || !std::isfinite(pico.magnitud))
        return std::nullopt;
    return pico.indice;
}

} // namespace

namespace {

// What both responses start from: the recording's deconvolution ready for its blocks, the
// samples searched for the direct sound, and where a response of `largo` seconds is cut
// around the peak found.
struct Arranque {
    Arranque(const std::vector<float>& grabacion, const std::vector<float>& inverso, double fs, double largo,
             const EspectroDelInverso& espectro, double busqueda)
        : fs(fs), largo(largo), n(grabacion.size()), primeras(muestras(fs, busqueda, n))
    {
        if (deconvoluble(grabacion, inverso, fs, largo, busqueda))
            deconvolucion.emplace(grabacion, inverso, primeras, fs, &espectro);
    }
    bool preparado() const { return deconvolucion && deconvolucion->preparada(); }

    // From 2 ms before the peak, `largo` seconds within the recording.
    std::pair<std::size_t, std::size_t> corte(std::size_t pico) const
    {
        const std::size_t antes = muestras(fs, 0.002, n);
        const std::size_t inicio = pico > antes ? pico - antes : 0;
        return {inicio, inicio + std::min(muestras(fs, largo, n), n - inicio)};
    }

    double fs, largo;
    std::size_t n, primeras;
    std::optional<Deconvolucion> deconvolucion;
};

} // namespace

RespuestaAlImpulso respuestaAlImpulsoConEspectro(const std::vector<float>& grabacion,
                                                 const std::vector<float>& inverso, double fs, double largo,
                                                 const EspectroDelInverso& espectro, double busqueda)
{
    // Lag zero of the deconvolution becomes index 0; d holds as many samples as the recording.
    Arranque arranque(grabacion, inverso, fs, largo, espectro, busqueda);
    if (!arranque.preparado())
        return {};
    Deconvolucion& deconvolucion = *arranque.deconvolucion;
    const std::size_t porBloque = deconvolucion.porBloque();
    const float* d = deconvolucion.bloque(0);
    const auto hallado = picoEn(d, arranque.primeras);
    if (!hallado)
        return {};
    const std::size_t pico = *hallado;
    const auto [inicio, fin] = arranque.corte(pico);
    RespuestaAlImpulso r;
    r.ir.reserve(fin - inicio);
    r.ir.assign(d + inicio, d + std::min(fin, porBloque));
    for (std::size_t desde = porBloque; desde < fin; desde += porBloque) {
        d = deconvolucion.bloque(desde);
        const std::size_t de = std::max(inicio, desde);
        r.ir.insert(r.ir.end(), d + (de - desde), d + (std::min(fin, desde + porBloque) - desde));
    }
    r.retraso = int(pico);
    if (!esFinita(r.ir))
        return {};
    return r;
}

RespuestaAlImpulso respuestaYDesdeCero(const std::vector<float>& grabacion, const std::vector<float>& inverso,
                                      double fs, double largo, const EspectroDelInverso& espectro, double busqueda,
                                      std::vector<float>& desdeCero, std::size_t& inicio)
{
    // (The list is not cleared first: grown again from nothing, its samples would all be
    // zeroed before the transforms overwrite them.)
    inicio = 0;
    // The blocks are those of the response alone, so it comes out as it would by itself.
    Arranque arranque(grabacion, inverso, fs, largo, espectro, busqueda);
    if (!arranque.preparado()) {
        desdeCero.clear();
        return {};
    }
    Deconvolucion& deconvolucion = *arranque.deconvolucion;
    const std::size_t porBloque = deconvolucion.porBloque();
    const std::size_t todas = std::max(muestras(fs, busqueda + largo, arranque.n), arranque.primeras);
    // The first block holds the whole search (the block is sized for it), so the peak, and
    // with it the blocks the response needs, are known after one transform. A pair of
    // transforms costs more than all the rest of a take's analysis: the checks read as far
    // as those blocks reach, never a block more for the last few milliseconds of the tail.
    desdeCero.resize(std::min(todas, porBloque));
    const float* d = deconvolucion.bloque(0);
    std::copy(d, d + desdeCero.size(), desdeCero.begin());
    // Without a peak there is no response, and the checks read the whole stretch.
    const auto hallado = picoEn(desdeCero.data(), arranque.primeras);
    std::size_t fin = 0, hasta = todas;
    if (hallado) {
        std::tie(inicio, fin) = arranque.corte(*hallado);
        const std::size_t bloques = std::max<std::size_t>(1, (fin + porBloque - 1) / porBloque);
        hasta = std::min(todas, bloques * porBloque);
    }
    desdeCero.resize(hasta);
    for (std::size_t desde = porBloque; desde < hasta; desde += porBloque) {
        d = deconvolucion.bloque(desde);
        std::copy(d, d + (std::min(hasta, desde + porBloque) - desde), desdeCero.begin() + std::ptrdiff_t(desde));
    }
    if (!esFinita(desdeCero)) {
        desdeCero.clear();
        inicio = 0;
        return {};
    }
    if (!hallado)
        return {};
    RespuestaAlImpulso r;
    r.ir.assign(desdeCero.begin() + std::ptrdiff_t(inicio), desdeCero.begin() + std::ptrdiff_t(fin));
    r.retraso = int(*hallado);
    return r;
}

std::vector<float> respuestaPeriodica(const std::vector<float>& grabacion, const std::vector<float>& periodo,
                                      double fs, double largo)
{
    const std::size_t p = periodo.size();
    if (p < 2 || (p & (p - 1)) != 0 || !esPositivo(fs) || !std::isfinite(largo) || largo < 0
        || !esFinita(grabacion) || !esFinita(periodo))
        return {};
    const Fft::Plan* plan = Fft::Plan::de(Fft::log2Para(p));
    if (!plan)
        return {};

    // Skip 200 ms and then one whole period, so the room has reached its steady state.
    const std::size_t salto = muestras(fs, 0.2, grabacion.size()) + p;
    const std::size_t floats = plan->floatsDeEspectro();
    Fft::Memoria promedio = Fft::reservar(floats);
    Fft::Memoria x = Fft::reservar(floats);
    Fft::Memoria y = Fft::reservar(floats);
    Fft::Memoria senal = Fft::reservar(floats);
    if (!promedio || !x || !y || !senal)
        return {};
    std::size_t m = 0;
    for (std::size_t s = salto; s + p <= grabacion.size(); s += p, ++m)
        for (std::size_t i = 0; i < p; ++i)
            promedio[i] += grabacion[s + i];
    if (m == 0)
        return {};
    for (std::size_t i = 0; i < p; ++i)
        promedio[i] /= float(m);

    std::copy(periodo.begin(), periodo.end(), senal.get());
    plan->directa(senal.get(), x.get());
    plan->directa(promedio.get(), y.get());

    // Bins where the played period carries (almost) nothing are left out rather than amplified.
    double techo = 0;
    for (std::size_t k = 0; k < p / 2; ++k)
        techo = std::max(techo, double(x[2 * k]) * double(x[2 * k]));
    const double epsilon = 1e-8 * techo;

    Fft::Memoria h = std::move(promedio);
    std::fill(h.get(), h.get() + floats, 0.0f);
    for (std::size_t k = 1; k < p / 2; ++k) {
        const double xr = x[2 * k], xi = x[2 * k + 1], yr = y[2 * k], yi = y[2 * k + 1];
        const double d = xr * xr + xi * xi;
        if (d > epsilon) {
            h[2 * k] = float((xr * yr + xi * yi) / d);
            h[2 * k + 1] = float((xr * yi - yr * xi) / d);
        }
    }
    plan->inversa(h.get(), senal.get());
    const float escala = 1.0f / float(p);
    std::size_t pico = 0;
    float mayor = 0;
    for (std::size_t i = 0; i < p; ++i) {
        senal[i] *= escala;
        const float v = std::fabs(senal[i]);
        if (v > mayor) {
            mayor = v;
            pico = i;
        }
    }
    if (!(mayor > 0) || !std::isfinite(mayor))
        return {};

    const std::size_t largoEnMuestras = muestras(fs, largo, p);
    if (largoEnMuestras == 0)
        return {};
    const std::size_t antes = muestras(fs, 0.002, p) % p;
    const std::size_t inicio = (pico + p - antes) % p;
    std::vector<float> ir(largoEnMuestras);
    for (std::size_t i = 0; i < ir.size(); ++i)
        ir[i] = senal[(inicio + i) % p];
    if (!esFinita(ir))
        return {};
    return ir;
}

std::vector<float> ruidoRosa(int log2n, double fs, std::uint64_t semilla)
{
    if (log2n < 1 || log2n > Fft::log2Maximo || !esPositivo(fs))
        return {};
    const Fft::Plan* plan = Fft::Plan::de(log2n);
    if (!plan)
        return {};
    const std::size_t n = plan->n();
    Fft::Memoria espectro = Fft::reservar(plan->floatsDeEspectro());
    Fft::Memoria senal = Fft::reservar(n);
    if (!espectro || !senal)
        return {};

    std::uint64_t estado = semilla;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double f = fs * double(k) / double(n);
        if (f < 20 || f > 20000)
            continue;
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        const double fase = 2 * std::numbers::pi * double(estado >> 11) / 9007199254740992.0;
        espectro[2 * k] = float(std::cos(fase) / std::sqrt(f));
        espectro[2 * k + 1] = float(std::sin(fase) / std::sqrt(f));
    }
    plan->inversa(espectro.get(), senal.get());

    double pico = 0;
    for (std::size_t i = 0; i < n; ++i)
        pico = std::max(pico, double(std::fabs(senal[i])));
    // No bin between 20 Hz and 20 kHz: there is no noise to give.
    if (!(pico > 0) || !std::isfinite(pico))
        return {};
    std::vector<float> ruido(n);
    for (std::size_t i = 0; i < n; ++i)
        ruido[i] = float(0.5 * double(senal[i]) / pico);
    return ruido;
}

} // namespace DSP
