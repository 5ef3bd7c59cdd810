/*
 * Works out loudspeaker geometry and subwoofer response from a room's plan, its listening point
 * and its placed loudspeakers. The angular part rests on the front direction: ideal points are
 * turned away from it and deviations are measured back to it. The bass part sums the modes of the
 * box around the room, and the search over a grid uses the same sum rearranged so that most of the
 * work is shared between cells. Without a listening point there is no angle, ripple or delay to
 * give, and the results come back empty.
 */
#include "Dominio/Bocinas/Colocacion.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Geometria/Limites.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Colocacion {

namespace {
// Heights in metres at which the modal cosines are taken. The single reading and the grid search
// both use them, and must keep doing so for their ripples to be comparable.
constexpr double alturaDelSub = 0.3;
constexpr double alturaDelOido = 1.2;
constexpr double amortiguamiento = 0.125;
constexpr double pasoDeRejilla = 0.25;
constexpr double margenDeRejilla = 0.3;

std::optional<Bocina> primera(const Recinto& recinto, Bocina::Letra letra)
{
    for (const Bocina& b : recinto.bocinas)
        if (b.letra == letra)
            return b;
    return std::nullopt;
}

// Brings an angle into (-180, 180]. fmod leaves a value strictly between -360 and 360, so one
// correction is enough: 190 becomes -170, and -180 becomes 180.
double normalizar(double grados)
{
    double a = std::fmod(grados, 360.0);
    if (a > 180)
        a -= 360;
    else if (a <= -180)
        a += 360;
    return a;
}

struct Caja {
    double x0 = 0, y0 = 0, largo = 0, ancho = 0, alto = 0;
};

// The corner with the smallest x and y is the origin of the modal cosines. A room without vertices
// would leave it at infinity, so callers first check that there are at least three.
Caja cajaDe(const Recinto& recinto)
{
    Caja c;
    c.x0 = std::numeric_limits<double>::infinity();
    c.y0 = c.x0;
    for (const Punto& v : recinto.vertices) {
        c.x0 = std::min(c.x0, v.x);
        c.y0 = std::min(c.y0, v.y);
    }
    c.largo = recinto.largo();
    c.ancho = recinto.ancho();
    c.alto = recinto.alto;
    return c;
}

// Needs at least one level, since both iterators are dereferenced. Levels running from -60 to -40
// dB give a ripple of 10.
double nivelDeRipple(const std::vector<double>& niveles)
{
    const auto [menor, mayor] = std::minmax_element(niveles.begin(), niveles.end());
    return (*mayor - *menor) / 2;
}

double nivel(double re, double im)
{
    const double potencia = re * re + im * im;
    // The floor avoids the logarithm of zero and joins the curve without a jump, as 1e-30 is
    // exactly -300 dB.
    return potencia <= 1e-30 ? -300.0 : 10 * std::log10(potencia);
}

bool lejosDeMuros(const Punto& p, const std::vector<Acustica::Muro>& muros, double distancia)
{
    return std::all_of(muros.begin(), muros.end(), [&](const Acustica::Muro& m) {
        return Acustica::distanciaASegmento(p, m.desde, m.hasta) >= distancia;
    });
}
} // namespace

std::optional<Punto> frente(const Recinto& recinto)
{
    if (!recinto.escucha)
        return std::nullopt;
    const Punto e = *recinto.escucha;
    std::optional<Punto> delante;
    const auto a = primera(recinto, Bocina::Letra::a);
    const auto b = primera(recinto, Bocina::Letra::b);
    // The midpoint needs both A and B; with one of them missing, C gives the front if it is
    // placed.
    if (a && b)
        delante = Punto{(a->x + b->x) / 2, (a->y + b->y) / 2};
    else if (const auto c = primera(recinto, Bocina::Letra::c))
        delante = Punto{c->x, c->y};
    if (delante) {
        const double d = std::hypot(delante->x - e.x, delante->y - e.y);
        // A front point within 10 cm of the listener gives no dependable direction, and at zero
        // distance the division would fail, so the default direction is used.
        if (d > 0.1)
            return Punto{(delante->x - e.x) / d, (delante->y - e.y) / d};
    }
    return Punto{0, -1};
}

