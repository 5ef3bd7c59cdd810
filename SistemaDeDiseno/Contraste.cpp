/*
 * Measures how well colours read against each other and adjusts one until it does. `razon`
 * compares two luminances, `peor` takes the lowest ratio over several backgrounds, and `legible`
 * searches lightness step by step with `peor` as its test. Translucent colours must go through
 * `sobre` first, since luminance ignores alpha.
 */
#include "SistemaDeDiseno/Contraste.h"

#include <algorithm>
#include <cmath>

namespace Contraste {

namespace {

double lineal(double canal)
{
    return canal <= 0.03928 ? canal / 12.92 : std::pow((canal + 0.055) / 1.055, 2.4);
}

double peor(const QColor& color, std::initializer_list<QColor> fondos)
{
    // 21 is the highest ratio there is, white on black: 1.05 / 0.05.
    double minima = 21;
    for (const QColor& f : fondos)
        minima = std::min(minima, razon(color, f));
    return minima;
}

} // namespace

double luminancia(const QColor& color)
{
    return 0.2126 * lineal(color.redF()) + 0.7152 * lineal(color.greenF()) + 0.0722 * lineal(color.blueF());
}

double razon(const QColor& a, const QColor& b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor sobre(const QColor& encima, const QColor& fondo)
{
    const double a = encima.alphaF();
    const auto mezcla = [a](double arriba, double abajo) { return arriba * a + abajo * (1 - a); };
    return QColor::fromRgbF(float(mezcla(encima.redF(), fondo.redF())), float(mezcla(encima.greenF(), fondo.greenF())),
                            float(mezcla(encima.blueF(), fondo.blueF())));
}

QColor legible(const QColor& color, std::initializer_list<QColor> fondos, double minimo)
{
    // The empty list must leave here, as the mean below divides by its size.
    if (fondos.size() == 0 || peor(color, fondos) >= minimo)
        return color;
    double media = 0;
    for (const QColor& f : fondos)
        media += luminancia(f);
    media /= double(fondos.size());
    const bool aclarar = media < luminancia(color);
    const QColor hsl = color.toHsl();
    // Small steps so the result is the least change that reads; 500 steps cover 0 → 1.
    for (int paso = 1; paso <= 500; ++paso) {
        const double l = std::clamp(hsl.lightnessF() + (aclarar ? paso : -paso) * 0.002, 0.0, 1.0);
        // A grey has hue -1, which is raised to 0; with no saturation the hue does not show.
        const QColor candidato = QColor::fromHslF(std::max(0.0f, hsl.hslHueF()), hsl.hslSaturationF(), float(l)).toRgb();
        if (peor(candidato, fondos) >= minimo)
            return candidato;
    }
    // No step reached `minimo`, so the extreme is returned and may still fall short of it.
    return aclarar ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace Contraste
