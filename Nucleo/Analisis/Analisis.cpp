/*
 * Derives spectra, smoothed responses, waterfalls, energy-time curves and peaks from sample
 * vectors, keeping no state between calls. The power spectrum is the common base: the smoothed
 * response takes it once over the whole signal and averages powers, while the waterfall takes it
 * again for each delayed, windowed slice. The energy-time curve stays in the time domain and works
 * on an octave-filtered copy, and the peak search accepts a curve from elsewhere. Arguments are
 * checked before any sizing or indexing, because a NaN or a huge value must not reach a cast to an
 * integer.
 */
#include "Nucleo/Analisis/Analisis.h"

#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/Fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Analisis {

namespace {

bool positivo(double x)
{
    return std::isfinite(x) && x > 0;
}

bool finitos(const std::vector<double>& x)
{
    return std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
}

// Int(x) for a non-negative count, held within 0 … tope.
std::size_t cuenta(double x, std::size_t tope)
{
    const double t = std::trunc(x);
    // Written as a negation so that NaN gives 0 along with negatives and fractions below 1.
    if (!(t > 0))
        return 0;
    // Compared as doubles before the cast: converting an infinity or a value beyond size_t would
    // be undefined.
    return t >= double(tope) ? tope : std::size_t(t);
}

} // namespace

Espectro espectro(const std::vector<float>& senal, double fs, bool ventana, int relleno)
{
    const std::size_t n = senal.size();
    if (n == 0 || !positivo(fs) || relleno < 1 || !DSP::esFinita(senal))
        return {};
    // The limit is divided rather than n multiplied, so n·relleno cannot overflow before it is
    // checked.
    if (n > (std::size_t(1) << DSP::Fft::log2Maximo) / std::size_t(relleno))
        return {};
    const DSP::Fft::Plan* plan = DSP::Fft::Plan::de(DSP::Fft::log2Para(n * std::size_t(relleno)));
    if (!plan)
        return {};
    const std::size_t bins = plan->n() / 2;
    DSP::Fft::Memoria x = DSP::Fft::reservar(plan->floatsDeEspectro());
    DSP::Fft::Memoria s = DSP::Fft::reservar(plan->floatsDeEspectro());
    if (!x || !s)
        return {};
    for (std::size_t k = 0; k < n; ++k) {
        // 1 − cos has a mean square of 1.5, and 0.8165² · 1.5 ≈ 1, so the window keeps the mean
        // power of steady noise. The weight runs from 0 at k = 0 to 1.633 at n/2.
        const double w = ventana ? 0.8165 * (1 - std::cos(2 * std::numbers::pi * double(k) / double(n))) : 1.0;
        x[k] = float(w * senal[k]);
    }
    plan->directa(x.get(), s.get());

    Espectro e;
    e.df = fs / double(plan->n());
    e.db.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        double p;
        if (k == 0) {
            // DC and Nyquist share the first packed entry.
            const double dc = 2.0 * s[0], nyquist = 2.0 * s[2 * bins];
            // Level 0 is the sum of both powers, not the DC level alone; this is what keeps the
            // list at N/2 entries.
            p = dc * dc + nyquist * nyquist;
        } else {
            const double re = 2.0 * s[2 * k], im = 2.0 * s[2 * k + 1];
            p = re * re + im * im;
        }
        // The floor turns silence into −200 dB instead of −∞. A NaN passes through this max and is
        // caught by the check after the loop.
        e.db[k] = 10 * std::log10(std::max(p, 1e-20));
    }
    if (!finitos(e.db))
        return {};
    return e;
}

std::vector<double> frecuencias(int cuantas, double desde, double hasta)
{
    if (cuantas <= 0 || !positivo(desde) || !positivo(hasta))
        return {};
    // A single point would divide by cuantas − 1 = 0 below.
    if (cuantas == 1)
        return {desde};
    std::vector<double> f(static_cast<std::size_t>(cuantas));
    // Equal ratios between neighbours: 4 points from 20 to 20000 give 20, 200, 2000, 20000. With
    // hasta below desde the list descends.
    for (int i = 0; i < cuantas; ++i)
        f[std::size_t(i)] = desde * std::pow(hasta / desde, double(i) / double(cuantas - 1));
    if (!finitos(f))
        return {};
    return f;
}

