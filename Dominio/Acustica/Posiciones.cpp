/*
 * Checks floor points against the placement rules and proposes a spread of positions by a
 * farthest-point search. The proposal walks a grid over the room's box and keeps the points that
 * pass the point check under slightly stricter rules. From these candidates it takes the one
 * nearest the centre, or a far-apart pair that it fills up greedily and then refines with the help
 * of a nearest-neighbour table. The chosen points are sorted and numbered last. The spacing rule
 * between positions is not applied by this search; only the check of a planned position reads it.
 */
#include "Dominio/Acustica/Posiciones.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"
#include "Dominio/Geometria/Rejilla.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Acustica {

namespace {
// Slack for comparing distances, so that a point exactly on a limit is not reported because
// rounding made it a hair shorter.
constexpr double tolerancia = 1e-9;
constexpr double paso = 0.05;
constexpr double margen = 0.05;  // candidates keep this much beyond every rule

// Gathers one lambda per alternative into a single overload set for std::visit. An alternative
// added to the variant without a matching lambda fails to compile, so no case can be forgotten.
template <class... F>
struct Casos : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... F>
Casos(F...) -> Casos<F...>;

using Geometria::alCentimetro;

// A null pointer means the caller cannot cancel. Relaxed order is enough because the flag is only
// polled and guards no other data.
bool cancelado(const std::atomic<bool>* cancelar)
{
    return cancelar && cancelar->load(std::memory_order_relaxed);
}

// Coordinates in two parallel arrays: x and y must grow together, since one index addresses both.
// Distances stay squared in the inner loops, which spares the root and keeps the same order
// between them.
struct Candidatos {
    std::vector<double> x, y;
    size_t size() const { return x.size(); }
    double d2(size_t c, const Punto& p) const
    {
        const double dx = x[c] - p.x, dy = y[c] - p.y;
        return dx * dx + dy * dy;
    }
    Punto punto(size_t c) const { return {x[c], y[c]}; }
};

// For every candidate, its nearest and second-nearest chosen points (squared distances),
// so that the nearest chosen point other than any one of them is known at once: moving
// each of many chosen points in turn would otherwise measure every candidate against
// every other chosen point for every move.
class Vecinos {
public:
    Vecinos(const Candidatos& candidatos, const std::vector<Punto>& elegidos)
        : candidatos_(candidatos), elegidos_(elegidos), cerca_(candidatos.size())
    {
        for (size_t c = 0; c < candidatos.size(); ++c)
            recalcular(c);
    }

    // The candidate whose nearest chosen point other than `k` is farthest; the earlier
    // one on equal values. Answers the index and that squared distance.
    std::pair<size_t, double> masLejanoSin(size_t k) const
    {
        size_t mejor = 0;
        double mayor = -1;
        for (size_t c = 0; c < cerca_.size(); ++c) {
            const Cerca& x = cerca_[c];
            // When k itself is the nearest, the second nearest is the nearest of the rest. With k
            // at squared distance 1 and another point at 4 the answer is 4; for a point that is
            // neither of the two it is 1.
            const double menor = x.primero == k ? x.d2 : x.d1;
            if (menor > mayor) {
                mayor = menor;
                mejor = c;
            }
        }
        return {mejor, mayor};
    }

    // The chosen point `k` now stands elsewhere (already changed in the list).
    void movido(size_t k)
    {
        const Punto& nuevo = elegidos_[k];
        for (size_t c = 0; c < cerca_.size(); ++c) {
            Cerca& x = cerca_[c];
            // An entry that named k has to be rebuilt, because the third nearest is not stored and
            // might now move up. In the other entries k was not among the two nearest, so its new
            // distance only has to be inserted.
            if (x.primero == k || x.segundo == k) {
                recalcular(c);
                continue;
            }
            anadir(x, candidatos_.d2(c, nuevo), k);
        }
    }

private:
    static constexpr size_t ninguno = size_t(-1);
    struct Cerca {
        double d1 = std::numeric_limits<double>::infinity(), d2 = std::numeric_limits<double>::infinity();
        size_t primero = ninguno, segundo = ninguno;
    };

    // Inserts one distance into the ordered pair. Distances 9, 4, 6 in turn leave d1 = 4 and d2 =
    // 6. The index must not already be in the entry, or one point would fill both places. On equal
    // distances the earlier point stays first.
    static void anadir(Cerca& x, double d, size_t i)
    {
        if (d < x.d1) {
            x.d2 = x.d1;
            x.segundo = x.primero;
            x.d1 = d;
            x.primero = i;
        } else if (d < x.d2) {
            x.d2 = d;
            x.segundo = i;
        }
    }

