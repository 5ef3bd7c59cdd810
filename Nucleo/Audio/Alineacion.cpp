/*
 * Shifts a recording by whole samples, so its length changes with the shift.
 */
#include "Nucleo/Audio/Alineacion.h"

namespace Alineacion {

std::vector<float> alinear(std::vector<float> grabado, std::int64_t primerCuadro, std::int64_t inicio,
                           std::int64_t preRoll)
{
    if (grabado.empty() || preRoll < 0)
        return grabado;
    // Frames 1000 and 1500 with a pre-roll of 200 give 300 samples to drop; negative means zeros
    // to add.
    const std::int64_t sobra = (inicio - primerCuadro) - preRoll;
    if (sobra >= std::int64_t(grabado.size()))
        return {};
    if (sobra > 0)
        grabado.erase(grabado.begin(), grabado.begin() + sobra);
    else if (sobra < 0)
        grabado.insert(grabado.begin(), std::size_t(-sobra), 0.0f);
    return grabado;
}

} // namespace Alineacion
