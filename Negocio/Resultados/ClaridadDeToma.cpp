/*
 * Turns a take's impulse response, or failing that its decay times, into clarity figures per
 * octave band and one STI value, and averages those over takes. The cache is the way in for a
 * single take: it asks the store for the response, measures it if there is one and otherwise
 * estimates from `t20`. The sweep and position averages work on results already computed, and skip
 * absent figures instead of counting them as zero. Ts is held in seconds and becomes milliseconds
 * only when read through `valor`.
 */
#include "Negocio/Resultados/ClaridadDeToma.h"

#include "Dominio/Json/Casos.h"
#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Resultados {

namespace {

constexpr int bandas = 8;

std::optional<double> media(double suma, int cuantos)
{
    return cuantos > 0 ? std::optional<double>(suma / cuantos) : std::nullopt;
}

} // namespace

Claridad::PorBanda estimada(std::optional<double> t)
{
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!t || !(*t > 0) || !std::isfinite(*t))
        return {};
    const auto db = [](double x) -> std::optional<double> {
        const double v = 10 * std::log10(std::expm1(x));
        // A very short t overflows expm1 to infinity; the figure is then left absent.
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    };
    // An exponential decay loses 60 dB in t, so its energy falls as exp(-13.82·τ/t); 0.691 and
    // 1.1056 are 13.82 times 0.05 s and 0.08 s. For t = 0.5 s the C50 exponent is 1.382, which
    // gives C50 ≈ 4.7 dB, D50 ≈ 0.75 and Ts ≈ 0.036 s.
    Claridad::PorBanda b;
    b.c50 = db(0.691 / *t);
    b.c80 = db(1.1056 / *t);
    b.d50 = 1 - std::exp(-0.691 / *t);
    b.ts = *t / 13.82;
    return b;
}

std::optional<ClaridadDeToma> claridadEstimada(const std::vector<std::optional<double>>& t20)
{
    if (std::none_of(t20.begin(), t20.end(), [](const auto& t) { return t.has_value(); }))
        return std::nullopt;
    ClaridadDeToma c;
    // A band without a time still gets an empty entry, so indexes keep matching those of `t20`.
    for (const auto& t : t20)
        c.bandas.push_back(estimada(t));
    c.sti = Claridad::stiTeorico(t20);
    c.teorica = true;
    return c;
}

ClaridadDeToma claridadMedida(const std::vector<float>& ir)
{
    const auto recortada = alDirecto(ir, fsDeAnalisis);
    ClaridadDeToma c;
    c.bandas.resize(bandas);
    // An unusable response yields eight empty bands and no STI.
    if (recortada.empty() || !DSP::esFinita(recortada))
        return c;
    // The bands are filtered once for both: the STI's octaves are the clarity's from 125 Hz
    // up. The same figures as Claridad::desdeIR and STI::desdeIR apart.
    const auto& filtradas = DSP::octavasEnTaller(recortada, {Bandas::centros.begin(), Bandas::centros.end()}, fsDeAnalisis);
    for (std::size_t b = 0; b < filtradas.size() && b < c.bandas.size(); ++b)
        c.bandas[b] = Claridad::banda(filtradas[b], fsDeAnalisis);
    const auto desde = std::size_t(std::find(Bandas::centros.begin(), Bandas::centros.end(), STI::octavas.front())
                                   - Bandas::centros.begin());
    // The offset is 1, as 125 Hz follows 63 Hz; `subspan` needs at least `desde` plus
    // `STI::octavas.size()` filtered bands.
    if (const auto sti = STI::desdeBandas(std::span(filtradas).subspan(desde, STI::octavas.size()), fsDeAnalisis))
        c.sti = sti->sti;
    return c;
}

Claridad::Parametro parametroEnClaridad(std::optional<Claridad::Parametro> elegido, std::optional<UsoDelCuarto> uso)
{
    if (elegido)
        return *elegido;
    if (uso == UsoDelCuarto::aula || uso == UsoDelCuarto::oficina)
        return Claridad::Parametro::c50;
    return Claridad::Parametro::c80;
}

std::optional<std::pair<double, double>> rangoDeClaridad(Claridad::Parametro p, std::optional<UsoDelCuarto> uso)
{
    return Claridad::rango(p, uso ? Json::textoDeCaso(*uso) : QString());
}