double radio(const Recinto& recinto)
{
    if (!recinto.escucha)
        return 2;
    double suma = 0;
    int cuantas = 0;
    for (const Bocina& b : recinto.bocinas) {
        if (b.letra == Bocina::Letra::sub)
            continue;
        suma += std::hypot(b.x - recinto.escucha->x, b.y - recinto.escucha->y);
        ++cuantas;
    }
    return cuantas == 0 ? 2.0 : suma / cuantas;
}

double anguloDe(const Punto& p, const Punto& e, const Punto& f)
{
    const double dx = p.x - e.x, dy = p.y - e.y;
    // The arguments are the cross and dot products with the front vector, so distance cancels out.
    // Facing (0, -1), a point one metre towards +x gives atan2(1, 0) = 90°, the listener's right.
    return std::atan2(dy * f.x - dx * f.y, dx * f.x + dy * f.y) * 180.0 / M_PI;
}

std::optional<Punto> ideal(Bocina::Letra letra, const Recinto& en)
{
    const auto angulo = Bocinas::angulo(letra, en.sistema);
    const auto f = frente(en);
    if (!en.escucha || !angulo || !f || en.vertices.size() < 3)
        return std::nullopt;
    const Punto e = *en.escucha;
    const double theta = angulo->ideal * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const auto muros = Acustica::muros(en);
    // Keeps the angle and pulls the point towards the listener in 5 cm steps until it is inside
    // the room and 25 cm from the walls. The rotation is the inverse of anguloDe: facing (0, -1),
    // 30° at 2 m lands at (+1, -1.73) from the listener. Nothing is returned once the radius is
    // down to 0.4 m.
    for (double r = radio(en); r > 0.4; r -= 0.05) {
        const Punto p{e.x + r * (c * f->x - s * f->y), e.y + r * (s * f->x + c * f->y)};
        if (Acustica::adentro(p, en.vertices) && lejosDeMuros(p, muros, 0.25))
            return p;
    }
    return std::nullopt;
}

std::optional<double> desviacion(const Bocina& bocina, const Recinto& en)
{
    const auto rango = Bocinas::angulo(bocina.letra, en.sistema);
    const auto f = frente(en);
    if (!en.escucha || !rango || !f)
        return std::nullopt;
    const double a = anguloDe(Punto{bocina.x, bocina.y}, *en.escucha, *f);
    // Inside when the way from `desde` to the angle, turning right, is no longer than the range.
    const double dentro = normalizar(a - rango->desde);
    if (dentro >= 0 && dentro <= rango->hasta - rango->desde)
        return 0.0;
    // The distance to the nearer edge, wrapped so that it also holds behind the listener. For a
    // range of -150 to -135 and a loudspeaker at 170°, the edges are 40° and 55° away, so the
    // result is 40.
    return std::min(std::abs(normalizar(rango->desde - a)), std::abs(normalizar(a - rango->hasta)));
}

std::vector<double> frecuenciasDeGraves()
{
    std::vector<double> lista;
    // A constant ratio spaces the points evenly on a logarithmic axis: 30, 30.88, 31.78 and so on,
    // doubling every 24 steps.
    for (double f = 30; f <= 120; f *= 1.029302236643492)
        lista.push_back(f);
    return lista;
}

std::optional<double> graves(const Punto& sub, const Recinto& en)
{
    if (!en.escucha || en.vertices.size() < 3)
        return std::nullopt;
    const Caja caja = cajaDe(en);
    return graves(sub, en, Acustica::modos(caja.largo, caja.ancho, caja.alto, kModosDeGravesHasta));
}

