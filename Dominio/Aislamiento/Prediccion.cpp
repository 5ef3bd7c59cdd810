/*
 * Predicts the sound reduction of a layered element in each third-octave band. Adjacent panels are
 * first merged into leaves; a single leaf follows the mass law with a coincidence dip, while two
 * or more become a double wall with a cavity between. From the third leaf on, leaves are folded
 * into the second. The result has a finite value in each band or in none.
 */
#include "Dominio/Aislamiento/Prediccion.h"

#include "Dominio/Comun/Bandas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Prediccion {

namespace {

constexpr double kC2Sobre2Pi = 18724.419899818397;  // c² / 2π with c = 343 m/s
constexpr double kLeyDeMasa = 47;
constexpr double kPerdidaTotal = 485;
constexpr double kDivisorDePoisson = 10.92;         // 12·(1 − 0.3²)
constexpr double kSeparacionDeBastidores = 0.61;    // m
constexpr double kMasaAireMasaVacia = 60;
constexpr double kMasaAireMasaConAbsorbente = 43;
constexpr double kFrecuenciaLimite = 55;
constexpr double kProfundidadMinima = 0.001;        // m
// Stands for a second leaf without stiffness, whose critical frequency would be infinite; 20000 Hz
// is used instead. Recompute it if kSeparacionDeBastidores changes.
constexpr double kPuenteSinRigidez = 40.863598306747484;  // 10·log10(0.61 · 20000)

struct Hoja {
    double masa = 0;     // kg/m²
    double rigidez = 0;  // N·m
    double perdida = 0;
};

// A positive mass is required because the model divides by it and takes its logarithm.
bool formaHoja(const Capa& c)
{
    return c.tipo == Capa::Tipo::panel && c.masaSuperficial > 0;
}

// Touching panels add their stiffnesses as separate plates, not as one thick plate: two 12.7 mm
// gypsum boards give 20.8 kg/m² and twice the stiffness, not eight times. A layer that forms no
// leaf ends the current one.
std::vector<Hoja> agrupar(const std::vector<Capa>& capas)
{
    std::vector<Hoja> hojas;
    bool enHoja = false;
    for (const auto& c : capas) {
        if (!formaHoja(c)) {
            enHoja = false;
            continue;
        }
        if (!enHoja)
            hojas.push_back({});
        enHoja = true;
        auto& h = hojas.back();
        h.masa += c.masaSuperficial;
        // Thickness goes to metres before cubing: 12.7 mm at 2.5e9 Pa gives about 469 N·m. A panel
        // without a modulus adds only mass.
        if (c.moduloElastico) {
            const double e = c.espesorMM / 1000;
            h.rigidez += *c.moduloElastico * e * e * e / kDivisorDePoisson;
        }
        h.perdida = std::max(h.perdida, c.perdida);
    }
    return hojas;
}

struct Cavidad {
    double profundidad = 0;  // m
    bool conAbsorbente = false;
};

Cavidad cavidadesEntreHojas(const std::vector<Capa>& capas)
{
    const auto esPanel = [](const Capa& c) { return c.tipo == Capa::Tipo::panel; };
    const auto primera = std::find_if(capas.begin(), capas.end(), esPanel);
    const auto ultima = std::find_if(capas.rbegin(), capas.rend(), esPanel);
    // With no panel or just one there is nothing in between. The order matters: ultima may be
    // dereferenced only once a panel is known to exist.
    if (primera == capas.end() || &*primera == &*ultima)
        return {};
    double relleno = 0, bastidores = 0;
    bool absorbente = false;
    // base() points one past the last panel, so base() - 1 is that panel and the loop stops before
    // it.
    for (auto c = primera + 1; c != ultima.base() - 1; ++c) {
        switch (c->tipo) {
        case Capa::Tipo::panel:
            break;
        case Capa::Tipo::absorbente:
            absorbente = true;
            relleno += c->espesorMM;
            break;
        case Capa::Tipo::camara:
            relleno += c->espesorMM;
            break;
        case Capa::Tipo::bastidor:
            bastidores += c->espesorMM;
            break;
        }
    }
    // Studs and filling share the same space, so the deeper one counts, not their sum: 50 mm of
    // wool between 64 mm studs gives 0.064 m.
    return {std::max(relleno, bastidores) / 1000, absorbente};
}

// A leaf without stiffness has no coincidence, hence infinity. Gypsum of 10.4 kg/m² and 469 N·m
// gives about 2790 Hz.
double frecuenciaCritica(double masa, double rigidez)
{
    if (rigidez <= 0)
        return INFINITY;
    return kC2Sobre2Pi * std::sqrt(masa / rigidez);
}

// Doubling mass or frequency adds 6 dB. For example, 10.4 kg/m² at 500 Hz gives about 27.3 dB.
double leyDeMasa(double masa, double f)
{
    return 20 * std::log10(masa * f) - kLeyDeMasa;
}

// Mass law below fc/2, a damping-controlled formula from fc upwards, and a straight line over log
// frequency in the octave between. The line starts at the mass-law value and ends at the damped
// value for fc, so the curve has no jump; changing one formula means changing its end point too.
double hojaSimple(const Hoja& h, double f)
{
    const double fc = frecuenciaCritica(h.masa, h.rigidez);
    const auto perdidaTotal = [&](double x) { return h.perdida + h.masa / (kPerdidaTotal * std::sqrt(x)); };
    if (h.rigidez <= 0 || f < fc / 2)
        return leyDeMasa(h.masa, f);
    if (f >= fc)
        return leyDeMasa(h.masa, f) + 10 * std::log10(2 * perdidaTotal(f) * f / (std::numbers::pi * fc));
    const double ra = leyDeMasa(h.masa, fc / 2);
    const double rb = leyDeMasa(h.masa, fc) + 10 * std::log10(2 * perdidaTotal(fc) / std::numbers::pi);
    return ra + (rb - ra) * std::log10(f / (fc / 2)) / std::log10(2.0);
}

double hojaDoble(const Hoja& h1, const Hoja& h2, const Cavidad& cavidad, bool desacoplados, double f)
{
    // The floor keeps the divisions by depth finite when the layers between leaves have no
    // thickness.
    const double d = std::max(cavidad.profundidad, kProfundidadMinima);
    const double k = cavidad.conAbsorbente ? kMasaAireMasaConAbsorbente : kMasaAireMasaVacia;
    // Up to this resonance the leaves move together and only their summed mass counts. Two 10.4
    // kg/m² leaves 64 mm apart resonate near 104 Hz empty and 75 Hz with absorbent.
    const double f0 = k * std::sqrt((1 / h1.masa + 1 / h2.masa) / d);
    const double fl = kFrecuenciaLimite / d;
    // Gain over the mass law when studs link the leaves, about 8.3 dB for two equal 12.7 mm gypsum
    // leaves. It uses the mass share of the first leaf and the critical frequency of the second,
    // so reversing the layers can change the result.
    const double puente = 20 * std::log10(h1.masa / (h1.masa + h2.masa))
        + (h2.rigidez > 0 ? 10 * std::log10(kSeparacionDeBastidores * frecuenciaCritica(h2.masa, h2.rigidez))
                          : kPuenteSinRigidez)
        - 18;
    const double rm = leyDeMasa(h1.masa + h2.masa, f);
    if (f <= f0)
        return rm;
    const double r1 = hojaSimple(h1, f), r2 = hojaSimple(h2, f);
    // At fl the product d·f is 55, so the first formula adds about 5.8 dB and nearly meets the
    // constant 6 above it.
    const double porCavidad = f < fl ? r1 + r2 + 20 * std::log10(d * f) - 29 : r1 + r2 + 6;
    if (desacoplados)
        return porCavidad;
    // With linked leaves the weaker of the stud path and the cavity path sets the result.
    return std::min(rm + puente, porCavidad);
}

} // namespace