    void recalcular(size_t c)
    {
        Cerca x;
        for (size_t i = 0; i < elegidos_.size(); ++i)
            anadir(x, candidatos_.d2(c, elegidos_[i]), i);
        cerca_[c] = x;
    }

    // Both lists are held by reference, so they must outlive this object, and a change to a chosen
    // point must be followed by movido before the next query.
    const Candidatos& candidatos_;
    const std::vector<Punto>& elegidos_;
    std::vector<Cerca> cerca_;
};
} // namespace

QString Falta::texto() const
{
    return std::visit(
        Casos{
            [&](const Muro& f) {
                return Idioma::formato(QStringLiteral("a %@ del muro · pide %@"),
                                       {Formato::m(f.distancia, 2), Formato::m(f.pide, 2)});
            },
            [&](const DeBocina& f) {
                return Idioma::formato(QStringLiteral("a %@ de la bocina %@"),
                                       {Formato::m(f.distancia, 2), Idioma::traducir(Bocina::nombre(f.letra))});
            },
            [&](const OtraPosicion& f) {
                return Idioma::formato(QStringLiteral("a %@ de la posición %lld · pide %@"),
                                       {Formato::m(f.distancia, 2), QVariant(f.numero), Formato::m(f.pide, 2)});
            },
            [](const Eje&) { return Idioma::traducir(QStringLiteral("sobre un eje del cuarto: ahí los modos se cancelan")); },
            [](const Fuera&) { return Idioma::traducir(QStringLiteral("fuera del cuarto")); },
        },
        caso);
}

