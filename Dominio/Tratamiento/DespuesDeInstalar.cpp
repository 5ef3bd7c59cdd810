/*
 * Compares what a treatment promised with what was measured once it was installed. The
 * installation date splits the sweeps: one from before feeds the prediction, one from after
 * supplies the measurement. verificacionActual joins the later sweep to a given promise, and
 * verificacion marks each band as inside or outside the tolerance. bandasVerificadas then turns
 * that record into display rows for the bands that count. Lists are indexed by octave band
 * throughout, so a missing value is left absent or NaN, not removed.
 */
#include "Dominio/Tratamiento/DespuesDeInstalar.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Comun/Bandas.h"

#include <algorithm>
#include <limits>

#include <cmath>

namespace Tratamiento {

std::optional<Barrido> barridoAntes(const Proyecto& proyecto)
{
    // Walks backwards, so the last matching sweep in the list wins, whatever the dates of the
    // others. Without an installation date that is simply the last sweep.
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (!proyecto.fechaDeInstalacion || b->fecha < *proyecto.fechaDeInstalacion)
            return *b;
    return std::nullopt;
}

std::optional<Barrido> barridoDespues(const Proyecto& proyecto)
{
    if (!proyecto.fechaDeInstalacion)
        return std::nullopt;
    // Here the sweep must also be vigente, which barridoAntes does not ask. Both date comparisons
    // are strict, so a sweep stamped exactly at the installation time belongs to neither side.
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (b->vigente && b->fecha > *proyecto.fechaDeInstalacion)
            return *b;
    return std::nullopt;
}

std::optional<Barrido> barridoDeLaPromesa(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis)
{
    // Once the treatment is installed, a newer sweep already contains its effect, and predicting
    // from it would count the pieces twice. The promise therefore goes back to the earlier sweep,
    // whichever one is under analysis.
    return proyecto.fechaDeInstalacion ? barridoAntes(proyecto) : enAnalisis;
}

std::vector<double> prometido(const std::optional<Barrido>& antes, const Recinto& recinto,
                              const std::vector<Pieza>& piezas)
{
    const std::optional<Resultado> r = resultado(antes);
    // With no result to start from, the prediction still receives one entry per band, all absent.
    return Acustica::prediccion(r ? r->tiempo : std::vector<std::optional<double>>(bandasDelResultado), recinto,
                                piezas);
}

Verificacion verificacion(const Barrido& despues, const Resultado& medido, const std::vector<double>& prometido,
                          double tolerancia)
{
    Verificacion v;
    v.fecha = despues.fecha;
    v.barrido = despues.id;
    v.medido = medido.tiempo;
    // Pads a short list with absent values so that the loop below can index each band.
    v.medido.resize(bandasDelResultado);
    v.prometido = prometido;
    // Bands start as outside, and those lacking a finite measured or promised value stay so. With
    // a tolerance of 0.05, 0.42 measured against 0.38 promised is inside.
    v.dentro.assign(bandasDelResultado, false);
    for (size_t i = 0; i < size_t(bandasDelResultado); ++i) {
        const auto& m = v.medido[i];
        if (!m || i >= prometido.size() || !std::isfinite(prometido[i]) || !std::isfinite(*m))
            continue;
        // A hair of slack so that a difference of exactly the tolerance counts as inside.
        v.dentro[i] = std::abs(*m - prometido[i]) <= tolerancia + 1e-9;
    }
    return v;
}

std::optional<Verificacion> verificacionActual(const Proyecto& proyecto, const std::vector<double>& prometido,
                                               double tolerancia)
{
    const std::optional<Barrido> despues = barridoDespues(proyecto);
    const std::optional<Resultado> medido = resultado(despues);
    // Also covers the case of no later sweep: the dereference of despues below depends on
    // resultado returning nothing for an absent one.
    if (!medido)
        return std::nullopt;
    return verificacion(*despues, *medido, prometido, tolerancia);
}

std::vector<int> bandasQueCuentan(double limiteDeSchroeder)
{
    std::vector<int> bandas;
    // Returns band indices, not frequencies: a limit of 200 Hz drops 63 and 125 Hz, so the list
    // starts at 2. A NaN limit drops none.
    for (int i = 0; i < bandasDelResultado; ++i)
        if (!(Bandas::centros[size_t(i)] < limiteDeSchroeder))
            bandas.push_back(i);
    return bandas;
}

std::vector<double> promesaQueCuenta(std::vector<double> prometido, double limiteDeSchroeder)
{
    // Blanks low bands with NaN instead of erasing them, which would shift the others to wrong
    // indices. verificacion skips NaN, so a blanked band is never inside. The list is taken by
    // value, so the caller's copy stays intact.
    for (size_t i = 0; i < prometido.size() && i < Bandas::centros.size(); ++i)
        if (Bandas::centros[i] < limiteDeSchroeder)
            prometido[i] = std::numeric_limits<double>::quiet_NaN();
    return prometido;
}

std::vector<BandaVerificada> bandasVerificadas(const Verificacion& verificacion, const std::optional<Barrido>& despues,
                                               const std::vector<int>& cuentan)
{
    // Read again only for its conT30 flags, so despues should be the sweep the verification was
    // made from.
    const std::optional<Resultado> r = resultado(despues);
    std::vector<BandaVerificada> bandas;
    for (const int b : cuentan) {
        const size_t i = size_t(b);
        BandaVerificada v;
        v.banda = b;
        if (i < verificacion.medido.size() && verificacion.medido[i] && std::isfinite(*verificacion.medido[i])) {
            const bool conT30 = r && i < r->conT30.size() && r->conT30[i];
            (conT30 ? v.soloT30 : v.medido) = verificacion.medido[i];
        }
        if (i < verificacion.prometido.size() && std::isfinite(verificacion.prometido[i]))
            v.prometido = verificacion.prometido[i];
        v.dentro = i < verificacion.dentro.size() && verificacion.dentro[i];
        bandas.push_back(v);
    }
    return bandas;
}

bool algunaMedida(const std::vector<BandaVerificada>& bandas)
{
    return std::any_of(bandas.begin(), bandas.end(), [](const BandaVerificada& b) { return b.mostrado().has_value(); });
}

std::optional<double> mediaCentralMedida(const Verificacion& verificacion)
{
    return mediaDeMedias(verificacion.medido);
}

std::optional<double> mediaCentralPrometida(const Verificacion& verificacion)
{
    std::vector<std::optional<double>> valores;
    // Non-finite promises become absent, so that a blanked band does not reach the mean as NaN.
    for (const double p : verificacion.prometido)
        valores.push_back(std::isfinite(p) ? std::optional<double>(p) : std::nullopt);
    return mediaDeMedias(valores);
}

std::optional<double> mediaMedida(const Verificacion& verificacion)
{
    return mediaPresente(verificacion.medido);
}

std::optional<double> mediaPrometida(const Verificacion& verificacion)
{
    std::vector<std::optional<double>> valores(verificacion.prometido.begin(), verificacion.prometido.end());
    return mediaPresente(valores);
}

std::vector<std::optional<double>> t20Simulado(const std::vector<std::optional<double>>& t20,
                                               const std::vector<double>& prometido, int k)
{
    auto resultado = t20;
    for (size_t i = 0; i < resultado.size(); ++i) {
        if (!resultado[i] || i >= prometido.size() || !std::isfinite(prometido[i]))
            continue;
        // Adds a ripple of at most 4 % that depends only on k and the band, so the same call
        // repeats the same figures. For k = 1 in the first band, sin(3) is about 0.141, and a
        // promised 0.40 becomes about 0.402. Bands absent from t20 stay absent, and those without
        // a finite promise keep their original value.
        resultado[i] = prometido[i] * (1 + 0.04 * std::sin(double(3 * k) + double(i)));
    }
    return resultado;
}

} // namespace Tratamiento
