/*
 * Turns the fraction played into a point on an exponential sweep, or nothing when the time falls
 * outside the signal.
 */
#include "Negocio/Medicion/CurvaEnVivo.h"

#include <cmath>

namespace Medicion {

std::optional<std::pair<double, double>> puntoDeLaCurva(double avance, double segundosDeSenal, double cola,
                                                        bool barridoDelSub, double nivel)
{
    if (!std::isfinite(avance) || !std::isfinite(segundosDeSenal) || !std::isfinite(cola) || !std::isfinite(nivel)
        || segundosDeSenal <= 0)
        return std::nullopt;
    const double t = avance * (segundosDeSenal + cola);
    if (!(t > 0.2 && t < segundosDeSenal))
        return std::nullopt;
    const double base = barridoDelSub ? 10.0 : 1000.0;
    // With a 10 s signal, a 2 s tail and `avance` 0.5, t is 6 and the main sweep gives 20 ·
    // 1000^0.6, about 1262 Hz.
    return std::pair{20.0 * std::pow(base, t / segundosDeSenal), nivel};
}

} // namespace Medicion
