#include "Dominio/Proyecto/PlanoDeFondo.h"

#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <cmath>

std::optional<double> PlanoDeFondo::metrosPorPixel() const
{
    const double pixeles = std::hypot((puntoB.x - puntoA.x) * anchoImagen, (puntoB.y - puntoA.y) * altoImagen);
    if (!(pixeles > 0) || !std::isfinite(pixeles))
        return std::nullopt;
    const double escala = metros / pixeles;
    if (!(escala > 0) || !std::isfinite(escala))
        return std::nullopt;
    return escala;
}

QJsonObject PlanoDeFondo::aJson(const PlanoDeFondo& p)
{
    return {
        {QStringLiteral("archivo"), p.archivo},
        {QStringLiteral("nombreOriginal"), p.nombreOriginal},
        {QStringLiteral("puntoA"), Punto::aJson(p.puntoA)},
        {QStringLiteral("puntoB"), Punto::aJson(p.puntoB)},
        {QStringLiteral("metros"), Json::valor(p.metros)},
        {QStringLiteral("giroGrados"), Json::valor(p.giroGrados)},
        {QStringLiteral("opacidad"), Json::valor(p.opacidad)},
        {QStringLiteral("anchoImagen"), Json::valor(p.anchoImagen)},
        {QStringLiteral("altoImagen"), Json::valor(p.altoImagen)},
    };
}

PlanoDeFondo PlanoDeFondo::deJson(const QJsonObject& o)
{
    PlanoDeFondo p;
    p.archivo = Json::texto(o, QStringLiteral("archivo"));
    p.nombreOriginal = Json::texto(o, QStringLiteral("nombreOriginal"));
    p.puntoA = Punto::deJson(Json::objeto(o, QStringLiteral("puntoA")));
    p.puntoB = Punto::deJson(Json::objeto(o, QStringLiteral("puntoB")));
    p.metros = Json::numero(o, QStringLiteral("metros"));
    p.giroGrados = Json::numero(o, QStringLiteral("giroGrados"));
    p.opacidad = Json::numero(o, QStringLiteral("opacidad"));
    p.anchoImagen = Json::numero(o, QStringLiteral("anchoImagen"));
    p.altoImagen = Json::numero(o, QStringLiteral("altoImagen"));
    return p;
}

size_t qHash(const PlanoDeFondo& p, size_t semilla)
{
    return Hash::campos(semilla, p.archivo, p.nombreOriginal, p.puntoA, p.puntoB, p.metros, p.giroGrados, p.opacidad,
                        p.anchoImagen, p.altoImagen);
}