// The list must come from this same room's box, because the weights divide positions by its
// dimensions.
std::optional<double> graves(const Punto& sub, const Recinto& en, const std::vector<Acustica::Modo>& lista)
{
    if (!en.escucha || en.vertices.size() < 3)
        return std::nullopt;
    const Caja caja = cajaDe(en);
    if (lista.empty())
        return std::nullopt;
    const Punto e = *en.escucha;
    std::vector<double> pesos;
    pesos.reserve(lista.size());
    for (const auto& modo : lista) {
        const double i = double(modo.n[0]), j = double(modo.n[1]), k = double(modo.n[2]);
        // Each weight is the mode's shape at the subwoofer times its shape at the listener. It
        // vanishes when either stands on a node: a subwoofer halfway along the length gives
        // cos(π/2) = 0 for i = 1, so that mode adds nothing.
        pesos.push_back(std::cos(i * M_PI * (sub.x - caja.x0) / caja.largo) * std::cos(j * M_PI * (sub.y - caja.y0) / caja.ancho)
                        * std::cos(k * M_PI * alturaDelSub / caja.alto) * std::cos(i * M_PI * (e.x - caja.x0) / caja.largo)
                        * std::cos(j * M_PI * (e.y - caja.y0) / caja.ancho)
                        * std::cos(k * M_PI * alturaDelOido / caja.alto));
    }
    std::vector<double> niveles;
    for (double f : frecuenciasDeGraves()) {
        // The starting term is what the formula below yields for a mode at 0 Hz with weight 1: a =
        // -f², b = 0, hence -1/f².
        double re = -1 / std::max(f * f, 1.0), im = 0;
        for (size_t n = 0; n < lista.size(); ++n) {
            const double fn = lista[n].f;
            // Damping keeps d above zero at resonance. With f = fn, a is 0 and the mode
            // contributes only -weight / (0.125 f²) to the imaginary part.
            const double a = fn * fn - f * f, b = f * fn * amortiguamiento, d = a * a + b * b;
            re += a * pesos[n] / d;
            im -= b * pesos[n] / d;
        }
        niveles.push_back(nivel(re, im));
    }
    return nivelDeRipple(niveles);
}

