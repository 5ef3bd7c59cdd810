/*
 * Turns third-octave levels into sound insulation figures. One group of functions works band by
 * band, giving level differences and background-corrected values normalised to a reference
 * reverberation time. The other takes sixteen consecutive bands, shifts a reference curve in 1 dB
 * steps until the unfavourable deviations reach their limit, and reads the single number from the
 * final shift. Missing bands stay absent in the lists, but a single gap in the sixteen leaves no
 * rating.
 */
#include "Dominio/Aislamiento/Aislamiento.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Aislamiento {

namespace {

using Curva = std::array<double, 16>;

// Each curve covers sixteen thirds in order, and its first band must match the starting frequency
// its rating passes on: 125 Hz for kContornoStc and 100 Hz for the others.
constexpr Curva kReferenciaAerea{33, 36, 39, 42, 45, 48, 51, 52, 53, 54, 55, 56, 56, 56, 56, 56};
constexpr Curva kEspectro1{-29, -26, -23, -21, -19, -17, -15, -13, -12, -11, -10, -9, -9, -9, -9, -9};
constexpr Curva kEspectro2{-20, -20, -18, -16, -15, -14, -13, -12, -11, -9, -8, -9, -10, -11, -13, -15};
constexpr Curva kContornoStc{-16, -13, -10, -7, -4, -1, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4};
constexpr Curva kReferenciaDeImpacto{62, 62, 62, 62, 62, 62, 61, 60, 59, 58, 57, 54, 51, 48, 45, 42};
constexpr Curva kContornoIic{2, 2, 2, 2, 2, 2, 1, 0, -1, -2, -3, -6, -9, -12, -15, -18};

// The limit on the sum is 32 dB; the tiny excess lets an exact 32 pass despite rounding.
constexpr double kSumaMaxima = 32.000000001;
constexpr double kTolerancia = 0.000000001;
constexpr double kMaximaAstm = 8;
constexpr double kReverberacionDeReferencia = 0.5;
constexpr double kDiferenciaMaxima = 1.0e6;  // dB

std::optional<Curva> tramo(const ListaDeTercios& lista, double desde)
{
    const auto i0 = Tercios::indice(desde);
    if (!i0 || *i0 + 16 > Tercios::cuantos || lista.size() < static_cast<std::size_t>(*i0 + 16))
        return std::nullopt;
    Curva c{};
    for (int k = 0; k < 16; ++k) {
        const auto v = lista[static_cast<std::size_t>(*i0 + k)];
        if (!v)
            return std::nullopt;
        c[static_cast<std::size_t>(k)] = *v;
    }
    return c;
}

struct Ajuste {
    double desplazamiento = 0;
    double suma = 0;
    double maxima = 0;
};

// With subiendo the reference climbs and bands below it count against the result; otherwise it
// descends and bands above it count. For a measurement 0.5 dB over the reference in all sixteen
// bands, climbing starts at 0; shifts 1 and 2 give sums of 8 and 24, shift 3 gives 40, so 2 is
// kept.
std::optional<Ajuste> ajustar(const Curva& medida, const Curva& referencia, bool subiendo,
                              std::optional<double> maximaPermitida)
{
    double menor = INFINITY, mayor = -INFINITY;
    for (std::size_t i = 0; i < medida.size(); ++i) {
        const double d = medida[i] - referencia[i];
        // Beyond any real level a 1 dB step is lost in rounding and the shift would never end.
        if (!std::isfinite(d) || std::fabs(d) > kDiferenciaMaxima)
            return std::nullopt;
        menor = std::min(menor, d);
        mayor = std::max(mayor, d);
    }
    const auto desviaciones = [&](double s) {
        Ajuste a{s, 0, 0};
        for (std::size_t i = 0; i < medida.size(); ++i) {
            const double e = subiendo ? std::max(0.0, s + referencia[i] - medida[i])
                                      : std::max(0.0, medida[i] - referencia[i] - s);
            a.suma += e;
            a.maxima = std::max(a.maxima, e);
        }
        return a;
    };

    // At the start no deviation is unfavourable; move 1 dB at a time while the limits hold.
    double s = subiendo ? std::floor(menor) : std::ceil(mayor);
    // Ends because each further step eventually adds to the deviations in every band, so the sum
    // must pass its limit.
    for (;;) {
        const double candidato = subiendo ? s + 1 : s - 1;
        const Ajuste a = desviaciones(candidato);
        if (a.suma > kSumaMaxima || (maximaPermitida && a.maxima > *maximaPermitida + kTolerancia))
            break;
        s = candidato;
    }
    // Worked out again for the last accepted shift, since the loop's final attempt was a rejected
    // one.
    return desviaciones(s);
}

ListaDeTercios desplegar(const Curva& valores, double desde)
{
    ListaDeTercios lista(Tercios::cuantos);
    const auto i0 = Tercios::indice(desde);
    if (!i0)
        return lista;
    // Bands outside the sixteen stay absent, so the shifted curve lines up with the full list of
    // thirds.
    for (int k = 0; k < 16 && *i0 + k < Tercios::cuantos; ++k)
        lista[static_cast<std::size_t>(*i0 + k)] = valores[static_cast<std::size_t>(k)];
    return lista;
}

Curva desplazada(const Curva& curva, double s)
{
    Curva c = curva;
    for (double& v : c)
        v += s;
    return c;
}

// Only whole dB values that an int can hold become ratings; anything else is no rating.
std::optional<int> entero(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 1.0e9)
        return std::nullopt;
    return static_cast<int>(std::round(v));
}