const std::vector<Capa>& catalogo()
{
    // The ids are generated once per run, so they cannot identify a catalogue layer across runs.
    static const std::vector<Capa> lista = [] {
        const auto capa = [](const char* nombre, Capa::Tipo tipo, double espesor, double masa,
                             std::optional<double> modulo, double perdida) {
            return Capa{QUuid::createUuid(), QString::fromUtf8(nombre), tipo, espesor, masa, modulo, perdida};
        };
        using T = Capa::Tipo;
        const std::optional<double> sinModulo;
        return std::vector<Capa>{
            capa("Yeso 13 mm", T::panel, 12.7, 10.4, 2.5e9, 0.03),
            capa("Yeso 16 mm", T::panel, 15.9, 12.7, 2.5e9, 0.03),
            capa("Lana mineral 50 mm", T::absorbente, 50, 2, sinModulo, 0),
            capa("Lana mineral 90 mm", T::absorbente, 90, 3.6, sinModulo, 0),
            capa("Cámara de aire", T::camara, 50, 0, sinModulo, 0),
            capa("Bastidor metálico 64 mm", T::bastidor, 64, 0, sinModulo, 0),
            capa("Bastidor metálico 90 mm", T::bastidor, 90, 0, sinModulo, 0),
            capa("Block de concreto 12 cm", T::panel, 120, 150, 8e9, 0.01),
            capa("Block de concreto 15 cm", T::panel, 150, 190, 8e9, 0.01),
            capa("Tabique 14 cm", T::panel, 140, 248, 1e10, 0.01),
            capa("Losa de concreto 12 cm", T::panel, 120, 288, 2.5e10, 0.01),
            capa("OSB 12 mm", T::panel, 12, 7.4, 4.5e9, 0.01),
            capa("Vidrio 6 mm", T::panel, 6, 15, 7.2e10, 0.01),
            capa("MDF 18 mm", T::panel, 18, 13, 3.5e9, 0.02),
        };
    }();
    return lista;
}

Aislamiento::ListaDeTercios r(const Elemento& elemento)
{
    const Aislamiento::ListaDeTercios ninguno(Tercios::cuantos);
    const auto hojas = agrupar(elemento.capas);
    if (hojas.empty())
        return ninguno;

    std::vector<double> valores;
    valores.reserve(Tercios::cuantos);
    if (hojas.size() == 1) {
        for (double f : Tercios::centros)
            valores.push_back(hojaSimple(hojas.front(), f));
    } else {
        Hoja segunda;
        // For leaves of 10.4, 150 and 10.4 kg/m² the second becomes 160.4. The cavity then spans
        // the non-panel layers between the outermost panels, so several cavities count as one.
        for (auto h = hojas.begin() + 1; h != hojas.end(); ++h) {
            segunda.masa += h->masa;
            segunda.rigidez += h->rigidez;
            segunda.perdida = std::max(segunda.perdida, h->perdida);
        }
        const auto cavidad = cavidadesEntreHojas(elemento.capas);
        for (double f : Tercios::centros)
            valores.push_back(hojaDoble(hojas.front(), segunda, cavidad, elemento.bastidoresDesacoplados, f));
    }

    // Extreme layer values from a file can overflow the model; then nothing is predicted
    // rather than a band that could never be shown or saved.
    if (!std::all_of(valores.begin(), valores.end(), [](double v) { return std::isfinite(v); }))
        return ninguno;
    return Aislamiento::ListaDeTercios(valores.begin(), valores.end());
}

} // namespace Prediccion
