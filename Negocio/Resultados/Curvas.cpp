/*
 * Builds the data behind the analysis graphs from impulse responses and the room's geometry.
 * `curva` and `reflexionesEnAnalisis` cut a raw response to the direct sound themselves, while
 * `cascadaCrestas` expects one already cut. Level curves go through the same search,
 * `Analisis::picos`, with different limits: for the highest peak, for dips on the inverted curve,
 * for resonances paired with room modes and for waterfall ridges. The functions keep no state
 * between calls, and a curve and its frequency list must match index by index.
 */
#include "Negocio/Resultados/Curvas.h"

#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Nucleo/Analisis/Analisis.h"

#include <algorithm>
#include <cmath>

namespace Resultados {

namespace {

constexpr int puntosDeRespuesta = 220;
constexpr double picosHasta = 200;
constexpr double picoMinimo = 4;
constexpr double picoDestacado = 3;  // dB above its surroundings, for the response's one peak
constexpr double franjaPlana = 3;    // the response chart's ±3 dB band
constexpr double cercaniaDeModo = 0.06;

constexpr int ventanaDeCascada = 7680;  // 160 ms
constexpr int rebanadas = 16;           // 0 … 300 ms every 20 ms
constexpr int filaDeCola = 8;           // 160 ms
constexpr double crestaMinima = 3;
constexpr double separacionDeCrestas = 1.0 / 6;

} // namespace

std::vector<double> frecuenciasDeRespuesta()
{
    return Analisis::frecuencias(puntosDeRespuesta, 20, 20000);
}

std::vector<double> curva(const std::vector<float>& ir, double fraccion, const std::vector<double>& f)
{
    return Analisis::respuesta(alDirecto(ir, fsDeAnalisis), fsDeAnalisis, fraccion, f);
}

CurvaDeRespuesta respuestaEnAnalisis(const std::vector<Toma>& consideradas, Bocina::Letra analizada,
                                     const std::vector<Bocina::Letra>& otras, double fraccion,
                                     const std::function<std::shared_ptr<const std::vector<float>>(const Toma&)>& ir)
{
    CurvaDeRespuesta c;
    c.f = frecuenciasDeRespuesta();
    const auto curvaDe = [&](Bocina::Letra letra) -> std::optional<std::vector<double>> {
        const auto primera = std::find_if(consideradas.begin(), consideradas.end(),
                                          [&](const Toma& t) { return t.bocina == letra; });
        // Calling an empty `ir` would throw, so without one no letter gets a curve.
        if (primera == consideradas.end() || !ir)
            return std::nullopt;
        const auto respuesta = ir(*primera);
        if (!respuesta)
            return std::nullopt;
        return curva(*respuesta, fraccion, c.f);
    };
    for (Bocina::Letra letra : otras) {
        if (letra == analizada)
            continue;
        if (auto otra = curvaDe(letra))
            c.otras.emplace_back(letra, std::move(*otra));
    }
    c.principal = curvaDe(analizada);
    return c;
}

std::optional<Analisis::Pico> picoDeRespuesta(const std::vector<double>& nivel, const std::vector<double>& f,
                                              double schroeder)
{
    // A broad hump stands little above its own surroundings, yet out of the ±3 dB band it
    // is a peak a person sees: any local maximum above the band counts too.
    const double hasta = std::max(picosHasta, schroeder);
    const auto destacados = Analisis::picos(nivel, f, hasta, picoDestacado);
    std::optional<Analisis::Pico> pico;
    // With no minimum prominence the search returns the local maxima of any height, and the
    // prominent ones are recognised by equality with `destacados`. A maximum at +2 dB counts only
    // if it is among those, one at +4 dB in either case. The strict comparison keeps the first
    // found on a tie.
    for (const Analisis::Pico& p : Analisis::picos(nivel, f, hasta, -INFINITY))
        if ((p.db > franjaPlana || std::find(destacados.begin(), destacados.end(), p) != destacados.end())
            && (!pico || p.db > pico->db))
            pico = p;
    return pico;
}

std::optional<Analisis::Pico> hoyoDeRespuesta(const std::vector<double>& nivel, const std::vector<double>& f)
{
    // Turning the curve upside down lets the peak search find dips; the sign is restored on the
    // way out, so a dip of -9 dB is found as 9 and returned as -9.
    std::vector<double> negada(nivel);
    for (double& v : negada)
        v = -v;
    // A notch between two humps stands out from its flanks yet may lie above the average:
    // a dip is below it, by at least the 1 dB its text shows.
    std::optional<Analisis::Pico> hoyo;
    for (const Analisis::Pico& p : Analisis::picos(negada, f, 400, 4))
        if (p.f >= 60 && -p.db <= -0.5 && (!hoyo || -p.db < hoyo->db))
            hoyo = Analisis::Pico{p.f, -p.db};
    return hoyo;
}

QString textoDePico(const Analisis::Pico& pico)
{
    return QString::asprintf("%+.0f dB · %.0f Hz", pico.db, pico.f);
}

QString textoDeHoyo(const Analisis::Pico& hoyo)
{
    return QString::asprintf("%.0f dB · %.0f Hz", hoyo.db, hoyo.f);
}

std::optional<Acustica::Modo> modoCercano(double f, const std::vector<Acustica::Modo>& modos)
{
    std::optional<Acustica::Modo> mejor;
    for (const auto& modo : modos) {
        const double d = std::abs(modo.f - f);
        // The distance is relative to the peak: at 100 Hz a mode at 105 Hz is a candidate and one
        // at 107 Hz is not. The negation also drops NaN, as when both frequencies are 0.
        if (!(d / f < cercaniaDeModo))
            continue;
        if (!mejor || d < std::abs(mejor->f - f))
            mejor = modo;
    }
    return mejor;
}

std::vector<PicoConModo> picosConModo(const std::vector<double>& principal, const std::vector<double>& f,
                                      const Recinto& recinto)
{
    // The 220 Hz limit covers the 6 % reach above the highest peak searched for, 200 × 1.06 = 212
    // Hz.
    return picosConModo(principal, f, Acustica::modos(recinto.largo(), recinto.ancho(), recinto.alto, kModosDePicosHasta));
}

std::vector<PicoConModo> picosConModo(const std::vector<double>& principal, const std::vector<double>& f,
                                      const std::vector<Acustica::Modo>& modos)
{
    std::vector<PicoConModo> resultado;
    for (const auto& pico : Analisis::picos(principal, f, picosHasta, picoMinimo))
        resultado.push_back({pico.f, pico.db, modoCercano(pico.f, modos)});
    std::stable_sort(resultado.begin(), resultado.end(),
                     [](const PicoConModo& a, const PicoConModo& b) { return a.db > b.db; });
    return resultado;
}

std::vector<Cresta> cascadaCrestas(const std::vector<float>& recortada)
{
    const auto rejilla = Analisis::frecuencias(120, 20, 200);
    std::vector<std::vector<double>> filas;
    for (int k = 0; k < rebanadas; ++k) {
        // Slices start 5 ms late: the first at sample 240, the one at index 8 at 165 ms, sample
        // 7920.
        const size_t inicio = size_t(std::floor((k * 20 + 5) / 1000.0 * fsDeAnalisis));
        if (inicio >= recortada.size())
            break;
        // A slice running past the end is padded with zeros, so every spectrum is taken over the
        // same length.
        std::vector<float> rebanada(ventanaDeCascada, 0.0f);
        const size_t cuantas = std::min(size_t(ventanaDeCascada), recortada.size() - inicio);
        std::copy_n(recortada.begin() + long(inicio), cuantas, rebanada.begin());
        const auto espectro = Analisis::espectro(rebanada, fsDeAnalisis, true, 8);
        std::vector<double> fila;
        if (!espectro.db.empty()) {
            const long ultimo = long(espectro.db.size()) - 1;
            for (double g : rejilla) {
                // Each grid point takes the loudest of its nearest bin and the two beside it, so a
                // narrow ridge one bin off the grid keeps its level. Clamping keeps the index
                // valid at both ends of the spectrum.
                const long bin = std::clamp(long(std::lround(g / espectro.df)), 0L, ultimo);
                double mayor = espectro.db[size_t(bin)];
                for (long j = std::max(bin - 1, 0L); j <= std::min(bin + 1, ultimo); ++j)
                    mayor = std::max(mayor, espectro.db[size_t(j)]);
                fila.push_back(mayor);
            }
        }
        // An empty row is stored as well, so a row's index still tells its time.
        filas.push_back(std::move(fila));
    }
    // The tail slice exists only when the response has more than 7920 samples.
    if (filas.size() <= size_t(filaDeCola))
        return {};
    // The rows share one reference, the loudest value of the first slice, so the decay between
    // them is kept: with a top of -20 dB, a later -50 dB becomes -30 dB.
    const double tope = filas[0].empty() ? 0 : *std::max_element(filas[0].begin(), filas[0].end());
    for (auto& fila : filas)
        for (double& v : fila)
            v -= tope;

    const auto& cola = filas[filaDeCola];
    if (cola.empty() || filas[0].empty())
        return {};
    auto ordenada = cola;
    std::sort(ordenada.begin(), ordenada.end());
    const double mediana = ordenada[ordenada.size() / 2];
    std::vector<Cresta> crestas;
    for (const auto& pico : Analisis::picos(cola, rejilla, picosHasta, crestaMinima)) {
        size_t k = 0;
        // Finds the peak's place on the ascending grid, to read the level that frequency had in
        // the first slice.
        const auto donde = std::find_if(rejilla.begin(), rejilla.end(), [&](double g) { return g >= pico.f; });
        if (donde != rejilla.end())
            k = size_t(donde - rejilla.begin());
        crestas.push_back({pico.f, filas[0][std::min(k, filas[0].size() - 1)], pico.db - mediana});
    }
    std::stable_sort(crestas.begin(), crestas.end(), [](const Cresta& a, const Cresta& b) { return a.cola > b.cola; });
    std::vector<Cresta> guardadas;
    for (const Cresta& c : crestas) {
        // Ridges arrive with the strongest tail first, so of two closer than 1/6 octave the weaker
        // is dropped: 50 and 55 Hz are 0.14 octave apart and only one stays, 50 and 57 Hz are 0.19
        // apart and both stay.
        const bool cerca = std::any_of(guardadas.begin(), guardadas.end(), [&](const Cresta& g) {
            return std::abs(std::log2(g.f / c.f)) < separacionDeCrestas;
        });
        if (!cerca)
            guardadas.push_back(c);
    }
    return guardadas;
}

std::optional<ReflexionesEnAnalisis> reflexionesEnAnalisis(const std::vector<float>* ir,
                                                           const std::optional<Bocina>& bocina,
                                                           const Punto& microfono, double alturaDelMicrofono,
                                                           const Recinto& recinto)
{
    ReflexionesEnAnalisis r;
    if (ir)
        r.etc = Analisis::energiaTiempo(alDirecto(*ir, fsDeAnalisis), fsDeAnalisis, 200);
    if (!bocina) {
        if (r.etc.empty())
            return std::nullopt;
        return r;
    }
    r.calculadas = Acustica::reflexiones(*bocina, microfono, alturaDelMicrofono, recinto);
    // The distance is taken in three dimensions: 3 m and 4 m apart in plan at equal heights gives
    // 5 m.
    r.directo = std::sqrt(std::pow(bocina->x - microfono.x, 2) + std::pow(bocina->y - microfono.y, 2)
                          + std::pow(bocina->z - alturaDelMicrofono, 2));
    return r;
}

} // namespace Resultados
