/*
 * Reduces a sweep set to one figure per octave band: the mean of the valid T20 values or, where no
 * take has one, the mean T30. The per-band lists grow by one entry in each pass, so an index means
 * the same band in all of them. The headline averages bands 3 and 4 of tiempo, and schroeder turns
 * such a time and a volume into a frequency.
 */
#include "Dominio/Tratamiento/Resultado.h"

#include <cmath>

namespace Tratamiento {

std::optional<Resultado> resultado(const std::optional<Barrido>& barrido)
{
    if (!barrido || barrido->tomas.empty())
        return std::nullopt;
    Resultado r;
    for (int b = 0; b < bandasDelResultado; ++b) {
        std::vector<double> valores;
        for (const Toma& toma : barrido->tomas) {
            const size_t i = size_t(b);
            if (i < toma.valida.size() && toma.valida[i] && i < toma.t20.size() && toma.t20[i]
                && std::isfinite(*toma.t20[i]))
                valores.push_back(*toma.t20[i]);
        }
        // The T30 fallback fills tiempo and leaves t20 absent, so a reader can still tell what was
        // measured. A band with neither figure gets no time and a false conT30.
        if (valores.empty()) {
            r.t20.push_back(std::nullopt);
            r.desviacion.push_back(std::nullopt);
            std::vector<std::optional<double>> t30;
            for (const Toma& toma : barrido->tomas)
                if (size_t(b) < toma.t30.size())
                    t30.push_back(toma.t30[size_t(b)]);
            r.tiempo.push_back(mediaPresente(t30));
            r.conT30.push_back(r.tiempo.back().has_value());
            continue;
        }
        double suma = 0;
        for (double v : valores)
            suma += v;
        const double media = suma / double(valores.size());
        r.t20.push_back(media);
        r.tiempo.push_back(media);
        r.conT30.push_back(false);
        if (valores.size() < 2) {
            r.desviacion.push_back(std::nullopt);
            continue;
        }
        double cuadrados = 0;
        for (double v : valores)
            cuadrados += (v - media) * (v - media);
        // Dividing by n - 1: takes of 0.40 and 0.50 s have a mean of 0.45, squares adding up to
        // 0.005 and a deviation of about 0.071 s.
        r.desviacion.push_back(std::sqrt(cuadrados / double(valores.size() - 1)));
    }
    for (const Toma& toma : barrido->tomas) {
        for (bool v : toma.valida) {
            if (v) {
                ++r.tomasValidas;
                break;
            }
        }
    }
    return r;
}

std::optional<double> mediaPresente(const std::vector<std::optional<double>>& valores)
{
    double suma = 0;
    int cuantos = 0;
    for (const auto& v : valores) {
        if (v && std::isfinite(*v)) {
            suma += *v;
            ++cuantos;
        }
    }
    if (cuantos == 0)
        return std::nullopt;
    return suma / cuantos;
}

std::optional<double> mediaDeMedias(const std::vector<std::optional<double>>& porBanda)
{
    if (porBanda.size() < 5 || !porBanda[3] || !porBanda[4])
        return std::nullopt;
    return (*porBanda[3] + *porBanda[4]) / 2;
}

Titular titular(const std::optional<Resultado>& resultado)
{
    if (!resultado)
        return {};
    const auto conT30 = [&](size_t i) { return i < resultado->conT30.size() && resultado->conT30[i]; };
    const std::optional<double> media = mediaDeMedias(resultado->tiempo);
    return {media, media && (conT30(3) || conT30(4))};
}

double schroeder(double t, double volumen)
{
    // The negated comparisons turn NaN away too. A time of zero passes and gives 0 Hz; 0.5 s in 50
    // m³ gives 2000·√0.01 = 200 Hz.
    if (!(volumen > 0) || !(t >= 0) || !std::isfinite(t) || !std::isfinite(volumen))
        return 0;
    return 2000 * std::sqrt(t / volumen);
}

} // namespace Tratamiento
