/*
 * Turns a pointed spot into a valid place for a treatment piece, and mirrors pieces across a room.
 * colocacion branches on the piece type: traps go to a corner, clouds to a spot inside the plan,
 * and panels and diffusers to a wall, where a reflection magnet may shift them before
 * Acustica::acomodar fits them among the others. Positions along a wall are metres from its start
 * to the piece's near edge, so comparisons with a reflection point add half the width first.
 */
#include "Dominio/Tratamiento/Colocacion.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Acustica/Reflexiones.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"

#include <cmath>

namespace Tratamiento {

namespace {

double distancia(const Punto& a, const Punto& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Rounds to the nearest grid step: 1.27 is 12.7 steps, which becomes 13 and gives 1.3.
double enRejilla(double v)
{
    return std::round(v / pasoDeRejilla) * pasoDeRejilla;
}

std::optional<Acustica::Muro> muroDe(const QString& cara, const Recinto& recinto)
{
    for (const auto& muro : Acustica::muros(recinto))
        if (muro.cara.id == cara)
            return muro;
    return std::nullopt;
}

// Knows only the four compass identifiers; for others the empty result makes simetrica give up.
QString opuesta(const QString& cara)
{
    if (cara == QLatin1String("este"))
        return QStringLiteral("oeste");
    if (cara == QLatin1String("oeste"))
        return QStringLiteral("este");
    if (cara == QLatin1String("norte"))
        return QStringLiteral("sur");
    if (cara == QLatin1String("sur"))
        return QStringLiteral("norte");
    return {};
}

bool esDeMuro(const Pieza& pieza)
{
    return pieza.tipo == Pieza::Tipo::panel || pieza.tipo == Pieza::Tipo::difusor;
}

} // namespace

std::optional<Pieza> colocacion(const Pieza& pieza, const Punto& cerca, const Recinto& recinto,
                                const std::vector<Pieza>& piezas, const Imanes& imanes)
{
    if (recinto.vertices.size() < 3 || !std::isfinite(cerca.x) || !std::isfinite(cerca.y))
        return std::nullopt;
    Pieza p = pieza;
    switch (pieza.tipo) {
    case Pieza::Tipo::trampa: {
        size_t mejor = 0;
        // The strict comparison keeps the earlier corner when two are equally near.
        for (size_t i = 1; i < recinto.vertices.size(); ++i)
            if (distancia(recinto.vertices[i], cerca) < distancia(recinto.vertices[mejor], cerca))
                mejor = i;
        // The reach is exclusive: a corner exactly 1.2 m away does not attract the trap.
        if (!(distancia(recinto.vertices[mejor], cerca) < alcanceDeTrampa))
            return std::nullopt;
        // The corner's index is used as the wall's index, so this depends on Acustica::muros
        // listing walls in vertex order. The bounds check covers a wall list shorter than the
        // vertex list.
        const auto muros = Acustica::muros(recinto);
        if (mejor >= muros.size())
            return std::nullopt;
        p.cara = muros[mejor].cara.id;
        p.posicion = 0;
        return p;
    }
    case Pieza::Tipo::nube: {
        if (!Acustica::adentro(cerca, recinto.vertices))
            return std::nullopt;
        Punto centro = cerca;
        if (imanes.rejilla)
            centro = Punto{enRejilla(cerca.x), enRejilla(cerca.y)};
        p.centro = centro;
        return p;
    }
    case Pieza::Tipo::panel:
    case Pieza::Tipo::difusor:
        break;
    }
    const auto iman = Geometria::imantarAbertura(cerca, pieza.ancho, recinto,
                                                 imanes.rejilla ? std::optional<double>(pasoDeRejilla) : std::nullopt);
    if (!iman)
        return std::nullopt;
    p.cara = iman->cara;
    p.posicion = iman->aLaEsquina;
    // An elevation held from an earlier place is dropped before the piece is fitted at the new
    // one.
    p.elevacion.reset();
    if (imanes.reflexion) {
        if (const auto punto = primeraReflexion(iman->cara, recinto)) {
            // Both distances run from the wall's start. A 0.6 m piece at 1.0 has its centre at
            // 1.3; a reflection at 1.7 is 0.4 away, within the 0.6 reach, so the piece moves to
            // 1.4. The clamp keeps 0.05 m free at each end, and the far-end limit wins if the
            // piece is too wide for both.
            const double d = distancia(iman->desde, *punto);
            if (std::abs(d - (p.posicion + p.ancho / 2)) < alcanceDeReflexion)
                p.posicion = std::min(iman->largoDelMuro - p.ancho - margenDelMuro,
                                      std::max(d - p.ancho / 2, margenDelMuro));
        }
    }
    // Comes last because the magnets above look only at the wall, not at the neighbouring pieces.
    return Acustica::acomodar(p, piezas, recinto.alto, iman->largoDelMuro, imanes.hueco);
}

std::optional<Pieza> simetrica(const Pieza& pieza, const Recinto& recinto)
{
    if (pieza.tipo == Pieza::Tipo::nube || recinto.forma != FormaDelRecinto::rectangulo)
        return std::nullopt;
    const QString otra = opuesta(pieza.cara);
    if (otra.isEmpty())
        return std::nullopt;
    const auto muro = muroDe(otra, recinto);
    if (!muro)
        return std::nullopt;
    Pieza p = pieza;
    p.id = QUuid::createUuid();
    p.cara = otra;
    // The position is flipped end to end: on a 5 m wall, a 0.6 m piece at 1.0 lands at 3.4. A trap
    // stays at 0, the place colocacion gives it. The other pieces are not consulted, so the result
    // may overlap one.
    p.posicion = pieza.tipo == Pieza::Tipo::trampa
        ? 0
        : std::max(Acustica::largoDe(*muro) - pieza.posicion - pieza.ancho, margenDelMuro);
    return p;
}

std::optional<Punto> primeraReflexion(const QString& cara, const Recinto& recinto)
{
    if (!recinto.escucha)
        return std::nullopt;
    for (const Bocina& bocina : recinto.bocinas) {
        for (const auto& r : Acustica::reflexiones(bocina, *recinto.escucha, alturaDelOido, recinto)) {
            if (r.cara != cara)
                continue;
            if (r.punto)
                return r.punto;
            // This loudspeaker's entry for the face has no strike point, so the search moves on to
            // the next loudspeaker.
            break;
        }
    }
    return std::nullopt;
}

bool enLaReflexion(const Pieza& pieza, const Recinto& recinto)
{
    if (!esDeMuro(pieza))
        return false;
    const auto muro = muroDe(pieza.cara, recinto);
    if (!muro)
        return false;
    const auto punto = primeraReflexion(pieza.cara, recinto);
    if (!punto)
        return false;
    // Compares the piece's centre, not its edge: a 0.6 m piece at 1.0 matches a reflection at 1.34
    // but not one at 1.36.
    return std::abs(distancia(muro->desde, *punto) - (pieza.posicion + pieza.ancho / 2)) < toleranciaDeReflexion;
}

QString nombreDeCara(const QString& cara, const Recinto& recinto)
{
    for (const Cara& c : recinto.caras)
        if (c.id == cara)
            return Idioma::enMedioDeFrase(Idioma::traducir(c.nombre));
    return cara;
}

} // namespace Tratamiento