std::optional<NumeroUnico> calificacion(const Ajuste& a, double valor, std::optional<int> c,
                                        std::optional<int> ctr, const Curva& referencia, double desde)
{
    const auto v = entero(valor);
    if (!v)
        return std::nullopt;
    return NumeroUnico{*v, a.suma, a.maxima, c, ctr, desplegar(desplazada(referencia, a.desplazamiento), desde)};
}

struct Corregido {
    double nivel = 0;
    bool alLimite = false;
};

// Removes the background's share from a level. At 10 dB or more above it nothing changes; between
// 6 and 10 the energies are subtracted, so 50 over 42 gives about 49.25. At 6 dB or less the
// correction is fixed at 1.3 dB, close to what the formula gives at 6, and the band is flagged.
Corregido corregirPorFondo(double nivel, std::optional<double> fondo)
{
    if (!fondo)
        return {nivel, false};
    const double d = nivel - *fondo;
    if (d >= 10)
        return {nivel, false};
    if (d > 6)
        // 10·log10(10^(L/10) − 10^(B/10)), written so that no power can overflow.
        return {nivel + 10 * std::log10(1 - std::pow(10.0, -d / 10)), false};
    return {nivel - 1.3, true};
}

std::optional<double> finito(double v)
{
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

double promedioEnergetico(const std::vector<double>& niveles)
{
    // The average of nothing is minus infinity, which the optional variant turns into an absent
    // value.
    if (niveles.empty())
        return -std::numeric_limits<double>::infinity();
    // Summed relative to the loudest level so that no power overflows.
    const double mayor = *std::max_element(niveles.begin(), niveles.end());
    // An infinite maximum returns early, because subtracting it from itself below would give NaN.
    if (!std::isfinite(mayor))
        return mayor;
    double suma = 0;
    // Levels of 60 and 50 add up to 1.1 relative to the louder, and the average is 60 +
    // 10·log10(0.55), about 57.4.
    for (double l : niveles)
        suma += std::pow(10.0, (l - mayor) / 10);
    return mayor + 10 * std::log10(suma / static_cast<double>(niveles.size()));
}

std::optional<double> promedioEnergeticoOpcional(const std::vector<double>& niveles)
{
    return finito(promedioEnergetico(niveles));
}

ListaDeTercios diferencia(const ListaDeTercios& l1, const ListaDeTercios& l2)
{
    ListaDeTercios d(Tercios::cuantos);
    for (int i = 0; i < Tercios::cuantos; ++i) {
        const auto a = enBanda(l1, i), b = enBanda(l2, i);
        if (a && b)
            d[static_cast<std::size_t>(i)] = finito(*a - *b);
    }
    return d;
}

Dnt dnt(const ListaDeTercios& l1, const ListaDeTercios& l2, const ListaDeTercios& ruido, const ListaDeTercios& t)
{
    Dnt r{ListaDeTercios(Tercios::cuantos), {}};
    for (int i = 0; i < Tercios::cuantos; ++i) {
        const auto emisor = enBanda(l1, i), receptor = enBanda(l2, i), tr = enBanda(t, i);
        // A reverberation time of zero or less has no usable logarithm, so the band stays absent.
        if (!emisor || !receptor || !tr || !(*tr > 0))
            continue;
        const auto c = corregirPorFondo(*receptor, enBanda(ruido, i));
        r.alLimite[static_cast<std::size_t>(i)] = c.alLimite;
        // A time of 0.5 s changes nothing; 1 s adds about 3 dB here and takes the same amount off
        // in lnt, where a longer decay raises the measured level.
        r.dnt[static_cast<std::size_t>(i)] = finito(*emisor - c.nivel + 10 * std::log10(*tr / kReverberacionDeReferencia));
    }
    return r;
}

Lnt lnt(const ListaDeTercios& li, const ListaDeTercios& ruido, const ListaDeTercios& t)
{
    Lnt r{ListaDeTercios(Tercios::cuantos), {}};
    for (int i = 0; i < Tercios::cuantos; ++i) {
        const auto nivel = enBanda(li, i), tr = enBanda(t, i);
        if (!nivel || !tr || !(*tr > 0))
            continue;
        const auto c = corregirPorFondo(*nivel, enBanda(ruido, i));
        r.alLimite[static_cast<std::size_t>(i)] = c.alLimite;
        r.lnt[static_cast<std::size_t>(i)] = finito(c.nivel - 10 * std::log10(*tr / kReverberacionDeReferencia));
    }
    return r;
}

std::optional<NumeroUnico> rw(const ListaDeTercios& lista)
{
    const auto r = tramo(lista, 100);
    if (!r)
        return std::nullopt;
    const auto a = ajustar(*r, kReferenciaAerea, true, std::nullopt);
    if (!a)
        return std::nullopt;
    // 52 is the unshifted reference at its eighth band, 500 Hz, so the rating is the shifted curve
    // read there.
    const double valor = a->desplazamiento + 52;
    const auto termino = [&](const Curva& espectro) {
        // Sums the energy left of each spectrum after the insulation of each band; the term is how
        // far that result lies from the rating.
        double suma = 0;
        for (std::size_t j = 0; j < espectro.size(); ++j)
            suma += std::pow(10.0, (espectro[j] - (*r)[j]) / 10);
        return entero(-10 * std::log10(suma) - valor);
    };
    return calificacion(*a, valor, termino(kEspectro1), termino(kEspectro2), kReferenciaAerea, 100);
}

std::optional<NumeroUnico> stc(const ListaDeTercios& lista)
{
    const auto r = tramo(lista, 125);
    if (!r)
        return std::nullopt;
    const auto a = ajustar(*r, kContornoStc, true, kMaximaAstm);
    if (!a)
        return std::nullopt;
    // The contour is 0 at 500 Hz, so the shift itself is the rating.
    return calificacion(*a, a->desplazamiento, std::nullopt, std::nullopt, kContornoStc, 125);
}

std::optional<NumeroUnico> lntw(const ListaDeTercios& lista)
{
    const auto l = tramo(lista, 100);
    if (!l)
        return std::nullopt;
    const auto a = ajustar(*l, kReferenciaDeImpacto, false, std::nullopt);
    if (!a)
        return std::nullopt;
    const double valor = a->desplazamiento + 60;
    // Fifteen bands from 100 Hz end at 2500 Hz, leaving out the last of the sixteen. Adding
    // 10·log10(15) turns their average back into an energy sum.
    std::vector<double> hasta2500(l->begin(), l->begin() + 15);
    const auto ci = entero(promedioEnergetico(hasta2500) + 10 * std::log10(15.0) - 15 - valor);
    return calificacion(*a, valor, ci, std::nullopt, kReferenciaDeImpacto, 100);
}

std::optional<NumeroUnico> iic(const ListaDeTercios& lista)
{
    const auto l = tramo(lista, 100);
    if (!l)
        return std::nullopt;
    const auto a = ajustar(*l, kContornoIic, false, kMaximaAstm);
    if (!a)
        return std::nullopt;
    // Runs against the shift, so louder impacts rate lower: a shift of 60 gives 50.
    return calificacion(*a, 110 - a->desplazamiento, std::nullopt, std::nullopt, kContornoIic, 100);
}

} // namespace Aislamiento
