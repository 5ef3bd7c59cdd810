#include "Dominio/Tratamiento/DespuesDeInstalar.h"

#include "Dominio/Acustica/Absorcion.h"

#include <cmath>

namespace Tratamiento {

std::optional<Barrido> barridoAntes(const Proyecto& proyecto)
{
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (!proyecto.fechaDeInstalacion || b->fecha < *proyecto.fechaDeInstalacion)
            return *b;
    return std::nullopt;
}

std::optional<Barrido> barridoDespues(const Proyecto& proyecto)
{
    if (!proyecto.fechaDeInstalacion)
        return std::nullopt;
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (b->vigente && b->fecha > *proyecto.fechaDeInstalacion)
            return *b;
    return std::nullopt;
}

std::vector<double> prometido(const std::optional<Resultado>& antes, const Recinto& recinto,
                              const std::vector<Pieza>& piezas)
{
    const auto medido = antes ? antes->t20 : std::vector<std::optional<double>>(bandasDelResultado);
    return Acustica::prediccion(medido, recinto, piezas);
}

Verificacion verificacion(const Barrido& despues, const Resultado& medido, const std::vector<double>& prometido,
                          double tolerancia)
{
    Verificacion v;
    v.fecha = despues.fecha;
    v.barrido = despues.id;
    v.medido = medido.t20;
    v.medido.resize(bandasDelResultado);
    v.prometido = prometido;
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
        resultado[i] = prometido[i] * (1 + 0.04 * std::sin(double(3 * k) + double(i)));
    }
    return resultado;
}

} // namespace Tratamiento
