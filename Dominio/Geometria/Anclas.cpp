/*
 * Turns the anchors of a dimension line into plan points, names and lengths for a given room, and
 * chooses or renumbers anchors. Unless it is free, an anchor stores a reference and not a
 * position, so punto works out the place from the room at each call. resueltos, tramos and largo
 * build on it in turn, and anclaCerca measures its candidates with it, so snapping uses the same
 * points as the lengths. Corner anchors are bare indices: trasInsertarVertice or trasQuitarVertice
 * must be applied when a corner is added or removed, or they would follow another corner.
 */
#include "Dominio/Geometria/Anclas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Rejilla.h"

#include <cmath>

namespace Geometria {

namespace {
// Merges several lambdas into one overloaded visitor, so std::visit chooses by the alternative's
// type and an alternative without a lambda does not compile.
template <class... F>
struct Casos : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... F>
Casos(F...) -> Casos<F...>;

// Null when no opening has the id. The pointer leads into en.aberturas and lasts as long as that
// vector is left unchanged.
const Abertura* aberturaDe(const QUuid& id, const Recinto& en)
{
    for (const Abertura& abertura : en.aberturas)
        if (abertura.id == id)
            return &abertura;
    return nullptr;
}
} // namespace

std::optional<Punto> punto(const Cota::Ancla& ancla, const Recinto& en)
{
    return std::visit(
        Casos{
            [](const Cota::Ancla::Libre& a) -> std::optional<Punto> { return a.punto; },
            [&](const Cota::Ancla::Vertice& a) -> std::optional<Punto> {
                if (a.indice < 0 || a.indice >= qint64(en.vertices.size()))
                    return std::nullopt;
                return en.vertices[size_t(a.indice)];
            },
            [&](const Cota::Ancla::DeAbertura& a) -> std::optional<Punto> {
                const Abertura* abertura = aberturaDe(a.id, en);
                if (!abertura)
                    return std::nullopt;
                for (const auto& muro : Acustica::muros(en)) {
                    if (muro.cara.id != abertura->cara)
                        continue;
                    const double largo = Acustica::largoDe(muro);
                    // Written as a negation so that a NaN length is refused along with zero; the
                    // length is a divisor below.
                    if (!(largo > 0))
                        return std::nullopt;
                    // Distance along the wall from desde. On a wall from (0, 0) to (4, 0), an
                    // opening with aLaEsquina 1 and ancho 0.9 starts at (1, 0) and ends at (1.9,
                    // 0).
                    const double s = a.inicio ? abertura->aLaEsquina : abertura->aLaEsquina + abertura->ancho;
                    return Punto{muro.desde.x + (muro.hasta.x - muro.desde.x) * s / largo,
                                 muro.desde.y + (muro.hasta.y - muro.desde.y) * s / largo};
                }
                return std::nullopt;
            },
            [&](const Cota::Ancla::DeBocina& a) -> std::optional<Punto> {
                for (const Bocina& b : en.bocinas)
                    if (b.letra == a.letra)
                        return Punto{b.x, b.y};
                return std::nullopt;
            },
            [&](const Cota::Ancla::Escucha&) -> std::optional<Punto> { return en.escucha; },
        },
        ancla.caso);
}

// Corners, loudspeakers and the listening point are named from the anchor alone, so they have a
// name even when punto cannot place them.
std::optional<QString> nombre(const Cota::Ancla& ancla, const Recinto& en)
{
    return std::visit(
        Casos{
            [](const Cota::Ancla::Libre&) -> std::optional<QString> { return std::nullopt; },
            [](const Cota::Ancla::Vertice&) -> std::optional<QString> { return Idioma::traducir(QStringLiteral("esquina")); },
            [&](const Cota::Ancla::DeAbertura& a) -> std::optional<QString> {
                const Abertura* abertura = aberturaDe(a.id, en);
                if (!abertura)
                    return std::nullopt;
                return Idioma::enMedioDeFrase(Idioma::traducir(Abertura::nombre(abertura->tipo)));
            },
            [](const Cota::Ancla::DeBocina& a) -> std::optional<QString> {
                return Idioma::formato(QStringLiteral("bocina %@"), {Idioma::traducir(Bocina::nombre(a.letra))});
            },
            [](const Cota::Ancla::Escucha&) -> std::optional<QString> { return Idioma::traducir(QStringLiteral("escucha")); },
        },
        ancla.caso);
}

std::vector<Punto> resueltos(const Cota& cota, const Recinto& en)
{
    std::vector<Punto> puntos;
    for (const Cota::Ancla& ancla : cota.puntos)
        if (const auto p = punto(ancla, en))
            puntos.push_back(*p);
    return puntos;
}

std::optional<QString> pegadaA(const Cota& cota, const Recinto& en)
{
    QStringList nombres;
    bool alguno = false;
    for (const Cota::Ancla& ancla : cota.puntos) {
        const auto n = nombre(ancla, en);
        alguno = alguno || n.has_value();
        // Unlike in resueltos, an anchor without a name keeps its place: a corner followed by a
        // free point reads "esquina → punto" in Spanish.
        nombres << n.value_or(Idioma::traducir(QStringLiteral("punto")));
    }
    if (!alguno)
        return std::nullopt;
    return nombres.join(QStringLiteral(" → "));
}

// Points (0, 0), (3, 0) and (3, 4) give spans of 3 and 4. If the middle anchor no longer resolves,
// its neighbours are joined by one span of 5.
std::vector<double> tramos(const Cota& cota, const Recinto& en)
{
    const std::vector<Punto> puntos = resueltos(cota, en);
    std::vector<double> largos;
    for (std::size_t i = 1; i < puntos.size(); ++i)
        largos.push_back(std::hypot(puntos[i].x - puntos[i - 1].x, puntos[i].y - puntos[i - 1].y));
    return largos;
}

double largo(const Cota& cota, const Recinto& en)
{
    double suma = 0;
    for (double tramo : tramos(cota, en))
        suma += tramo;
    return suma;
}

Cota::Ancla anclaCerca(const Recinto& en, const Punto& p, double radio, const OpcionesDeAncla& opciones)
{
    if (opciones.imanDeCotas) {
        std::vector<Cota::Ancla> candidatas;
        for (qint64 i = 0; i < qint64(en.vertices.size()); ++i)
            candidatas.push_back(Cota::Ancla::vertice(i));
        for (const Abertura& abertura : en.aberturas) {
            candidatas.push_back(Cota::Ancla::abertura(abertura.id, true));
            candidatas.push_back(Cota::Ancla::abertura(abertura.id, false));
        }
        for (const Bocina& bocina : en.bocinas)
            candidatas.push_back(Cota::Ancla::bocina(bocina.letra));
        if (en.escucha)
            candidatas.push_back(Cota::Ancla::escucha());

        std::optional<Cota::Ancla> mejor;
        // Starting at the radius makes it the limit, and the strict comparison below keeps the
        // earlier candidate on a tie, so the order in which candidatas was filled decides.
        double menor = radio;
        for (const Cota::Ancla& ancla : candidatas) {
            // Opening ends whose wall is gone or has no length do not resolve.
            const std::optional<Punto> q = punto(ancla, en);
            if (!q)
                continue;
            const double d = std::hypot(q->x - p.x, q->y - p.y);
            if (d < menor) {
                menor = d;
                mejor = ancla;
            }
        }
        if (mejor)
            return *mejor;
    }
    return Cota::Ancla::libre(opciones.imanARejilla ? aLaRejilla(p) : p);
}

// Works on its own copy and returns it. Inserting at 2 leaves an anchor on corner 1 as it is and
// moves one on 2 to 3, where the old corner now stands.
std::vector<Cota> trasInsertarVertice(std::vector<Cota> cotas, qint64 indice)
{
    for (Cota& cota : cotas)
        for (Cota::Ancla& ancla : cota.puntos)
            if (auto* v = std::get_if<Cota::Ancla::Vertice>(&ancla.caso); v && v->indice >= indice)
                ++v->indice;
    return cotas;
}

std::vector<Cota> trasQuitarVertice(std::vector<Cota> cotas, qint64 indice, const Punto& donde)
{
    for (Cota& cota : cotas)
        for (Cota::Ancla& ancla : cota.puntos)
            if (auto* v = std::get_if<Cota::Ancla::Vertice>(&ancla.caso)) {
                // Assigning to ancla destroys the alternative v points to, so v must not be read
                // after it. Removing corner 2 frees the anchors on 2 and moves those on 3 to 2.
                if (v->indice == indice)
                    ancla = Cota::Ancla::libre(donde);
                else if (v->indice > indice)
                    --v->indice;
            }
    return cotas;
}

} // namespace Geometria