std::vector<double> respuesta(const std::vector<float>& ir, double fs, double fraccion,
                              const std::vector<double>& puntos)
{
    if (!positivo(fraccion) || !finitos(puntos))
        return {};
    // No window: a Hann would weight the first sample by 0 and suppress the start of the response.
    const Espectro e = espectro(ir, fs, false, 1);
    if (e.db.empty())
        return {};
    std::vector<double> potencia(e.db.size());
    // Back to linear power, since averaging decibels would give a geometric mean and understate
    // peaks.
    for (std::size_t k = 0; k < potencia.size(); ++k)
        potencia[k] = std::pow(10.0, e.db[k] / 10);
    const std::size_t m = potencia.size();
    // Half the band as a ratio: fraccion = 3 gives 2^(1/6) ≈ 1.122, so the band around 1000 Hz
    // runs from about 891 to 1122 Hz.
    const double mitad = std::pow(2.0, 1 / (2 * fraccion));

    std::vector<double> s;
    s.reserve(puntos.size());
    for (double f : puntos) {
        const std::size_t lo = cuenta(f / mitad / e.df, m), hi = cuenta(mitad * f / e.df, m);
        // Bin 0 never takes part; a point whose band lies above Nyquist reads the last bin.
        const std::size_t i0 = std::min(std::max<std::size_t>(lo, 1), m - 1);
        // Never below i0, so a band narrower than one bin still averages one and the division has
        // a count of at least 1.
        const std::size_t i1 = std::min(std::max(hi, i0), m - 1);
        double suma = 0;
        for (std::size_t k = i0; k <= i1; ++k)
            suma += potencia[k];
        s.push_back(10 * std::log10(std::max(suma / double(i1 - i0 + 1), 1e-20)));
    }

    double referencia = 0;
    int enMedio = 0;
    for (std::size_t i = 0; i < puntos.size(); ++i)
        if (puntos[i] >= 250 && puntos[i] <= 4000) {
            referencia += s[i];
            ++enMedio;
        }
    // With no point in the middle range the reference stays 0 and the levels remain unnormalised.
    if (enMedio > 0)
        referencia /= enMedio;
    for (double& v : s)
        v -= referencia;
    if (!finitos(s))
        return {};
    return s;
}

// Invalid timing or samples return the frequency grid without slices, so callers must check
// rebanadas, not frecuencias.
Cascada cascada(const std::vector<float>& ir, double fs, double desde, double hasta, double pasoMS,
                double hastaMS, double ventanaMS, double inicioMS)
{
    Cascada c;
    c.frecuencias = frecuencias(120, desde, hasta);
    if (c.frecuencias.empty() || !positivo(fs) || !positivo(pasoMS) || !std::isfinite(hastaMS)
        || !positivo(ventanaMS) || !std::isfinite(inicioMS) || !DSP::esFinita(ir))
        return c;
    const std::size_t largo = std::max<std::size_t>(cuenta(fs * ventanaMS / 1000, std::size_t(1) << 24), 1);

    for (std::size_t paso = 0;; ++paso) {
        // Multiplied rather than accumulated, so rounding does not build up. The end is inclusive:
        // steps of 10 up to 300 make 31 slices if the response lasts that long.
        const double t = double(paso) * pasoMS;
        if (!(t <= hastaMS))
            break;
        const double inicioEnMuestras = std::trunc(fs * (inicioMS + t) / 1000);
        // Checked while still a double, before the cast to an index; it also ends the loop when
        // the response runs out before hastaMS.
        if (inicioEnMuestras < 0 || inicioEnMuestras >= double(ir.size()))
            break;
        const auto inicio = std::size_t(inicioEnMuestras);
        // Samples past the end stay zero, so every slice has the same length and thus the same bin
        // spacing.
        std::vector<float> segmento(largo, 0.0f);
        std::copy(ir.begin() + std::ptrdiff_t(inicio),
                  ir.begin() + std::ptrdiff_t(std::min(inicio + largo, ir.size())), segmento.begin());
        const Espectro e = espectro(segmento, fs, true, 8);
        if (e.db.empty())
            break;
        std::vector<double> rebanada;
        rebanada.reserve(c.frecuencias.size());
        const auto ultimo = std::ptrdiff_t(e.db.size()) - 1;
        for (double f : c.frecuencias) {
            // The nearest bin, clamped to the spectrum; the loudest of it and its neighbours is
            // kept, so a narrow resonance between grid points is less easily missed.
            const auto v = std::ptrdiff_t(std::clamp(std::round(f / e.df), 0.0, double(ultimo)));
            double mayor = e.db[std::size_t(std::max<std::ptrdiff_t>(v - 1, 0))];
            for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(v - 1, 0); k <= std::min(v + 1, ultimo); ++k)
                mayor = std::max(mayor, e.db[std::size_t(k)]);
            rebanada.push_back(mayor);
        }
        // Both lists grow together, after the last possible exit, so index i means the same slice
        // in each.
        c.rebanadas.push_back(std::move(rebanada));
        c.tiemposMS.push_back(t);
    }

    // One reference for all slices preserves the decay between them; a later slice that is louder
    // than the first goes above 0 dB.
    double referencia = 0;
    if (!c.rebanadas.empty() && !c.rebanadas.front().empty())
        referencia = *std::max_element(c.rebanadas.front().begin(), c.rebanadas.front().end());
    for (auto& r : c.rebanadas)
        for (double& v : r)
            v -= referencia;
    return c;
}

