/*
 * Edits a room's outline and keeps what sits on its walls in step with it, working on copies so
 * that a refusal can hand back the room as it came, or no value. moverVertice and moverMuro pass
 * their new corners to conVertices, which checks the outline, refits the openings and compares
 * them with those before. insertarVertice and quitarVertice also rewrite faces and the openings
 * that refer to them, then end with the same refit and comparison. The code relies on wall i of
 * Acustica::muros running from corner i to the next.
 */
#include "Dominio/Geometria/Edicion.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Geometria {

namespace {
constexpr double ladoComodo = 0.5;
constexpr double areaComoda = 1.0;
constexpr double ladoTolerado = 0.025;
constexpr double areaTolerada = 0.05;
constexpr double margenDeAbertura = 0.05;
constexpr double anchoMinimoDeAbertura = 0.3;

double distancia(const Punto& a, const Punto& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The edge from the last point back to the first counts too. std::min drops a NaN distance here,
// so callers rule out non-finite points first, as both esValido do.
double ladoMasCorto(const std::vector<Punto>& p)
{
    double menor = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.size(); ++i)
        menor = std::min(menor, distancia(p[i], p[(i + 1) % p.size()]));
    return menor;
}

double cruz(const Punto& u, const Punto& v)
{
    return u.x * v.y - u.y * v.x;
}

bool finitos(const std::vector<Punto>& puntos)
{
    return std::all_of(puntos.begin(), puntos.end(), [](const Punto& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

Punto menos(const Punto& a, const Punto& b)
{
    return {a.x - b.x, a.y - b.y};
}

// An edit that leaves an opening that used to fit on a wall too short for it is refused.
bool dejaAberturasFuera(const Recinto& antes, const Recinto& despues)
{
    // Openings that already did not fit before the edit are set aside, so an old misfit does not
    // block later changes.
    const auto yaFuera = aberturasQueNoCaben(antes);
    for (const QUuid& id : aberturasQueNoCaben(despues))
        if (std::find(yaFuera.begin(), yaFuera.end(), id) == yaFuera.end())
            return true;
    return false;
}

std::optional<Acustica::Muro> muroDe(const QString& cara, const std::vector<Acustica::Muro>& muros)
{
    for (const auto& muro : muros)
        if (muro.cara.id == cara)
            return muro;
    return std::nullopt;
}

// The outline is replaced only when acceptable and no opening is left hanging off its wall.
Recinto conVertices(const Recinto& recinto, std::vector<Punto> vertices)
{
    if (!esValido(vertices, recinto.vertices))
        return recinto;
    Recinto editado = recinto;
    editado.vertices = std::move(vertices);
    editado = ajustarAberturas(std::move(editado));
    if (dejaAberturasFuera(recinto, editado))
        return recinto;
    return editado;
}
} // namespace

bool seCruza(const std::vector<Punto>& p)
{
    const size_t n = p.size();
    if (n < 4)
        return false;
    for (size_t i = 0; i + 3 <= n; ++i) {
        for (size_t k = i + 2; k < n; ++k) {
            // The closing edge ends at corner 0, so it is a neighbour of the first edge.
            if (i == 0 && k == n - 1)
                continue;
            const Punto& a = p[i];
            const Punto& b = p[i + 1];
            const Punto& c = p[k];
            const Punto& d = p[(k + 1) % n];
            // Edges cross when a and b lie on different sides of line cd, and c and d on different
            // sides of line ab. For (0,0), (4,4), (4,0), (0,4) the products are -16 and 16, then
            // 16 and -16: a crossing. A product of 0 counts with the positive side.
            const bool ab = (cruz(menos(a, c), menos(d, c)) < 0) != (cruz(menos(b, c), menos(d, c)) < 0);
            const bool cd = (cruz(menos(c, a), menos(b, a)) < 0) != (cruz(menos(d, a), menos(b, a)) < 0);
            if (ab && cd)
                return true;
        }
    }
    return false;
}

bool esValido(const std::vector<Punto>& puntos)
{
    if (puntos.size() < 3 || !finitos(puntos) || ladoMasCorto(puntos) < ladoComodo)
        return false;
    return Acustica::areaEnPlanta(puntos) > areaComoda && !seCruza(puntos);
}

bool esValido(const std::vector<Punto>& puntos, const std::vector<Punto>& antes)
{
    Q_UNUSED(antes);
    // An outline no room has would be refused when the project is next opened.
    if (puntos.size() <= 2 || !finitos(puntos) || !cabeEnUnaSala(puntos))
        return false;
    if (esValido(puntos))
        return true;
    if (ladoMasCorto(puntos) < ladoTolerado)
        return false;
    return Acustica::areaEnPlanta(puntos) > areaTolerada && !seCruza(puntos);
}

bool cabeAbertura(double ancho, double largoDelMuro)
{
    // The 1e-9 keeps rounding from refusing an exact fit. A 0.9 m opening counts as 0.3 and needs
    // a 0.4 m wall; one of 0.2 m counts whole and needs 0.3 m.
    return largoDelMuro + 1e-9 >= std::min(ancho, anchoMinimoDeAbertura) + 2 * margenDeAbertura;
}

std::vector<QUuid> aberturasQueNoCaben(const Recinto& recinto)
{
    std::vector<QUuid> fuera;
    const auto muros = Acustica::muros(recinto);
    for (const Abertura& abertura : recinto.aberturas)
        if (const auto muro = muroDe(abertura.cara, muros); muro && !cabeAbertura(abertura.ancho, Acustica::largoDe(*muro)))
            fuera.push_back(abertura.id);
    return fuera;
}

Recinto ajustarAberturas(Recinto recinto)
{
    const auto muros = Acustica::muros(recinto);
    for (Abertura& abertura : recinto.aberturas) {
        const auto muro = muroDe(abertura.cara, muros);
        if (!muro)
            continue;
        const double largo = Acustica::largoDe(*muro);
        if (!cabeAbertura(abertura.ancho, largo))
            continue;
        // The width is settled first because the furthest start depends on it. On a 0.8 m wall a 1
        // m opening narrows to 0.7 m, and its start can then only be 0.05.
        abertura.ancho = std::min(abertura.ancho, std::max(largo - 2 * margenDeAbertura, anchoMinimoDeAbertura));
        abertura.aLaEsquina = std::min(std::max(abertura.aLaEsquina, margenDeAbertura),
                                       std::max(largo - abertura.ancho - margenDeAbertura, margenDeAbertura));
    }
    return recinto;
}

Recinto moverVertice(const Recinto& recinto, qint64 indice, const Punto& a)
{
    const qint64 n = qint64(recinto.vertices.size());
    if (indice < 0 || indice >= n)
        return recinto;
    auto v = recinto.vertices;
    if (recinto.forma != FormaDelRecinto::aMano) {
        const size_t i = size_t(indice);
        const size_t anterior = size_t((indice - 1 + n) % n);
        const size_t siguiente = size_t((indice + 1) % n);
        // Each neighbour slides along its own edge so both edges at the corner stay square.
        for (size_t vecino : {anterior, siguiente}) {
            // Different y means the shared edge is vertical, so the neighbour takes the new x;
            // otherwise it takes the new y. In a 4 × 3 room from (0,0), dragging (4,3) to (5,3.5)
            // sends (4,0) to (5,0) and (0,3) to (0,3.5).
            if (std::abs(v[vecino].y - v[i].y) >= 1e-9)
                v[vecino].x = a.x;
            else
                v[vecino].y = a.y;
        }
    }
    // The corner is written last: the loop tells vertical edges from horizontal ones by its old
    // position.
    v[size_t(indice)] = a;
    return conVertices(recinto, std::move(v));
}

Recinto moverMuro(const Recinto& recinto, qint64 indice, double desplazamiento)
{
    const qint64 n = qint64(recinto.vertices.size());
    if (n < 3 || indice < 0 || indice >= n || !std::isfinite(desplazamiento))
        return recinto;
    auto v = recinto.vertices;
    Punto& a = v[size_t(indice)];
    Punto& b = v[size_t((indice + 1) % n)];
    const double largo = distancia(a, b);
    if (!(largo > 0))
        return recinto;
    // The unit direction (x, y) turned to (-y, x) and scaled: the wall (0,0) to (4,0) moved by 0.5
    // shifts by (0, 0.5). Both offsets are worked out before a and b, which refer into v, are
    // overwritten.
    const double nx = -(b.y - a.y) / largo * desplazamiento;
    const double ny = (b.x - a.x) / largo * desplazamiento;
    a = {a.x + nx, a.y + ny};
    b = {b.x + nx, b.y + ny};
    return conVertices(recinto, std::move(v));
}

std::optional<Recinto> insertarVertice(const Recinto& recinto, qint64 enMuro, const Punto& en)
{
    const auto muros = Acustica::muros(recinto);
    if (enMuro < 0 || enMuro >= qint64(muros.size()) || qsizetype(recinto.vertices.size()) >= verticesMaximos)
        return std::nullopt;
    const size_t i = size_t(enMuro);
    const size_t n = recinto.vertices.size();
    const Punto a = recinto.vertices[i];
    const Punto b = recinto.vertices[(i + 1) % n];
    const double largo = distancia(a, b);
    // Above 0.1 m the clamp below has its bounds in order, as std::clamp requires; a NaN length
    // stops here too.
    if (!(largo > 0.1))
        return std::nullopt;
    const Punto u{(b.x - a.x) / largo, (b.y - a.y) / largo};
    const double proyeccion = (en.x - a.x) * u.x + (en.y - a.y) * u.y;
    if (!std::isfinite(proyeccion))
        return std::nullopt;
    const double t = std::clamp(proyeccion, 0.05, largo - 0.05);

    const Cara& original = muros[i].cara;
    const auto lugar = std::find_if(recinto.caras.begin(), recinto.caras.end(),
                                    [&](const Cara& c) { return c.id == original.id; });
    if (lugar == recinto.caras.end())
        return std::nullopt;
    // The number starts one past the count of wall faces and moves on while its id is taken. With
    // muro-1, muro-2 and muro-4, it starts at 4 and the new face is muro-5.
    const qint64 paredes = std::count_if(recinto.caras.begin(), recinto.caras.end(),
                                         [](const Cara& c) { return c.tipo == Cara::Tipo::muro; });
    qint64 numero = paredes + 1;
    const auto ocupado = [&](qint64 k) {
        const QString id = QStringLiteral("muro-") + QString::number(k);
        return std::any_of(recinto.caras.begin(), recinto.caras.end(), [&](const Cara& c) { return c.id == id; });
    };
    while (ocupado(numero))
        ++numero;
    Cara nueva = original;
    nueva.id = QStringLiteral("muro-") + QString::number(numero);
    nueva.nombre = Idioma::formato(QStringLiteral("Muro %lld"), {QVariant(numero)});

    Recinto editado = recinto;
    // The corner goes in after the wall's start and the face after the wall's face, so wall faces
    // and edges keep the same order.
    editado.vertices.insert(editado.vertices.begin() + qptrdiff(i + 1), Punto{a.x + t * u.x, a.y + t * u.y});
    editado.caras.insert(editado.caras.begin() + (lugar - recinto.caras.begin()) + 1, nueva);
    // An opening past the split is measured from the new corner: at 3 m on a wall split at 2 m, it
    // becomes 1 m. One that starts before the split stays on the first half, where
    // ajustarAberturas slides or narrows it.
    for (Abertura& abertura : editado.aberturas)
        if (abertura.cara == original.id && abertura.aLaEsquina >= t) {
            abertura.cara = nueva.id;
            abertura.aLaEsquina -= t;
        }
    editado.forma = FormaDelRecinto::aMano;
    editado = ajustarAberturas(std::move(editado));
    if (dejaAberturasFuera(recinto, editado))
        return std::nullopt;
    return editado;
}

std::optional<Recinto> quitarVertice(const Recinto& recinto, qint64 indice)
{
    const qint64 n = qint64(recinto.vertices.size());
    if (n <= 3 || indice < 0 || indice >= n)
        return std::nullopt;
    const auto muros = Acustica::muros(recinto);
    const qint64 anterior = (indice - 1 + n) % n;
    if (anterior >= qint64(muros.size()) || indice >= qint64(muros.size()))
        return std::nullopt;
    const Acustica::Muro& muroAnterior = muros[size_t(anterior)];
    const QString quitada = muros[size_t(indice)].cara.id;
    const double largoAnterior = Acustica::largoDe(muroAnterior);

    Recinto editado = recinto;
    editado.vertices.erase(editado.vertices.begin() + qptrdiff(indice));
    if (!esValido(editado.vertices, recinto.vertices))
        return std::nullopt;
    std::erase_if(editado.caras, [&](const Cara& c) { return c.id == quitada; });
    // An opening of the removed wall is now measured from the start of the earlier one: 1 m along
    // it, after a 3 m wall, becomes 4 m. Across a bend the merged wall is shorter than the two
    // together, and ajustarAberturas pulls back what runs past its end.
    for (Abertura& abertura : editado.aberturas)
        if (abertura.cara == quitada) {
            abertura.cara = muroAnterior.cara.id;
            abertura.aLaEsquina += largoAnterior;
        }
    if (indice == 0) {
        // The merged wall is now the closing edge: its face goes after the last wall face.
        const auto cara = std::find_if(editado.caras.begin(), editado.caras.end(),
                                       [&](const Cara& c) { return c.id == muroAnterior.cara.id; });
        if (cara != editado.caras.end()) {
            const Cara movida = *cara;
            editado.caras.erase(cara);
            auto despues = editado.caras.end();
            for (auto it = editado.caras.begin(); it != editado.caras.end(); ++it)
                if (it->tipo == Cara::Tipo::muro)
                    despues = it + 1;
            editado.caras.insert(despues, movida);
        }
    }
    editado.forma = FormaDelRecinto::aMano;
    editado = ajustarAberturas(std::move(editado));
    if (dejaAberturasFuera(recinto, editado))
        return std::nullopt;
    return editado;
}

// Takes the wall nearest to the point, the lowest index winning a tie, and centres the opening on
// the point's projection. The width is kept: if that wall cannot hold it with both margins there
// is no value, and no other wall is tried.
std::optional<Imantada> imantarAbertura(const Punto& punto, double ancho, const Recinto& en, std::optional<double> paso)
{
    const auto muros = Acustica::muros(en);
    if (muros.empty())
        return std::nullopt;
    size_t cercano = 0;
    double menor = Acustica::distanciaASegmento(punto, muros[0].desde, muros[0].hasta);
    for (size_t k = 1; k < muros.size(); ++k) {
        const double d = Acustica::distanciaASegmento(punto, muros[k].desde, muros[k].hasta);
        if (d < menor) {
            menor = d;
            cercano = k;
        }
    }
    const Acustica::Muro& muro = muros[cercano];
    const double largo = Acustica::largoDe(muro);
    if (!(largo > ancho + 0.1))
        return std::nullopt;
    // The projection along the wall less half the width is the opening's start. On a wall from
    // (0,0) to (4,0), a 1 m opening dropped at x = 2.03 starts at 1.53, or 1.5 with a step of 0.1.
    double s = ((punto.x - muro.desde.x) * (muro.hasta.x - muro.desde.x)
                + (punto.y - muro.desde.y) * (muro.hasta.y - muro.desde.y)) / largo - ancho / 2;
    if (!std::isfinite(s))
        return std::nullopt;
    if (paso && *paso > 0 && std::isfinite(*paso))
        s = *paso * std::round(s / *paso);
    // The margins come after the step and win over it: a start snapped to 0 ends at 0.05.
    s = std::min(std::max(s, margenDeAbertura), largo - ancho - margenDeAbertura);
    return Imantada{muro.cara.id, muro.cara.nombre, s, largo, muro.desde, muro.hasta};
}

// Turns the piece's centre on its old wall into a plan point and gives it to the nearest new wall,
// whatever its id. A piece on no wall of the old room comes back unchanged.
Pieza reubicar(const Pieza& pieza, const Recinto& de, const Recinto& a)
{
    const auto viejo = muroDe(pieza.cara, Acustica::muros(de));
    const auto nuevos = Acustica::muros(a);
    if (!viejo || nuevos.empty())
        return pieza;
    const double largoViejo = Acustica::largoDe(*viejo);
    if (!(largoViejo > 0))
        return pieza;
    const double f = (pieza.posicion + pieza.ancho / 2) / largoViejo;
    const Punto centro{viejo->desde.x + (viejo->hasta.x - viejo->desde.x) * f,
                       viejo->desde.y + (viejo->hasta.y - viejo->desde.y) * f};
    std::optional<size_t> mejor;
    double menor = 0, largoNuevo = 0, s = 0;
    for (size_t k = 0; k < nuevos.size(); ++k) {
        const auto& muro = nuevos[k];
        const double dx = muro.hasta.x - muro.desde.x, dy = muro.hasta.y - muro.desde.y;
        const double largo2 = dx * dx + dy * dy;
        if (!(largo2 > 0))
            continue;
        const double t = std::clamp(((centro.x - muro.desde.x) * dx + (centro.y - muro.desde.y) * dy) / largo2, 0.0, 1.0);
        const double d = std::hypot(centro.x - (muro.desde.x + t * dx), centro.y - (muro.desde.y + t * dy));
        if (!mejor || d < menor) {
            mejor = k;
            menor = d;
            largoNuevo = std::sqrt(largo2);
            s = largoNuevo * t;
        }
    }
    if (!mejor)
        return pieza;
    Pieza movida = pieza;
    movida.cara = nuevos[*mejor].cara.id;
    // The limit of 0 comes last, so a piece wider than its wall starts at 0. A 1 m piece centred
    // at 2.5 m on a 2.8 m wall is held at 1.8.
    movida.posicion = std::max(std::min(s - pieza.ancho / 2, largoNuevo - pieza.ancho), 0.0);
    return movida;
}

bool altoAdmitido(double alto)
{
    return std::isfinite(alto) && alto >= altoMinimo && alto <= altoMaximo;
}

namespace {

// Lower edge and height of something on a wall, brought under the ceiling: down first,
// shorter only when it cannot fit whole. To the millimetre, so that a stored value does
// not carry the float noise of the subtraction.
bool bajarYAcortar(double& base, double& alto, double techo)
{
    if (base + alto <= techo + 1e-9)
        return false;
    alto = std::min(alto, techo);
    // Rounded down so the top stays under the ceiling; the 1e-6 keeps float noise from costing a
    // whole millimetre. Under 2.4 m, a height of 2.1 leaves just below 0.3 and still gives 0.3.
    base = std::max(std::floor((techo - alto) * 1000 + 1e-6) / 1000, 0.0);
    return true;
}

} // namespace

Recinto conAlto(Recinto recinto, double alto)
{
    recinto.alto = alto;
    for (Abertura& a : recinto.aberturas)
        bajarYAcortar(a.alfeizar, a.alto, alto);
    for (Bocina& b : recinto.bocinas)
        b.z = std::min(b.z, alto);
    return recinto;
}

Pieza bajoElTecho(Pieza pieza, const Recinto& recinto)
{
    if (!muroDe(pieza.cara, Acustica::muros(recinto)))
        return pieza;
    // Without an elevation of its own the lower edge depends on the height: once either
    // changes, the edge is written down.
    double base = Acustica::alturaDeBase(pieza);
    // The height is shortened in the piece itself, but base is a local copy, stored only on a
    // change: a piece that already fits keeps its elevacion as it was.
    if (bajarYAcortar(base, pieza.alto, recinto.alto))
        pieza.elevacion = base;
    return pieza;
}

std::vector<Punto> enSentidoDelReloj(std::vector<Punto> puntos)
{
    if (puntos.empty())
        return puntos;
    double suma = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        const Punto& a = puntos[i];
        const Punto& b = puntos[(i + 1) % puntos.size()];
        // Adds up twice the signed area, positive for clockwise with y down: (0,0), (4,0), (4,3),
        // (0,3) give 24. Reversing renumbers the corners, so indices taken earlier no longer
        // match.
        suma += a.x * b.y - b.x * a.y;
    }
    if (suma < 0)
        std::reverse(puntos.begin(), puntos.end());
    return puntos;
}

double angulo(const Punto& a, const Punto& b, const Punto& c)
{
    const Punto u = menos(a, b), v = menos(c, b);
    // The 1e-9 floor avoids a division by zero: with a on b the quotient is 0, hence 90 degrees.
    double coseno = (u.x * v.x + u.y * v.y) / std::max(std::hypot(u.x, u.y) * std::hypot(v.x, v.y), 1e-9);
    // Non-finite coordinates can lead here and are read as 180 degrees. The test precedes the
    // clamp, which lets NaN through.
    if (std::isnan(coseno))
        coseno = -1;
    coseno = std::clamp(coseno, -1.0, 1.0);
    return std::acos(coseno) * 180.0 / M_PI;
}

} // namespace Geometria
