/*
 * Keeps the placement data of a background image: its JSON form, its hash and the scale derived
 * from it. The scale is not stored; it is worked out on each call from the two reference points,
 * the image size and the real distance.
 */
#include "Dominio/Proyecto/PlanoDeFondo.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <cmath>

std::optional<double> PlanoDeFondo::metrosPorPixel() const
{
    // The points are fractions, so each axis is scaled by its own image side before measuring.
    // With A (0.1, 0.5), B (0.6, 0.5) and a width of 2000 the distance is 1000 pixels; 5 metres
    // then give 0.005 metres per pixel.
    const double pixeles = std::hypot((puntoB.x - puntoA.x) * anchoImagen, (puntoB.y - puntoA.y) * altoImagen);
    // Written as a negated comparison so that NaN is refused too; it also keeps zero out of the
    // division below.
    if (!(pixeles > 0) || !std::isfinite(pixeles))
        return std::nullopt;
    const double escala = metros / pixeles;
    // Catches a zero, negative or NaN distance in metres, and a quotient that overflows or
    // vanishes.
    if (!(escala > 0) || !std::isfinite(escala))
        return std::nullopt;
    return escala;
}

QJsonObject PlanoDeFondo::aJson(const PlanoDeFondo& p)
{
    return Json::aObjeto(p);
}

void PlanoDeFondo::escribir(Json::Escritor& e, const PlanoDeFondo& p)
{
    e.abrirObjeto();
    e.clave("altoImagen").numero(p.altoImagen);
    e.clave("anchoImagen").numero(p.anchoImagen);
    e.clave("archivo").texto(p.archivo);
    e.clave("giroGrados").numero(p.giroGrados);
    e.clave("metros").numero(p.metros);
    e.clave("nombreOriginal").texto(p.nombreOriginal);
    e.clave("opacidad").numero(p.opacidad);
    e.clave("puntoA").registro(p.puntoA);
    e.clave("puntoB").registro(p.puntoB);
    e.cerrarObjeto();
}

PlanoDeFondo PlanoDeFondo::deJson(const QJsonObject& o)
{
    PlanoDeFondo p;
    // Every key is read as required here, unlike in the plan; a project without a background
    // leaves out the whole record instead.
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