std::vector<double> energiaTiempo(const std::vector<float>& ir, double fs, double hastaMS)
{
    if (!positivo(fs) || !std::isfinite(hastaMS) || !DSP::esFinita(ir))
        return {};
    const std::size_t n = ir.size();
    const std::size_t w = std::max<std::size_t>(cuenta(fs * 1e-4, n), 1);
    // One window is added to the requested time, so hastaMS = 0 still yields a value when the
    // response is long enough.
    const std::size_t fin = std::min(w + cuenta(fs * hastaMS / 1000, n), n);
    // Filtering goes up to 10 ms past the last sample needed, which keeps the cut away from the
    // measured part without filtering the whole response.
    const std::size_t cubierto = std::min(fin + cuenta(fs * 0.01, n), n);
    const std::vector<float> banda =
        DSP::octava(std::vector<float>(ir.begin(), ir.begin() + std::ptrdiff_t(cubierto)), 2000, fs);
    if (banda.size() < fin)
        return {};

    std::vector<double> valores;
    // Only whole windows count; leftover samples before fin are dropped.
    for (std::size_t final = w; final <= fin; final += w) {
        float u = 0;
        for (std::size_t k = final - w; k < final; ++k)
            u = std::max(u, std::fabs(banda[k]) + 0.35f * std::fabs(ir[k]));
        // −180 dB is 20·log10(1e-9), so the floor joins the curve without a step.
        valores.push_back(u <= 1e-9f || !std::isfinite(u) ? -180.0 : 20 * std::log10(double(u)));
    }
    if (valores.empty())
        return valores;
    const double referencia =
        *std::max_element(valores.begin(), valores.begin() + std::ptrdiff_t(std::min<std::size_t>(30, valores.size())));
    for (double& v : valores)
        v -= referencia;
    return valores;
}

std::vector<Pico> picos(const std::vector<double>& curva, const std::vector<double>& en, double hasta,
                        double minimo)
{
    const std::size_t n = curva.size();
    if (n <= 4 || !finitos(curva) || !finitos(en) || std::isnan(hasta) || std::isnan(minimo))
        return {};
    // The curve and its frequencies may differ in length; only indices present in both are
    // compared.
    const std::size_t conFrecuencia = std::min(en.size(), n);
    std::vector<Pico> encontrados;
    for (std::size_t i = 2; i + 3 <= n && i < en.size(); ++i) {
        const double c = curva[i];
        // Skips rather than stops, so the frequencies need not be sorted. Zero or negative ones
        // would break the logarithm below.
        if (!(en[i] <= hasta) || !(en[i] > 0))
            continue;
        // Adjacent points may tie but those two away must be lower: a flat top of two points
        // reports both, one of three only its middle, and a wider one none.
        if (!(curva[i - 1] <= c && curva[i + 1] <= c && curva[i - 2] < c && curva[i + 2] < c))
            continue;
        std::vector<double> vecinos;
        for (std::size_t j = 0; j < conFrecuencia; ++j)
            if (j != i && en[j] > 0 && std::fabs(std::log2(en[j] / en[i])) <= 0.5)
                vecinos.push_back(curva[j]);
        if (vecinos.empty())
            continue;
        std::sort(vecinos.begin(), vecinos.end());
        // With an even count this is the upper of the two middle values: the third of four.
        const double mediana = vecinos[vecinos.size() / 2];
        // A peak of 6 dB over a median of 1 dB stands out by 5, and is kept for any minimo up to
        // and including 5.
        if (minimo <= c - mediana)
            encontrados.push_back({en[i], c});
    }
    return encontrados;
}

} // namespace Analisis