std::optional<double> valor(const Claridad::PorBanda& banda, Claridad::Parametro p)
{
    switch (p) {
    case Claridad::Parametro::c80:
        return banda.c80;
    case Claridad::Parametro::c50:
        return banda.c50;
    case Claridad::Parametro::d50:
        return banda.d50;
    case Claridad::Parametro::ts:
        return banda.ts ? std::optional<double>(*banda.ts * 1000) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<Claridad::PorBanda> claridadDelBarrido(const std::vector<ClaridadDeToma>& tomas)
{
    std::vector<Claridad::PorBanda> resultado(bandas);
    for (size_t b = 0; b < size_t(bandas); ++b) {
        // Slots 0 to 3 hold C50, C80, D50 and Ts, in the order of `valores`. Each has its own
        // count: C50 values of 2 dB, none and 4 dB average to 6 / 2 = 3 dB.
        double suma[4] = {0, 0, 0, 0};
        int cuantos[4] = {0, 0, 0, 0};
        for (const ClaridadDeToma& toma : tomas) {
            if (b >= toma.bandas.size())
                continue;
            const auto& banda = toma.bandas[b];
            const std::optional<double> valores[4] = {banda.c50, banda.c80, banda.d50, banda.ts};
            for (int k = 0; k < 4; ++k) {
                if (valores[k]) {
                    suma[k] += *valores[k];
                    ++cuantos[k];
                }
            }
        }
        resultado[b].c50 = media(suma[0], cuantos[0]);
        resultado[b].c80 = media(suma[1], cuantos[1]);
        resultado[b].d50 = media(suma[2], cuantos[2]);
        resultado[b].ts = media(suma[3], cuantos[3]);
    }
    return resultado;
}

std::optional<double> claridadMedia(const std::vector<Claridad::PorBanda>& bandas, Claridad::Parametro p)
{
    // Indexes 3 and 4 are 500 Hz and 1 kHz in the series 63, 125, 250, 500, 1000, hence the
    // minimum of five.
    if (bandas.size() < 5)
        return std::nullopt;
    const auto a = valor(bandas[3], p), b = valor(bandas[4], p);
    if (!a || !b)
        return std::nullopt;
    return (*a + *b) / 2;
}

std::vector<StiDePosicion> stiPorPosicion(const std::vector<Toma>& tomas,
                                          const std::vector<std::optional<ClaridadDeToma>>& claridades)
{
    // The ordered map gives the ascending positions. Indexing creates an entry even for a take
    // without STI, so the count is checked before dividing.
    std::map<qint64, std::pair<double, int>> porPosicion;
    for (size_t i = 0; i < tomas.size(); ++i) {
        auto& acumulado = porPosicion[tomas[i].posicion];
        if (i < claridades.size() && claridades[i] && claridades[i]->sti) {
            acumulado.first += *claridades[i]->sti;
            ++acumulado.second;
        }
    }
    std::vector<StiDePosicion> resultado;
    for (const auto& [posicion, acumulado] : porPosicion)
        if (acumulado.second > 0)
            resultado.push_back({posicion, acumulado.first / acumulado.second});
    return resultado;
}

std::optional<ClaridadDeToma> CacheDeClaridad::claridad(const Toma& toma, AlmacenDeRespuestas& almacen,
                                                        const std::optional<QString>& paquete)
{
    {
        std::lock_guard guarda(cerrojo_);
        if (const auto it = claridades_.constFind(toma.id); it != claridades_.cend())
            return it.value();
    }
    // Computed without the lock, so a slow take does not block reads of others.
    std::optional<ClaridadDeToma> calculada;
    if (const auto ir = almacen.ir(toma, paquete))
        calculada = claridadMedida(*ir);
    else
        calculada = claridadEstimada(toma.t20);
    if (!calculada)
        return std::nullopt;
    std::lock_guard guarda(cerrojo_);
    // Another thread may have finished the same take meanwhile; its entry stands, so callers share
    // one result.
    if (const auto it = claridades_.constFind(toma.id); it != claridades_.cend())
        return it.value();
    claridades_.insert(toma.id, *calculada);
    return calculada;
}

bool CacheDeClaridad::tiene(const QUuid& toma) const
{
    std::lock_guard guarda(cerrojo_);
    return claridades_.contains(toma);
}

} // namespace Resultados
