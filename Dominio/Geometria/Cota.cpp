/*
 * Writes dimension lines and their anchors as JSON, reads them back and hashes them. Writing and
 * hashing visit the anchor's variant with one lambda per alternative, while reading chooses by the
 * key that names the case. The names and keys used by the escribir methods and by the deJson
 * methods must therefore match, or a stored line could not be read again.
 */
#include "Dominio/Geometria/Cota.h"

#include "Dominio/Json/Escritor.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace {

const QString kUnico = QStringLiteral("_0");

// Overload set for std::visit; leaving out an alternative stops the build.
template <class... F>
struct Casos : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... F>
Casos(F...) -> Casos<F...>;

} // namespace

QJsonObject Cota::Ancla::aJson(const Ancla& a)
{
    return Json::aObjeto(a);
}

// Each case is {case: {values}}, the single value under "_0".
void Cota::Ancla::escribir(Json::Escritor& e, const Ancla& a)
{
    e.abrirObjeto();
    // Each branch leaves its inner object open; the two closes after the visit end that one and
    // then the outer one. A Vertice with index 3 gives {"vertice": {"_0": 3}}, and Escucha gives
    // an empty inner object.
    std::visit(Casos{
                   [&e](const Libre& c) {
                       e.clave("libre").abrirObjeto();
                       e.clave("_0").registro(c.punto);
                   },
                   [&e](const Vertice& c) {
                       e.clave("vertice").abrirObjeto();
                       e.clave("_0").entero(c.indice);
                   },
                   [&e](const DeAbertura& c) {
                       e.clave("abertura").abrirObjeto();
                       e.clave("_0").uuid(c.id);
                       e.clave("inicio").booleano(c.inicio);
                   },
                   [&e](const DeBocina& c) {
                       e.clave("bocina").abrirObjeto();
                       e.clave("_0").texto(Json::textoDeCaso(c.letra));
                   },
                   [&e](const Escucha&) { e.clave("escucha").abrirObjeto(); },
               },
               a.caso);
    e.cerrarObjeto();
    e.cerrarObjeto();
}

Cota::Ancla Cota::Ancla::deJson(const QJsonObject& o)
{
    // These are the names escribir writes; a new case has to be added in both places.
    const auto caso = Json::claveDeCaso(o, {QLatin1StringView("libre"), QLatin1StringView("vertice"),
                                            QLatin1StringView("abertura"), QLatin1StringView("bocina"),
                                            QLatin1StringView("escucha")});
    const auto valores = Json::objeto(o, caso);
    if (caso == QLatin1StringView("libre"))
        return libre(Punto::deJson(Json::objeto(valores, kUnico)));
    if (caso == QLatin1StringView("vertice"))
        return vertice(Json::entero(valores, kUnico));
    if (caso == QLatin1StringView("abertura"))
        return abertura(Json::uuid(valores, kUnico), Json::booleano(valores, QStringLiteral("inicio")));
    if (caso == QLatin1StringView("bocina"))
        return bocina(Json::caso<Bocina::Letra>(valores, kUnico));
    // Reached when none of the other four names matched; this case carries no values to read.
    return escucha();
}

QJsonObject Cota::aJson(const Cota& c)
{
    return Json::aObjeto(c);
}

void Cota::escribir(Json::Escritor& e, const Cota& c)
{
    e.abrirObjeto();
    e.clave("id").uuid(c.id);
    e.clave("puntos").registros(c.puntos);
    e.clave("tipo").texto(Json::textoDeCaso(c.tipo));
    e.cerrarObjeto();
}

Cota Cota::deJson(const QJsonObject& o)
{
    Cota c;
    c.id = Json::uuid(o, QStringLiteral("id"));
    c.tipo = Json::caso<Tipo>(o, QStringLiteral("tipo"));
    c.puntos = Json::registros<Ancla>(Json::lista(o, QStringLiteral("puntos")), QStringLiteral("puntos"), &Ancla::deJson);
    return c;
}

size_t qHash(const Cota::Ancla& a, size_t semilla)
{
    // The alternative's index goes into the hash so that anchors of different kinds holding like
    // values tend to differ. It follows the order of the variant's types, so reordering them
    // changes the hashes.
    const size_t caso = a.caso.index();
    return std::visit(
        Casos{
            [&](const Cota::Ancla::Libre& c) { return qHashMulti(semilla, caso, c.punto); },
            [&](const Cota::Ancla::Vertice& c) { return qHashMulti(semilla, caso, c.indice); },
            [&](const Cota::Ancla::DeAbertura& c) { return qHashMulti(semilla, caso, c.id, c.inicio); },
            [&](const Cota::Ancla::DeBocina& c) { return qHashMulti(semilla, caso, qToUnderlying(c.letra)); },
            [&](const Cota::Ancla::Escucha&) { return qHashMulti(semilla, caso); },
        },
        a.caso);
}

size_t qHash(const Cota& c, size_t semilla)
{
    // The points are hashed in sequence through the overload above, so the same anchors in another
    // order will usually hash differently. The seed enters once, through qHashMulti.
    return qHashMulti(semilla, c.id, qToUnderlying(c.tipo), qHashRange(c.puntos.begin(), c.puntos.end()));
}
