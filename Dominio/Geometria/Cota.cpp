#include "Dominio/Geometria/Cota.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace {

const QString kUnico = QStringLiteral("_0");

template <class... F>
struct Casos : F... {
    using F::operator()...;
};

} // namespace

QJsonObject Cota::Ancla::aJson(const Ancla& a)
{
    return std::visit(
        Casos{
            [](const Libre& c) {
                return Json::objetoDeCaso(QStringLiteral("libre"), {{kUnico, Punto::aJson(c.punto)}});
            },
            [](const Vertice& c) {
                return Json::objetoDeCaso(QStringLiteral("vertice"), {{kUnico, c.indice}});
            },
            [](const DeAbertura& c) {
                return Json::objetoDeCaso(QStringLiteral("abertura"),
                                          {{kUnico, Json::textoDeUuid(c.id)}, {QStringLiteral("inicio"), c.inicio}});
            },
            [](const DeBocina& c) {
                return Json::objetoDeCaso(QStringLiteral("bocina"), {{kUnico, Json::textoDeCaso(c.letra)}});
            },
            [](const Escucha&) { return Json::objetoDeCaso(QStringLiteral("escucha")); },
        },
        a.caso);
}

Cota::Ancla Cota::Ancla::deJson(const QJsonObject& o)
{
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
    return escucha();
}

QJsonObject Cota::aJson(const Cota& c)
{
    return {
        {QStringLiteral("id"), Json::textoDeUuid(c.id)},
        {QStringLiteral("tipo"), Json::textoDeCaso(c.tipo)},
        {QStringLiteral("puntos"), Json::escribirRegistros(c.puntos, &Ancla::aJson)},
    };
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
    return qHashMulti(semilla, c.id, qToUnderlying(c.tipo), qHashRange(c.puntos.begin(), c.puntos.end()));
}
