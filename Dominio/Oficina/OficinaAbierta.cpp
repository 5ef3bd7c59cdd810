/*
 * Stores the measured points of an open-plan office as JSON and derives the office's single-number
 * results from them. Two straight-line fits do most of the work: speech intelligibility against
 * distance, and speech level against the base-2 logarithm of distance. Levels in dB are combined
 * as energies, both for the A-weighted total and for the mean background. A quantity that cannot
 * be computed, or is not finite, comes out absent instead of as a number.
 */
#include "Dominio/Oficina/OficinaAbierta.h"

#include "Dominio/Json/LecturaJson.h"

#include <algorithm>
#include <cmath>

namespace OficinaAbierta {

QJsonObject Punto::aJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("distancia"), Json::valor(distancia));
    o.insert(QStringLiteral("sti"), Json::valor(sti));
    o.insert(QStringLiteral("hablaA"), Json::valor(hablaA));
    if (fondoA)
        o.insert(QStringLiteral("fondoA"), Json::valor(*fondoA));
    return o;
}

Punto Punto::deJson(const QJsonObject& objeto)
{
    Punto p;
    p.distancia = Json::numero(objeto, QStringLiteral("distancia"));
    p.sti = Json::numero(objeto, QStringLiteral("sti"));
    p.hablaA = Json::numero(objeto, QStringLiteral("hablaA"));
    p.fondoA = Json::numeroOpcional(objeto, QStringLiteral("fondoA"));
    return p;
}

size_t qHash(const Punto& p, size_t semilla)
{
    // Hashing has_value() as well keeps an absent background apart from one of 0 dB, which
    // value_or(0) alone would merge.
    return qHashMulti(semilla, p.distancia, p.sti, p.hablaA, p.fondoA.has_value(), p.fondoA.value_or(0));
}

namespace {

std::optional<double> siFinito(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// 10·log10(Σ 10^(L/10)), computed from the largest level so that no term overflows.
std::optional<double> sumaEnergetica(const std::vector<double>& niveles, bool promedio)
{
    if (niveles.empty())
        return std::nullopt;
    // The largest level contributes exactly 1 and the others less or the same. Two levels of 60
    // give a sum of 2, so 60 + 3.01 = 63.01 dB, or 60 dB when averaged.
    const double mayor = *std::max_element(niveles.begin(), niveles.end());
    double suma = 0;
    for (double l : niveles)
        suma += std::pow(10.0, (l - mayor) / 10);
    if (promedio)
        suma /= double(niveles.size());
    return siFinito(mayor + 10 * std::log10(suma));
}

struct Recta {
    double a = 0;  // intercept
    double b = 0;  // slope
};

std::optional<Recta> regresion(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2)
        return std::nullopt;
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // Zero when all x are equal, which leaves the slope undefined. The negated form also refuses a
    // NaN sum.
    if (!(sxx > 0))
        return std::nullopt;
    const Recta r{my - sxy / sxx * mx, sxy / sxx};
    if (!std::isfinite(r.a) || !std::isfinite(r.b))
        return std::nullopt;
    return r;
}

} // namespace

std::optional<double> ponderarA(const std::vector<std::optional<double>>& niveles)
{
    const bool desde63 = niveles.size() == 8;
    // Eight levels start at 63 Hz and take their first weight from ponderacionA63, shifting the
    // table by one. Other counts start at 125 Hz: a shorter list uses what it has, and entries
    // past the seventh are ignored.
    const std::size_t cuantos = std::min(niveles.size(), desde63 ? std::size_t(8) : ponderacionA.size());
    std::vector<double> ponderados;
    for (std::size_t i = 0; i < cuantos; ++i) {
        const double w = desde63 ? (i == 0 ? ponderacionA63 : ponderacionA[i - 1]) : ponderacionA[i];
        if (niveles[i] && std::isfinite(*niveles[i]))
            ponderados.push_back(*niveles[i] + w);
    }
    return sumaEnergetica(ponderados, false);
}

std::optional<double> ponderarA(const std::vector<double>& niveles)
{
    return ponderarA(std::vector<std::optional<double>>(niveles.begin(), niveles.end()));
}

Resultado resultado(const std::vector<Punto>& puntos)
{
    std::vector<double> distancias, stis, doblajes, niveles, fondos;
    for (const Punto& p : puntos) {
        // Taken before the distance filter, so a point outside the fitted range still counts
        // towards the background mean.
        if (p.fondoA && std::isfinite(*p.fondoA))
            fondos.push_back(*p.fondoA);
        // The fits use points from 2 to 16 m, with a tiny margin so that rounding in a computed
        // distance does not drop a point at either end.
        if (!(p.distancia >= 1.999999999 && p.distancia <= 16.000000001) || !std::isfinite(p.sti)
            || !std::isfinite(p.hablaA))
            continue;
        distancias.push_back(p.distancia);
        stis.push_back(p.sti);
        doblajes.push_back(std::log2(p.distancia));
        niveles.push_back(p.hablaA);
    }

    Resultado r;
    // Without a falling line the crossings mean nothing. With a = 0.75 and b = -0.034, STI reaches
    // 0.50 at 7.35 m and 0.20 at 16.18 m. A crossing at zero or a negative distance is left
    // absent.
    if (auto sti = regresion(distancias, stis); sti && sti->b < 0) {
        const double d = (0.50 - sti->a) / sti->b, p = (0.20 - sti->a) / sti->b;
        if (d > 0)
            r.rD = siFinito(d);
        if (p > 0)
            r.rP = siFinito(p);
    }
    // With log2 of distance as x, one unit is one doubling, so the negated slope is the decay, and
    // 4 m lies at x = 2. An intercept of 56.2 and a slope of -5.2 give 5.2 dB per doubling and
    // 45.8 dB at 4 m.
    if (auto nivel = regresion(doblajes, niveles)) {
        r.d2S = siFinito(-nivel->b);
        r.lpAS4m = siFinito(nivel->a + 2 * nivel->b);
    }
    r.fondoA = sumaEnergetica(fondos, true);
    return r;
}

} // namespace OficinaAbierta
