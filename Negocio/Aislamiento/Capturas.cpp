/*
 * Turns recorded samples into the figures the insulation and office steps keep, and builds the
 * pink noise they play. Levels are computed in dBFS by band and then pass through the reference,
 * which adds the full-scale level and subtracts the calibration at the band's centre. Impulse
 * responses go instead through decay analysis, or through speech level and then speech index.
 * Nothing is kept between calls, and unusable values become absent entries, a −200 dBFS floor or
 * no result.
 */
#include "Negocio/Aislamiento/Capturas.h"

#include "Dominio/Aislamiento/QueSeMide.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Oficina/Recorrido.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/Analisis/OficinaAbierta.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>

namespace Pro {

namespace {

constexpr int kLog2DelPeriodo = 17;
constexpr std::uint64_t kSemillaDelRosa = 7;

} // namespace

// For example, −40 dBFS with 112 dB at full scale and a correction of 2 dB gives −40 + 112 − 2 =
// 70 dB; without a calibration it gives 72.
double Referencia::nivel(double dBFS, double centro) const
{
    return dBFS + splACeroDBFS - (calibracion ? calibracion->correccion(centro) : 0);
}

Aislamiento::ListaDeTercios calibrado(const std::vector<float>& muestras, double fs, const Referencia& referencia)
{
    const std::vector<double> dBFS = DSP::nivelesPorTercio(muestras, fs);
    Aislamiento::ListaDeTercios niveles(Tercios::cuantos);
    for (size_t k = 0; k < niveles.size() && k < dBFS.size(); ++k) {
        const double v = referencia.nivel(dBFS[k], Tercios::centros[k]);
        // An entry not written here stays absent, which also covers the bands a shorter result
        // lacks.
        if (std::isfinite(v))
            niveles[k] = v;
    }
    return niveles;
}

int periodosDeRosa(double fs)
{
    // At 48000 Hz, 8 × 48000 / 131072 = 2.93 rounds to 3 periods, about 8.2 s. The finite check
    // must precede the cast, since converting NaN to int is undefined.
    const double k = std::round(8 * fs / double(1 << kLog2DelPeriodo));
    if (!std::isfinite(k) || k < 2)
        return 2;
    return int(std::min(k, 1000.0));
}

std::vector<float> ruidoRosaDeNivel(double fs)
{
    const std::vector<float> periodo = DSP::ruidoRosa(kLog2DelPeriodo, fs, kSemillaDelRosa);
    std::vector<float> senal;
    const int veces = periodosDeRosa(fs);
    senal.reserve(periodo.size() * size_t(veces));
    for (int i = 0; i < veces; ++i)
        senal.insert(senal.end(), periodo.begin(), periodo.end());
    return senal;
}

std::vector<float> sinElPrimerSegundo(const std::vector<float>& grabacion, double fs)
{
    const double segundo = std::isfinite(fs) && fs > 0 ? std::floor(fs) : 0;
    // An invalid rate cuts nothing, while a recording of one second or less leaves nothing.
    if (segundo >= double(grabacion.size()))
        return {};
    return {grabacion.begin() + std::ptrdiff_t(segundo), grabacion.end()};
}

std::vector<std::optional<double>> tiemposUtiles(const std::vector<Decaimiento::Banda>& bandas)
{
    std::vector<std::optional<double>> tiempos;
    for (const Decaimiento::Banda& b : bandas) {
        std::optional<double> t;
        if (b.valida)
            t = b.t20 ? b.t20 : b.t30;
        if (t && !(std::isfinite(*t) && *t > 0))
            t.reset();
        // An unusable band still takes its place, so positions keep matching the octaves.
        tiempos.push_back(t);
    }
    return tiempos;
}

Aislamiento::ListaDeTercios reverberacionPorTercio(const std::vector<float>& ir, double fs,
                                                   const Decaimiento::Exigencia& exigencia)
{
    return Aislamiento::tercioDesdeOctavas(tiemposUtiles(Decaimiento::analizar(ir, fs, exigencia)));
}

std::vector<double> nivelesDeOficina(const std::vector<float>& muestras, double fs, const Referencia& referencia)
{
    const std::vector<double> centros(STI::octavas.begin(), STI::octavas.end());
    std::vector<std::vector<float>> bandas = DSP::octavas(muestras, centros, fs);
    bandas.resize(centros.size());
    std::vector<double> niveles;
    for (size_t k = 0; k < centros.size(); ++k) {
        double dBFS = -200;
        if (!bandas[k].empty()) {
            double suma = 0;
            for (float x : bandas[k])
                suma += double(x) * double(x);
            // The 1e-20 floor equals −200 dB, so digital silence reads like an empty band instead
            // of minus infinity.
            dBFS = 10 * std::log10(std::max(suma / double(bandas[k].size()), 1e-20));
        }
        const double v = referencia.nivel(dBFS, centros[k]);
        niveles.push_back(std::isfinite(v) ? v : referencia.nivel(-200, centros[k]));
    }
    return niveles;
}

std::optional<PuntoDeOficina> puntoDeOficina(const std::vector<float>& ir, double fs, double distancia,
                                             const std::optional<std::vector<double>>& ruidoOctavas,
                                             const std::optional<double>& ruidoA)
{
    // The speech level comes first because the signal-to-noise ratio handed to the index is built
    // from it.
    const std::vector<std::optional<double>> habla = OficinaAbierta::nivelDeHabla(ir, fs, distancia);
    const std::optional<double> hablaA = OficinaAbierta::ponderarA(habla);
    if (habla.empty() || !hablaA)
        return std::nullopt;
    const std::optional<STI::Resultado> indice =
        STI::desdeIR(ir, fs, Oficina::relacionSenalRuido(habla, ruidoOctavas, ruidoA));
    if (!indice || !std::isfinite(indice->sti) || !std::isfinite(*hablaA))
        return std::nullopt;
    return PuntoDeOficina{distancia, indice->sti, *hablaA};
}

} // namespace Pro
