/*
 * Works out new values for a treatment piece being created, stretched or raised, and leaves
 * storing them to the caller. piezaNueva fills in sizes by tool and material. estirar projects the
 * dragged point onto the wall with alLargoDelMuro, then trims the piece against its neighbours,
 * while elevacion clamps a height. Both check their candidate with enciman and return nothing
 * rather than an overlapping piece.
 */
#include "Dominio/Tratamiento/Piezas.h"

#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Catalogo/Material.h"

#include <algorithm>
#include <cmath>

namespace Tratamiento {

namespace {

// The piece's own identifier is skipped, so otras may still contain its old copy; a candidate must
// therefore keep the identifier of the piece it comes from.
bool enciman(const Pieza& pieza, const std::vector<Pieza>& otras)
{
    return std::any_of(otras.begin(), otras.end(), [&](const Pieza& otra) {
        return otra.id != pieza.id && Acustica::seEnciman(pieza, otra, 0);
    });
}

} // namespace

Pieza piezaNueva(HerramientaDePieza herramienta, const QString& materialDePieza, qint64 camaraMM,
                 const Acustica::BuscarMaterial& catalogo)
{
    Pieza p;
    switch (herramienta) {
    case HerramientaDePieza::difusor:
        p.tipo = Pieza::Tipo::difusor;
        p.material = QStringLiteral("difusor");
        p.ancho = 1.2, p.alto = 0.6, p.espesorMM = 170;
        return p;
    case HerramientaDePieza::trampa:
        p.tipo = Pieza::Tipo::trampa;
        p.material = QStringLiteral("trampa");
        p.ancho = 0.6, p.alto = 2.4, p.espesorMM = 300;
        return p;
    case HerramientaDePieza::pieza:
        break;
    }
    // The cloud is settled before the catalogue is asked: it goes on the ceiling with its own 200
    // mm gap, and camaraMM is ignored.
    if (materialDePieza == QLatin1String("nube")) {
        p.tipo = Pieza::Tipo::nube;
        p.material = materialDePieza;
        p.cara = QStringLiteral("techo");
        p.ancho = 1.2, p.alto = 1.2, p.espesorMM = 50, p.camaraMM = 200;
        return p;
    }
    const auto material = catalogo ? catalogo(materialDePieza) : std::nullopt;
    p.tipo = material && material->familiaVisible() == QLatin1String("Difusor") ? Pieza::Tipo::difusor
                                                                               : Pieza::Tipo::panel;
    p.material = materialDePieza;
    p.ancho = 1.2, p.alto = 0.6;
    if (material && material->espesorMM)
        p.espesorMM = *material->espesorMM;
    else
        p.espesorMM = materialDePieza == QLatin1String("panel-50") ? 50 : 100;
    p.camaraMM = camaraMM;
    return p;
}

std::optional<double> alLargoDelMuro(const Punto& punto, const Acustica::Muro& muro)
{
    const double largo = Acustica::largoDe(muro);
    if (!(largo > 0) || !std::isfinite(largo))
        return std::nullopt;
    // Projects the point on the wall's unit direction, so its distance away from the wall does not
    // matter.
    const double dx = (muro.hasta.x - muro.desde.x) / largo, dy = (muro.hasta.y - muro.desde.y) / largo;
    const double t = (punto.x - muro.desde.x) * dx + (punto.y - muro.desde.y) * dy;
    if (!std::isfinite(t))
        return std::nullopt;
    // Rounding comes before the cap so the far corner stays reachable: on a 3.02 m wall, 3.03
    // rounds to 3.05 and is cut to 3.02.
    const double enPaso = std::round(std::max(t, 0.0) / pasoDeEstirado) * pasoDeEstirado;
    return std::min(enPaso, largo);
}

std::optional<Pieza> estirar(const Pieza& pieza, bool inicio, const Punto& a, const Acustica::Muro& muro,
                             const std::vector<Pieza>& otras)
{
    const auto t = alLargoDelMuro(a, muro);
    if (!t)
        return std::nullopt;
    Pieza p = pieza;
    const double fin = pieza.posicion + pieza.ancho;
    if (inicio) {
        // The far end stays put: a piece from 1.0 to 2.2 m whose start is dragged to 2.15 stops at
        // 2.0, 0.2 m wide.
        p.posicion = std::min(fin - anchoMinimo, *t);
        p.ancho = fin - p.posicion;
    } else {
        p.ancho = std::max(*t - pieza.posicion, anchoMinimo);
    }
    if (!enciman(p, otras))
        return p;

    // The dragged end stops against the first neighbour standing in its way.
    const double base = Acustica::alturaDeBase(pieza);
    for (const Pieza& otra : otras) {
        if (otra.id == pieza.id || !Acustica::seEnciman(p, otra, 0))
            continue;
        const double zo = Acustica::alturaDeBase(otra);
        // Only neighbours sharing some height with the piece can stop the drag; edges that merely
        // touch do not count.
        if (!(base < zo + otra.alto && zo < base + pieza.alto))
            continue;
        // With the far end at 2.2 and a neighbour from 0.3 to 0.9, a start dragged to 0.5 moves to
        // 0.9. Taking the maximum, or the minimum for the other end, lets the nearest neighbour
        // win in any list order.
        if (inicio && otra.posicion + otra.ancho <= fin)
            p.posicion = std::max(p.posicion, otra.posicion + otra.ancho);
        else if (!inicio && otra.posicion >= pieza.posicion)
            p.ancho = std::min(p.ancho, otra.posicion - pieza.posicion);
    }
    if (inicio)
        p.ancho = fin - p.posicion;
    // Trimming can leave too little width, or an overlap with a neighbour that neither branch
    // handles, so the result is tested again.
    if (p.ancho < anchoMinimo - 1e-9 || enciman(p, otras))
        return std::nullopt;
    return p;
}

std::optional<double> elevacion(const Pieza& pieza, double pedida, double altoDelCuarto,
                                const std::vector<Pieza>& otras)
{
    if (!std::isfinite(pedida) || !std::isfinite(altoDelCuarto))
        return std::nullopt;
    // A piece taller than the room gets a limit of 0 and stays on the floor.
    const double tope = std::max(altoDelCuarto - pieza.alto, 0.0);
    const double nueva = std::min(tope, std::max(std::round(pedida * 100) / 100, 0.0));
    Pieza p = pieza;
    p.elevacion = nueva;
    if (enciman(p, otras))
        return std::nullopt;
    return nueva;
}

} // namespace Tratamiento
