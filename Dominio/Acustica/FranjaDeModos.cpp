/*
 * Thins a sorted list of modes to what a strip can draw and finds its first near-coincidence. Both
 * functions make one pass and rely on the caller's ascending order.
 */
#include "Dominio/Acustica/FranjaDeModos.h"

#include <algorithm>
#include <cmath>

namespace Acustica {

std::optional<std::pair<Modo, Modo>> primeraCoincidencia(const std::vector<Modo>& ordenados)
{
    // Neighbours suffice: in a sorted list no later mode is closer than the next one. Writing r +
    // 1 keeps an empty list from wrapping the unsigned size.
    for (size_t r = 0; r + 1 < ordenados.size(); ++r)
        if (std::abs(ordenados[r + 1].f - ordenados[r].f) < 1)
            return std::pair{ordenados[r], ordenados[r + 1]};
    return std::nullopt;
}

std::vector<Modo> rayasDeModos(const std::vector<Modo>& ordenados, double desde, double hasta, int columnas)
{
    std::vector<Modo> rayas;
    if (!(desde > 0) || !(hasta > desde) || columnas < 1)
        return rayas;
    const double escala = columnas / std::log(hasta / desde);
    // Per column, whether a tangential and an oblique ray are in already.
    std::vector<std::array<bool, 2>> puestas(size_t(columnas), {false, false});
    for (const Modo& m : ordenados) {
        if (!(m.f >= desde) || !(m.f <= hasta))
            continue;
        if (m.tipo == Modo::Tipo::axial) {
            rayas.push_back(m);
            continue;
        }
        // From 20 to 200 Hz over 100 columns, 40 Hz falls in column 30. A mode exactly at `hasta`
        // would land one past the end, so it is clamped.
        const size_t columna = size_t(std::clamp(std::floor(std::log(m.f / desde) * escala), 0.0, double(columnas - 1)));
        bool& puesta = puestas[columna][m.tipo == Modo::Tipo::tangencial ? 0 : 1];
        if (!puesta) {
            puesta = true;
            rayas.push_back(m);
        }
    }
    return rayas;
}

} // namespace Acustica
