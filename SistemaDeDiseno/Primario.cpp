/*
 * Derives the shades of each accent from one base colour by mixing it towards black, a near-black
 * or white. Names and bases sit in tables indexed by the case's number, and the name also serves
 * to find an accent from text.
 */
#include "SistemaDeDiseno/Primario.h"

#include <cmath>

namespace {

// Both tables must keep the order of the cases, or names and colours would be swapped.
constexpr std::array<const char*, 5> nombres{"violeta", "indigo", "cielo", "turquesa", "rosa"};
constexpr std::array<quint32, 5> bases{0x8478EC, 0x5B7CF0, 0x3A9BE0, 0x2FAFB3, 0xDB66A2};
constexpr quint32 negro = 0x000000;
constexpr quint32 noche = 0x0D0F13;
constexpr quint32 blanco = 0xFFFFFF;

} // namespace

QString Primario::nombre() const
{
    return QString::fromLatin1(nombres[caso_]);
}

std::optional<Primario> Primario::deTexto(const QString& texto)
{
    // The match is exact, capitals included; unknown or empty text gives nullopt.
    for (const Primario p : todos())
        if (p.nombre() == texto)
            return p;
    return std::nullopt;
}

const std::array<Primario, 5>& Primario::todos()
{
    static const std::array<Primario, 5> casos{violeta, indigo, cielo, turquesa, rosa};
    return casos;
}

quint32 Primario::base() const
{
    return bases[caso_];
}

// Violeta keeps hand-picked values instead of the mixing rule.
quint32 Primario::encima() const
{
    return caso_ == violeta ? 0x6F63E0 : mezclar(base(), negro, 0.12);
}

quint32 Primario::apagado() const
{
    return caso_ == violeta ? 0x4B4590 : mezclar(base(), noche, 0.45);
}

quint32 Primario::hondo() const
{
    return caso_ == violeta ? 0x1C1A36 : mezclar(base(), noche, 0.84);
}

quint32 Primario::texto() const
{
    return caso_ == violeta ? 0xB0A8FA : mezclar(base(), blanco, 0.35);
}

quint32 Primario::mezclar(quint32 color, quint32 hacia, double k)
{
    quint32 resultado = 0;
    for (const int desplazamiento : {16, 8, 0}) {
        const double c = (color >> desplazamiento) & 0xFF;
        const double t = (hacia >> desplazamiento) & 0xFF;
        // Each channel moves the fraction k of the way and is rounded: 0x5B7CF0 towards black at
        // 0.12 gives 80, 109, 211, or 0x506DD3. The clamp matters only for k outside 0 to 1, where
        // a channel could spill into its neighbour.
        const double mezcla = std::clamp(std::round(c + (t - c) * k), 0.0, 255.0);
        resultado |= quint32(mezcla) << desplazamiento;
    }
    return resultado;
}