BusquedaDeSub buscarSub(const Recinto& en, const std::atomic<bool>* cancelar)
{
    BusquedaDeSub busqueda;
    if (!en.escucha || en.vertices.size() < 3)
        return busqueda;
    const Caja caja = cajaDe(en);
    const auto lista = Acustica::modos(caja.largo, caja.ancho, caja.alto, kModosDeGravesHasta);
    if (lista.empty())
        return busqueda;
    const Punto e = *en.escucha;
    const auto frecuencias = frecuenciasDeGraves();
    const size_t nf = frecuencias.size();

    // The modal sum factors by the subwoofer's x and y terms: everything else (the listener,
    // the heights, the resonance of each mode at each frequency) is folded once per (i, j).
    qint64 maxI = 0, maxJ = 0;
    for (const auto& modo : lista) {
        maxI = std::max(maxI, modo.n[0]);
        maxJ = std::max(maxJ, modo.n[1]);
    }
    const size_t ni = size_t(maxI) + 1, nj = size_t(maxJ) + 1;
    std::vector<double> gRe(ni * nj * nf, 0.0), gIm(ni * nj * nf, 0.0);
    for (const auto& modo : lista) {
        const double i = double(modo.n[0]), j = double(modo.n[1]), k = double(modo.n[2]);
        const double peso = std::cos(k * M_PI * alturaDelSub / caja.alto) * std::cos(i * M_PI * (e.x - caja.x0) / caja.largo)
                            * std::cos(j * M_PI * (e.y - caja.y0) / caja.ancho)
                            * std::cos(k * M_PI * alturaDelOido / caja.alto);
        // Tables are laid out by i, then j, then frequency. With nj = 4, mode (2, 1, k) starts at
        // 9 · nf; modes differing only in k add into the same cells, since both heights are fixed.
        const size_t base = (size_t(modo.n[0]) * nj + size_t(modo.n[1])) * nf;
        for (size_t q = 0; q < nf; ++q) {
            const double f = frecuencias[q], fn = modo.f;
            const double a = fn * fn - f * f, b = f * fn * amortiguamiento, d = a * a + b * b;
            gRe[base + q] += a * peso / d;
            gIm[base + q] -= b * peso / d;
        }
    }

    const auto muros = Acustica::muros(en);
    std::vector<double> filaRe(ni * nf), filaIm(ni * nf), cosX(ni), niveles(nf);
    std::optional<Punto> mejor;
    double menor = std::numeric_limits<double>::infinity();
    // Each cell sums the room's modes: a large room is searched on a coarser grid.
    const double paso = Geometria::pasoLimitado(caja.largo, caja.ancho, pasoDeRejilla, Geometria::celdasMaximas);
    for (double y = caja.y0 + margenDeRejilla; y <= caja.y0 + caja.ancho - margenDeRejilla; y += paso) {
        // Checked once per grid row. The flag carries no other data, so relaxed ordering is
        // enough, and the suggestion is filled in only after the loops, so a cancelled search
        // holds none.
        if (cancelar && cancelar->load(std::memory_order_relaxed)) {
            busqueda.cancelada = true;
            return busqueda;
        }
        // y is constant along a row, so the sum over j is done once here and each cell is left
        // with a sum over i. The rows must be cleared first because they accumulate.
        std::fill(filaRe.begin(), filaRe.end(), 0.0);
        std::fill(filaIm.begin(), filaIm.end(), 0.0);
        for (size_t j = 0; j < nj; ++j) {
            const double cy = std::cos(double(j) * M_PI * (y - caja.y0) / caja.ancho);
            for (size_t i = 0; i < ni; ++i) {
                const size_t desde = (i * nj + j) * nf;
                for (size_t q = 0; q < nf; ++q) {
                    filaRe[i * nf + q] += cy * gRe[desde + q];
                    filaIm[i * nf + q] += cy * gIm[desde + q];
                }
            }
        }
        for (double x = caja.x0 + margenDeRejilla; x <= caja.x0 + caja.largo - margenDeRejilla; x += paso) {
            const Punto p{x, y};
            // The grid covers the whole box, so in an L-shaped room some of its points fall
            // outside the walls.
            if (!Acustica::adentro(p, en.vertices) || !lejosDeMuros(p, muros, margenDeRejilla))
                continue;
            ++busqueda.visitados;
            for (size_t i = 0; i < ni; ++i)
                cosX[i] = std::cos(double(i) * M_PI * (x - caja.x0) / caja.largo);
            for (size_t q = 0; q < nf; ++q) {
                const double f = frecuencias[q];
                double re = -1 / std::max(f * f, 1.0), im = 0;
                for (size_t i = 0; i < ni; ++i) {
                    re += cosX[i] * filaRe[i * nf + q];
                    im += cosX[i] * filaIm[i * nf + q];
                }
                niveles[q] = nivel(re, im);
            }
            const double ripple = nivelDeRipple(niveles);
            // The strict comparison keeps the first of equal cells, the one with the lowest y and
            // then the lowest x.
            if (std::isfinite(ripple) && ripple < menor) {
                menor = ripple;
                mejor = p;
            }
        }
    }
    // The ripple is read again through graves, so the stored figure equals a later reading at that
    // point; the rearranged sum can differ in its last digits.
    if (mejor)
        busqueda.sugerido = SubSugerido{*mejor, graves(*mejor, en).value_or(menor)};
    return busqueda;
}

std::optional<SubSugerido> subSugerido(const Recinto& en)
{
    return buscarSub(en).sugerido;
}

std::vector<std::pair<Bocina::Letra, double>> retrasos(const Recinto& recinto)
{
    std::vector<std::pair<Bocina::Letra, double>> lista;
    if (!recinto.escucha)
        return lista;
    std::vector<std::pair<Bocina::Letra, double>> distancias;
    for (const Bocina& b : recinto.bocinas)
        if (b.letra != Bocina::Letra::sub)
            distancias.emplace_back(b.letra, std::hypot(b.x - recinto.escucha->x, b.y - recinto.escucha->y));
    if (distancias.empty())
        return lista;
    double lejana = 0;
    for (const auto& [letra, d] : distancias)
        lejana = std::max(lejana, d);
    // One entry per loudspeaker, so a repeated letter can appear twice, and the farthest has none.
    // With distances of 3.0, 2.8 and 2.5 m, only the last is listed: 0.5 / 343 · 1000 ≈ 1.46 ms.
    for (const auto& [letra, d] : distancias)
        if (lejana - d > 0.3)
            lista.emplace_back(letra, (lejana - d) / 343.0 * 1000.0);
    return lista;
}

} // namespace Colocacion
