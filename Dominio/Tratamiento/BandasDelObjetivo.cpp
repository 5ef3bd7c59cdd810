/*
 * Decides which octave bands count for an ISO level and Schroeder frequency, then tallies those
 * whose value meets the target. Both contarBandas overloads end in the same loop, so plain and
 * optional lists follow one rule.
 */
#include "Dominio/Tratamiento/BandasDelObjetivo.h"

#include "Dominio/Comun/Bandas.h"

#include <cmath>

namespace Tratamiento {

std::pair<double, double> rangoQueCuenta(NivelISO nivel)
{
    return nivel == NivelISO::control ? std::pair{250.0, 2000.0} : std::pair{125.0, 4000.0};
}

bool cuentaLaBanda(int banda, NivelISO nivel, double schroeder)
{
    if (banda < 0 || banda >= Bandas::cuantas)
        return false;
    const double f = Bandas::centros[size_t(banda)];
    const auto [desde, hasta] = rangoQueCuenta(nivel);
    // With a Schroeder frequency of 200 Hz, engineering keeps 250 Hz to 4 kHz, five bands. The
    // negated comparison lets a NaN frequency exclude nothing.
    return !(f < schroeder) && f >= desde && f <= hasta;
}

bool dentroDelObjetivo(double t, const Objetivo& objetivo)
{
    return std::isfinite(t) && objetivo.t - objetivo.tolerancia - 1e-9 <= t && t <= objetivo.t + objetivo.tolerancia + 1e-9;
}

CuentaDeBandas contarBandas(const std::vector<std::optional<double>>& valores, const Objetivo& objetivo, NivelISO nivel,
                            double schroeder)
{
    CuentaDeBandas c;
    for (int i = 0; i < Bandas::cuantas; ++i) {
        if (!cuentaLaBanda(i, nivel, schroeder))
            continue;
        // Counted before its value is looked at, so a band without a value, or past the end of a
        // short list, still enlarges the total.
        ++c.cuentan;
        const std::optional<double> v = size_t(i) < valores.size() ? valores[size_t(i)] : std::nullopt;
        if (!v || !std::isfinite(*v))
            continue;
        c.algunaConValor = true;
        if (dentroDelObjetivo(*v, objetivo))
            ++c.dentro;
    }
    return c;
}

CuentaDeBandas contarBandas(const std::vector<double>& valores, const Objetivo& objetivo, NivelISO nivel,
                            double schroeder)
{
    return contarBandas(std::vector<std::optional<double>>(valores.begin(), valores.end()), objetivo, nivel, schroeder);
}

} // namespace Tratamiento