std::vector<Falta> faltas(const Punto& p, const Recinto& en, const ReglasDePosicion& reglas)
{
    if (!adentro(p, en.vertices))
        return {Falta::fuera()};
    std::vector<Falta> lista;
    const double d = distanciaAMuros(p, en);
    if (d < reglas.aMuro - tolerancia)
        lista.push_back(Falta::muro(d, reglas.aMuro));
    for (const Bocina& bocina : en.bocinas) {
        // Measured on the plan; the loudspeaker's height plays no part.
        const double t = std::hypot(p.x - bocina.x, p.y - bocina.y);
        if (t < reglas.aBocina - tolerancia)
            lista.push_back(Falta::bocina(bocina.letra, t));
    }
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
    for (const Punto& v : en.vertices) {
        xmin = std::min(xmin, v.x);
        xmax = std::max(xmax, v.x);
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    // The centre lines are those of the bounding box, even when the outline is not a rectangle. In
    // a box 6 m by 4 m from the origin they are x = 3 and y = 2, so with aEje = 0.25 a point at x
    // = 3.2 fails and one at x = 3.25 passes. Being near both lines still adds a single entry.
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    if (std::abs(p.x - cx) < reglas.aEje - tolerancia || std::abs(p.y - cy) < reglas.aEje - tolerancia)
        lista.push_back(Falta::eje());
    return lista;
}

std::vector<Falta> faltas(const Posicion& de, const std::vector<Posicion>& en, const Recinto& recinto,
                          const ReglasDePosicion& reglas)
{
    auto lista = faltas(Punto{de.x, de.y}, recinto, reglas);
    for (const Posicion& otra : en) {
        if (otra.numero == de.numero)
            continue;
        const double d = std::hypot(de.x - otra.x, de.y - otra.y);
        if (d < reglas.entrePosiciones - tolerancia)
            lista.push_back(Falta::otraPosicion(otra.numero, d, reglas.entrePosiciones));
    }
    return lista;
}

bool PropuestaDePosiciones::completa() const
{
    // A request for zero or fewer counts as one, in step with the proposal, which picks one point
    // for anything below two.
    return cancelada ? false : qint64(posiciones.size()) >= std::max<qint64>(pedidas, 1);
}

std::optional<QString> PropuestaDePosiciones::aviso() const
{
    // A cancelled result is short because the search stopped, not because the floor is full, so it
    // gives no notice.
    if (cancelada || completa())
        return std::nullopt;
    if (posiciones.empty())
        return Idioma::traducir(QStringLiteral("No cabe ninguna posición que cumpla las reglas."));
    return Idioma::formato(posiciones.size() == 1 ? QStringLiteral("Solo cabe %lld posición distinta de las %lld pedidas.")
                                                  : QStringLiteral("Solo caben %lld posiciones distintas de las %lld pedidas."),
                           {QVariant(qint64(posiciones.size())), QVariant(pedidas)});
}

// The same input gives the same positions: ties go to the candidate met first, in grid order by x
// and then y. Every cancelled return happens before any position is stored.
PropuestaDePosiciones proponerPosiciones(const Recinto& recinto, qint64 cuantas, const ReglasDePosicion& reglas,
                                         double altura, const std::atomic<bool>* cancelar)
{
    PropuestaDePosiciones propuesta;
    propuesta.pedidas = cuantas;
    if (recinto.vertices.empty() || !std::isfinite(altura))
        return propuesta;
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
    for (const Punto& v : recinto.vertices) {
        xmin = std::min(xmin, v.x);
        xmax = std::max(xmax, v.x);
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    // The grid loops need finite ends. A NaN coordinate never wins a min or max, so an outline
    // made only of NaN leaves the starting infinities in place and stops here too.
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) || !std::isfinite(ymax))
        return propuesta;

    // Stricter limits leave the proposed points some slack: a wall distance of 1 m is searched as
    // 1.05 m. entrePosiciones stays as it is because the point check does not read it.
    ReglasDePosicion holgadas = reglas;
    holgadas.aMuro += margen;
    holgadas.aBocina += margen;
    holgadas.aEje += margen;

    // The 5 cm grid of a room of any real size; a larger one is searched more coarsely.
    const double pasoDeBusqueda = Geometria::pasoLimitado(xmax - xmin, ymax - ymin, paso, Geometria::celdasDeBusqueda);
    Candidatos candidatos;
    // The step is added repeatedly, so the tolerance keeps the last column when rounding carries
    // it just past the edge.
    for (double u = xmin; u <= xmax + tolerancia; u += pasoDeBusqueda) {
        if (cancelado(cancelar)) {
            propuesta.cancelada = true;
            return propuesta;
        }
        for (double v = ymin; v <= ymax + tolerancia; v += pasoDeBusqueda) {
            // The adjusted coordinates are both tested and stored, so what passes the rules is
            // exactly what is kept.
            const Punto p{alCentimetro(u), alCentimetro(v)};
            if (faltas(p, recinto, holgadas).empty()) {
                candidatos.x.push_back(p.x);
                candidatos.y.push_back(p.y);
            }
        }
    }
    propuesta.candidatos = qint64(candidatos.size());
    if (candidatos.size() == 0)
        return propuesta;

    std::vector<Punto> elegidos;
    // A single position goes as near the box centre as the candidates allow; the centre-line rule
    // is what keeps it off the centre itself.
    if (cuantas < 2) {
        const Punto centro{(xmin + xmax) / 2, (ymin + ymax) / 2};
        size_t mejor = 0;
        for (size_t c = 1; c < candidatos.size(); ++c)
            if (candidatos.d2(c, centro) < candidatos.d2(mejor, centro))
                mejor = c;
        elegidos.push_back(candidatos.punto(mejor));
    } else {
        // Seed with the two row ends farthest apart.
        std::map<qint64, std::pair<double, double>> filas;  // row (cm) → smallest and largest x
        // Rows are keyed by whole centimetres, so y = 1.05 becomes 105 and tiny differences in the
        // double do not split a row. The loop below must build its key the same way, or the lookup
        // would throw.
        for (size_t c = 0; c < candidatos.size(); ++c) {
            auto [it, nueva] = filas.try_emplace(std::llround(candidatos.y[c] * 100), candidatos.x[c], candidatos.x[c]);
            if (!nueva) {
                it->second.first = std::min(it->second.first, candidatos.x[c]);
                it->second.second = std::max(it->second.second, candidatos.x[c]);
            }
        }
        // Row ends are enough to find the greatest distance: sliding two points apart along their
        // rows never brings them closer. This keeps the quadratic pair search off the full
        // candidate list.
        std::vector<Punto> extremos;
        for (size_t c = 0; c < candidatos.size(); ++c) {
            const auto& [menor, mayor] = filas.at(std::llround(candidatos.y[c] * 100));
            if (candidatos.x[c] >= mayor - 0.01 || candidatos.x[c] <= menor + 0.01)
                extremos.push_back(candidatos.punto(c));
        }
        double mayor = 0;
        // There is at least one candidate here, and each row contributes its ends, so front() is
        // valid. If no two ends differ, mayor stays 0 and only one seed is stored.
        std::pair<Punto, Punto> par{extremos.front(), extremos.front()};
        for (const Punto& a : extremos)
            for (const Punto& b : extremos) {
                const double d = std::hypot(a.x - b.x, a.y - b.y);
                if (d > mayor) {
                    mayor = d;
                    par = {a, b};
                }
            }
        elegidos.push_back(par.first);
        if (mayor > 0)
            elegidos.push_back(par.second);

        // Fill with the candidate farthest from those chosen; never a point twice.
        std::vector<double> cercania(candidatos.size(), std::numeric_limits<double>::infinity());
        // Holds each candidate's squared distance to its nearest chosen point, so a chosen
        // candidate has 0.
        for (size_t c = 0; c < candidatos.size(); ++c)
            for (const Punto& p : elegidos)
                cercania[c] = std::min(cercania[c], candidatos.d2(c, p));
        while (qint64(elegidos.size()) < cuantas) {
            if (cancelado(cancelar)) {
                propuesta.cancelada = true;
                return propuesta;
            }
            size_t mejor = 0;
            for (size_t c = 1; c < candidatos.size(); ++c)
                if (cercania[c] > cercania[mejor])
                    mejor = c;
            // A best value of 0 means that every candidate is taken, and the list ends short. With
            // candidates at 0, 1, 2 and 4 on a line, the seeds are 0 and 4, then 2 and 1 follow; a
            // fifth request stops here.
            if (!(cercania[mejor] > 0))
                break;
            const Punto nuevo = candidatos.punto(mejor);
            elegidos.push_back(nuevo);
            for (size_t c = 0; c < candidatos.size(); ++c)
                cercania[c] = std::min(cercania[c], candidatos.d2(c, nuevo));
        }

        // Move each point where it is farthest from the rest, three times over.
        if (elegidos.size() > 1) {
            // Built once the list has its final size; from here on points are replaced in place,
            // never added.
            Vecinos vecinos(candidatos, elegidos);
            for (int pasada = 0; pasada < 3; ++pasada) {
                for (size_t k = 0; k < elegidos.size(); ++k) {
                    if (cancelado(cancelar)) {
                        propuesta.cancelada = true;
                        return propuesta;
                    }
                    // The distance from where the point stands now, measured directly because the
                    // table holds the neighbours of candidates, not those of chosen points.
                    double actual = std::numeric_limits<double>::infinity();
                    for (size_t i = 0; i < elegidos.size(); ++i)
                        if (i != k)
                            actual = std::min(actual, std::hypot(elegidos[k].x - elegidos[i].x,
                                                                 elegidos[k].y - elegidos[i].y));
                    const auto [mejor, distancia2] = vecinos.masLejanoSin(k);
                    // The small threshold stops a point from hopping between equally good places
                    // through rounding. It also rules out landing on another chosen point, whose
                    // distance there would be 0.
                    if (std::sqrt(distancia2) > actual + 1e-6) {
                        // The list changes first, because movido reads the new place from it.
                        elegidos[k] = candidatos.punto(mejor);
                        vecinos.movido(k);
                    }
                }
            }
        }
    }

    std::stable_sort(elegidos.begin(), elegidos.end(), [](const Punto& a, const Punto& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    qint64 numero = 1;
    for (const Punto& p : elegidos)
        propuesta.posiciones.push_back(Posicion{numero++, p.x, p.y, altura, Posicion::Origen::propuesta});
    return propuesta;
}

} // namespace Acustica

size_t qHash(const Acustica::Falta& falta, size_t semilla)
{
    using F = Acustica::Falta;
    // The alternative's index goes in first, so that the two cases without fields still hash
    // apart.
    semilla = qHashMulti(semilla, falta.caso.index());
    return std::visit(Acustica::Casos{
                          [&](const F::Muro& f) { return qHashMulti(semilla, f.distancia, f.pide); },
                          [&](const F::DeBocina& f) { return qHashMulti(semilla, int(f.letra), f.distancia); },
                          [&](const F::OtraPosicion& f) { return qHashMulti(semilla, f.numero, f.distancia, f.pide); },
                          [&](const F::Eje&) { return semilla; },
                          [&](const F::Fuera&) { return semilla; },
                      },
                      falta.caso);
}
