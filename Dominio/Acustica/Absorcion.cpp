/*
 * Turns a room, its treatment pieces and a material lookup into absorption areas and reverberation
 * times, one value per band. absorcion sums faces, pieces and openings, and reverberacion feeds
 * each band's sum to tiempoSabineEyring. prediccion starts from measured times instead: it
 * converts them to absorption, adds the change from absorcionDePiezas and converts back, using the
 * bare room's computed times only to fill bands without a measurement. Both routes take piece
 * coefficients from alfaMontada.
 */
#include "Dominio/Acustica/Absorcion.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Bandas.h"

#include <algorithm>
#include <cmath>

namespace Acustica {

namespace {
constexpr int bandas = Bandas::cuantas;
constexpr double sabine = 0.161;

double o0(const std::optional<double>& valor)
{
    return valor.value_or(0.0);
}
} // namespace

std::optional<Material> materialDelCatalogo(const QString& clave)
{
    return Catalogo::material(clave);
}

std::optional<double> banda(const std::vector<double>& valores, int indice)
{
    if (indice < 0 || size_t(indice) >= valores.size())
        return std::nullopt;
    return valores[size_t(indice)];
}

// The result is empty both for an index outside the list and for a band stored as absent, so
// callers need a single test.
std::optional<double> banda(const std::vector<std::optional<double>>& valores, int indice)
{
    if (indice < 0 || size_t(indice) >= valores.size())
        return std::nullopt;
    return valores[size_t(indice)];
}

qint64 espesorDelCatalogo(const QString& clave)
{
    // A thickness recorded in the catalogue wins; the fixed depths below serve only keys without
    // one, and 100 mm covers the rest.
    if (const auto material = Catalogo::material(clave); material && material->espesorMM)
        return *material->espesorMM;
    if (clave == QLatin1String("panel-50") || clave == QLatin1String("nube"))
        return 50;
    if (clave == QLatin1String("trampa"))
        return 300;
    if (clave == QLatin1String("difusor"))
        return 170;
    return 100;
}

std::vector<double> alfaMontada(const Pieza& pieza, const BuscarMaterial& catalogo)
{
    std::vector<double> resultado(bandas, 0.0);
    const auto material = catalogo(pieza.material);
    if (!material)
        return resultado;
    for (int i = 0; i < bandas; ++i)
        resultado[size_t(i)] = o0(banda(material->alfa, i));
    // Diffusers keep their catalogue coefficients whatever their depth or air gap.
    if (pieza.tipo == Pieza::Tipo::difusor)
        return resultado;
    // The air gap counts as depth. The nominal depth is read from the catalogue in use, even when
    // the caller passes another lookup.
    const qint64 diferencia = pieza.espesorMM + pieza.camaraMM - espesorDelCatalogo(pieza.material);
    // Limited to one band either way: with a nominal 50 mm, a 50 mm piece on a 25 mm gap gives 25
    // / 50 = 0.5, and 100 mm or more of extra depth still gives 1.
    const double corrimiento = std::clamp(double(diferencia) / 50.0, -1.0, 1.0);
    if (corrimiento == 0)
        return resultado;
    for (int i = 0; i < bandas; ++i) {
        const auto propia = banda(material->alfa, i);
        // At the first and last band the neighbour can be the band itself, which leaves its
        // coefficient unchanged.
        const int j = corrimiento > 0 ? std::min(i + 1, bandas - 1) : std::max(i - 1, 0);
        // A band missing from a short list neither absorbs nor lends its value to a neighbour.
        const auto vecina = banda(material->alfa, j);
        if (!propia || !vecina)
            continue;
        // Linear step towards the neighbour: 0.4 here and 0.8 in the next band with a shift of 0.5
        // give 0.6.
        const double valor = *propia + std::abs(corrimiento) * (*vecina - *propia);
        resultado[size_t(i)] = std::clamp(valor, 0.0, 1.0);
    }
    return resultado;
}

std::vector<double> absorcion(const Recinto& recinto, const std::vector<Pieza>& piezas, const BuscarMaterial& catalogo)
{
    std::vector<double> total(bandas, 0.0);
    for (const Cara& cara : recinto.caras) {
        // Area still showing the face's own material. Each piece takes its area from it, down to 0
        // at the least, so 10 m² net with a 4 m² piece leaves 6 m².
        double resto = areaNeta(cara, recinto);
        for (const Pieza& pieza : piezas) {
            if (pieza.cara != cara.id)
                continue;
            const double area = pieza.ancho * pieza.alto;
            const auto alfa = alfaMontada(pieza, catalogo);
            for (int k = 0; k < bandas; ++k)
                total[size_t(k)] += area * alfa[size_t(k)];
            resto = std::max(resto - area, 0.0);
        }
        if (const auto material = catalogo(cara.material))
            for (int k = 0; k < bandas; ++k)
                total[size_t(k)] += resto * o0(banda(material->alfa, k));
    }
    // Openings always use the catalogue in use, whatever lookup the caller passed.
    for (const Abertura& abertura : recinto.aberturas)
        if (const auto material = Catalogo::material(abertura.material))
            for (int k = 0; k < bandas; ++k)
                total[size_t(k)] += abertura.ancho * abertura.alto * o0(banda(material->alfa, k));
    return total;
}

double tiempoSabineEyring(double volumen, double superficie, double absorcion)
{
    // Negated comparisons also turn NaN away, and the divisions and the logarithm below need all
    // three values positive.
    if (!(absorcion > 0) || !(volumen > 0) || !(superficie > 0))
        return 0;
    const double media = absorcion / superficie;
    const double tSabine = sabine * volumen / absorcion;
    // The cap at 0.99 keeps the logarithm finite when the absorption area reaches or exceeds the
    // surface.
    const double tEyring = sabine * volumen / (-superficie * std::log(1 - std::min(media, 0.99)));
    // With 100 m³, 130 m² and 39 m² of absorption the mean is 0.3, so the weight is 0.5 and the
    // result lies midway between Sabine's 0.41 s and Eyring's 0.35 s: about 0.38 s.
    double peso = (media - 0.2) / 0.2;
    if (!(peso > 0))
        peso = 0;
    else if (peso > 1)
        peso = 1;
    return tSabine * (1 - peso) + tEyring * peso;
}

std::vector<double> reverberacion(const Recinto& recinto, const std::vector<Pieza>& piezas)
{
    std::vector<double> tiempos(bandas, 0.0);
    const double v = volumen(recinto);
    const double s = superficieTotal(recinto);
    if (!(v > 0) || !(s > 0))
        return tiempos;
    const auto a = absorcion(recinto, piezas, materialDelCatalogo);
    for (int k = 0; k < bandas; ++k)
        tiempos[size_t(k)] = tiempoSabineEyring(v, s, a[size_t(k)]);
    return tiempos;
}

std::vector<double> absorcionDePiezas(const Recinto& recinto, const std::vector<Pieza>& piezas,
                                      const BuscarMaterial& catalogo)
{
    std::vector<double> delta(bandas, 0.0);
    for (const Pieza& pieza : piezas) {
        // The face's material is needed because a piece hides what it covers, and that absorption
        // has to be subtracted.
        QString debajo;
        for (const Cara& cara : recinto.caras)
            if (cara.id == pieza.cara) {
                debajo = cara.material;
                break;
            }
        const auto material = catalogo(debajo);
        const auto montada = alfaMontada(pieza, catalogo);
        const double cantos = cantosExpuestos(pieza, piezas, recinto.alto);
        const double area = pieza.ancho * pieza.alto;
        for (int k = 0; k < bandas; ++k) {
            const double cubierta = material ? o0(banda(material->alfa, k)) : 0.0;
            // Exposed edges add area without covering anything, so they count in full, while the
            // front counts only its gain over the covered material.
            delta[size_t(k)] += cantos * montada[size_t(k)] + area * (montada[size_t(k)] - cubierta);
        }
    }
    return delta;
}

std::vector<double> prediccion(const std::vector<std::optional<double>>& medido, const Recinto& recinto,
                               const std::vector<Pieza>& piezas)
{
    std::vector<double> resultado(bandas, 0.0);
    const double v = volumen(recinto);
    const auto desnudo = reverberacion(recinto);
    const auto delta = absorcionDePiezas(recinto, piezas, materialDelCatalogo);

    // Bands that can calibrate others: they have a measurement and a computed time above 0, which
    // is a divisor below.
    std::vector<int> usables;
    for (int k = 0; k < bandas; ++k)
        if (banda(medido, k) && desnudo[size_t(k)] > 0)
            usables.push_back(k);

    for (int k = 0; k < bandas; ++k) {
        double base;
        if (const auto m = banda(medido, k)) {
            base = *m;
        } else if (!usables.empty()) {
            int cercana = usables.front();
            // The strict comparison keeps the lower band when two are equally near, as the list is
            // in ascending order.
            for (int c : usables)
                if (std::abs(c - k) < std::abs(cercana - k))
                    cercana = c;
            // Scales the computed time by the measured-to-computed ratio of the nearest usable
            // band: 0.8 s computed here, with 1.2 s measured against 1.0 s there, gives 0.96 s.
            base = desnudo[size_t(k)] * *banda(medido, cercana) / desnudo[size_t(cercana)];
        } else {
            base = desnudo[size_t(k)];
        }
        // A band without a positive, finite starting time stays at 0.
        if (!(base > 0) || !(v > 0) || !std::isfinite(base))
            continue;
        // Sabine's formula inverted: 1 s in 100 m³ means 16.1 m², and pieces adding another 16.1
        // m² bring the time to 0.5 s.
        const double presente = sabine * v / base;
        const double despues = presente + delta[size_t(k)];
        // Pieces that absorb less than what they cover can push the sum to 0 or below; the
        // starting time then stands.
        resultado[size_t(k)] = despues > 0 ? sabine * v / despues : base;
    }
    return resultado;
}

} // namespace Acustica
