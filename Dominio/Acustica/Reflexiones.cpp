/*
 * Finds first-order reflections by mirroring the loudspeaker in each surface and measuring the
 * straight line from that image to the listener. Walls are solved on the plan, with the height
 * difference added to the path length, and kept only if the strike lies on the wall and both legs
 * stay inside the outline. Floor and ceiling need only their heights. A shared lambda turns each
 * path into a delay and a level against the direct sound, and the list is sorted by delay at the
 * end.
 */
#include "Dominio/Acustica/Reflexiones.h"

#include "Dominio/Acustica/Medidas.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace Acustica {

namespace {
// Metres per second: 3.43 m of extra path gives a delay of 10 ms.
constexpr double sonido = 343.0;
constexpr double paralelo = 1e-12;
constexpr double casiCero = 1e-9;
// A path shorter than a loudspeaker's own size has no meaningful spreading loss; this
// also keeps a listener standing at the loudspeaker from giving −∞ dB.
constexpr double recorridoMinimo = 0.1;

double cruz(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

// Whether the segments cross at a point inside both; touching at an end does not count.
bool seCortan(const Punto& a, const Punto& b, const Punto& c, const Punto& d)
{
    // Cross products grow with the square of the lengths, so the tolerance does too: for a 10 m
    // segment it is 1e-7. Ends that touch fall within it, which lets a path end on a wall without
    // being cut by that wall.
    const double escala = std::max({std::hypot(b.x - a.x, b.y - a.y), std::hypot(d.x - c.x, d.y - c.y), 1.0});
    const double eps = casiCero * escala * escala;
    const double d1 = cruz(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    const double d2 = cruz(b.x - a.x, b.y - a.y, d.x - a.x, d.y - a.y);
    const double d3 = cruz(d.x - c.x, d.y - c.y, a.x - c.x, a.y - c.y);
    const double d4 = cruz(d.x - c.x, d.y - c.y, b.x - c.x, b.y - c.y);
    return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

double absorcionA1k(const QString& material, const BuscarMaterial& catalogo)
{
    const auto encontrado = catalogo(material);
    // An unknown material counts as fully reflecting.
    if (!encontrado)
        return 0;
    return banda(encontrado->alfa, 4).value_or(0.0);
}
} // namespace

bool dentroDelContorno(const Punto& a, const Punto& b, const std::vector<Punto>& contorno)
{
    const size_t n = contorno.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (seCortan(a, b, contorno[i], contorno[(i + 1) % n]))
            return false;
    // Crossing no edge is not enough: a segment joining the two corners of a notch crosses nothing
    // yet lies outside. The middle settles it.
    const Punto medio{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (adentro(medio, contorno))
        return true;
    // A segment running along a wall has its middle on the outline, so that case is accepted
    // separately.
    for (size_t i = 0; i < n; ++i)
        if (distanciaASegmento(medio, contorno[i], contorno[(i + 1) % n]) < casiCero)
            return true;
    return false;
}

std::vector<Reflexion> reflexiones(const Bocina& de, const Punto& a, double alturaOido, const Recinto& en,
                                   const BuscarMaterial& catalogo)
{
    std::vector<Reflexion> lista;
    const Punto s{de.x, de.y};
    const double dh2 = (s.x - a.x) * (s.x - a.x) + (s.y - a.y) * (s.y - a.y);
    const double dz = de.z - alturaOido;
    const double directo = std::max(std::sqrt(dh2 + dz * dz), recorridoMinimo);

    const auto reflejo = [&](const Cara& cara, double recorrido, std::optional<Punto> punto) {
        const double alfa = absorcionA1k(cara.material, catalogo);
        const double largo = std::max(recorrido, recorridoMinimo);
        Reflexion r;
        r.cara = cara.id;
        r.nombre = cara.nombre;
        // The delay uses the true path lengths and the level the clamped ones. With 2 m direct, 4
        // m reflected and alfa 0.5, the delay is 5.83 ms and the level −6.02 − 3.01 = −9.03 dB.
        // The floor of 1e-6 keeps the logarithm finite when alfa reaches 1.
        r.retrasoMS = (recorrido - std::sqrt(dh2 + dz * dz)) / sonido * 1000.0;
        r.nivelDB = 20 * std::log10(directo / largo) + 10 * std::log10(std::max(1 - alfa, 1e-6));
        r.punto = punto;
        lista.push_back(r);
    };

    for (const Muro& muro : muros(en)) {
        const Punto& pa = muro.desde;
        const Punto& pb = muro.hasta;
        const double dx = pb.x - pa.x, dy = pb.y - pa.y;
        const double largo2 = dx * dx + dy * dy;
        // A wall without length has no direction, and the divisions below would fail.
        if (!(largo2 > 0))
            continue;
        // Foot of the perpendicular on the wall's line, possibly beyond its ends. For a wall on y
        // = 0 and a loudspeaker at (1, 2), the foot is (1, 0) and the image (1, −2); a listener at
        // (3, 2) gives u = 0.5 and a strike at (2, 0).
        const double t = ((s.x - pa.x) * dx + (s.y - pa.y) * dy) / largo2;
        const Punto pie{pa.x + t * dx, pa.y + t * dy};
        const Punto imagen{2 * pie.x - s.x, 2 * pie.y - s.y};
        const double recorrido = std::sqrt((imagen.x - a.x) * (imagen.x - a.x) + (imagen.y - a.y) * (imagen.y - a.y) + dz * dz);
        const double c = (pa.y - pb.y) * (imagen.x - a.x) - (pa.x - pb.x) * (imagen.y - a.y);
        // A path along the wall's line strikes nothing.
        if (std::abs(c) <= paralelo)
            continue;
        const double u = ((pa.y - pb.y) * (imagen.x - pa.x) - (pa.x - pb.x) * (imagen.y - pa.y)) / c;
        const Punto golpe{imagen.x + u * (a.x - imagen.x), imagen.y + u * (a.y - imagen.y)};
        // The strike must lie between the image and the listener, and on the wall itself.
        if (u < -casiCero || u > 1 + casiCero)
            continue;
        const double sobreMuro = ((golpe.x - pa.x) * dx + (golpe.y - pa.y) * dy) / largo2;
        if (sobreMuro < -casiCero || sobreMuro > 1 + casiCero)
            continue;
        if (!dentroDelContorno(s, golpe, en.vertices) || !dentroDelContorno(golpe, a, en.vertices))
            continue;
        reflejo(muro.cara, recorrido, golpe);
    }

    // Floor and ceiling lie under and over the whole plan: the outline never blocks them.
    const auto piso = std::find_if(en.caras.begin(), en.caras.end(), [](const Cara& c) { return c.tipo == Cara::Tipo::piso; });
    if (piso != en.caras.end())
        reflejo(*piso, std::sqrt(dh2 + (de.z + alturaOido) * (de.z + alturaOido)), std::nullopt);
    const auto techo = std::find_if(en.caras.begin(), en.caras.end(), [](const Cara& c) { return c.tipo == Cara::Tipo::techo; });
    if (techo != en.caras.end()) {
        // Height from the ear to the image above the ceiling: with a 3 m room and both heights at
        // 1.2 m it is 3.6 m.
        const double arriba = 2 * en.alto - de.z - alturaOido;
        reflejo(*techo, std::sqrt(dh2 + arriba * arriba), std::nullopt);
    }

    std::stable_sort(lista.begin(), lista.end(),
                     [](const Reflexion& x, const Reflexion& y) { return x.retrasoMS < y.retrasoMS; });
    return lista;
}

} // namespace Acustica

size_t qHash(const Acustica::Reflexion& r, size_t semilla)
{
    // has_value is mixed in so that an absent point differs from a strike at the origin.
    return qHashMulti(semilla, r.cara, r.nombre, r.retrasoMS, r.nivelDB, r.punto.has_value(),
                      r.punto ? r.punto->x : 0.0, r.punto ? r.punto->y : 0.0);
}
