// The plan edited from the keyboard: a loudspeaker put down where its rules want it, and
// the selected object moved a step at a time through the same verbs a drag calls.

#include "Pantallas/Plano/Plano.h"

#include "Negocio/Medicion/BocinasYEscucha.h"
#include "Pantallas/Plano/Blanco.h"

#include <algorithm>
#include <cmath>

void Plano::ponerBocinaConTecla()
{
    const Recinto* r = Blanco::recinto(modelo);
    if (!r)
        return;
    const auto letra = Medicion::papelQueSigue(*r, modelo.papelElegido());
    // Every role placed: the nearest one moves to where a click at the middle would put it.
    const auto lugar = letra ? Medicion::lugarConTecla(*r, *letra, modelo.imanARejilla()) : std::nullopt;
    if (lugar)
        modelo.ponerBocina(*lugar);
    else
        clic(QPointF(libre(modelo, size()).width() / 2, libre(modelo, size()).height() / 2), transformacion());
}

bool Plano::moverConTecla(const Punto& paso)
{
    using Caso = EstudioFacade::Seleccion::Caso;
    const EstudioFacade::Seleccion s = modelo.seleccion();
    const Proyecto* proyecto = modelo.proyecto();
    const Recinto* r = Blanco::recinto(modelo);
    if (!proyecto || !r || modelo.arrastre() || modelo.posicionArrastrada())
        return false;
    if (modelo.vista() == Vista::diseno)
        return moverPiezaConTecla(paso);
    const auto mas = [&](const Punto& p) { return Punto{p.x + paso.x, p.y + paso.y}; };
    if (s.caso == Caso::posicion) {
        for (const Posicion& q : proyecto->plan.posiciones)
            if (q.numero == s.indice) {
                modelo.moverPosicion(q.numero, mas(Punto{q.x, q.y}));
                if (modelo.posicionArrastrada())
                    modelo.soltarPosicion();
                return true;
            }
        return false;
    }
    std::optional<EstudioFacade::Arrastre> arrastre;
    std::optional<Punto> desde;
    switch (s.caso) {
    case Caso::bocina:
        for (const Bocina& b : r->bocinas)
            if (b.letra == s.letra) {
                arrastre = EstudioFacade::Arrastre::deBocina(b.letra);
                desde = Punto{b.x, b.y};
            }
        break;
    case Caso::vertice:
        if (s.indice >= 0 && s.indice < int(r->vertices.size())) {
            arrastre = EstudioFacade::Arrastre::deVertice(s.indice);
            desde = r->vertices[size_t(s.indice)];
        }
        break;
    case Caso::abertura:
        for (const Abertura& a : r->aberturas)
            if (a.id == s.id)
                if (const auto extremos = Blanco::extremos(a, *r)) {
                    arrastre = EstudioFacade::Arrastre::deAbertura(a.id, a.aLaEsquina);
                    desde = Punto{(extremos->first.x + extremos->second.x) / 2, (extremos->first.y + extremos->second.y) / 2};
                }
        break;
    default:
        break;
    }
    if (!arrastre || !desde)
        return false;
    modelo.empezarArrastre(*arrastre);
    modelo.arrastrar(mas(*desde));
    modelo.soltarArrastre();
    return true;
}

namespace {

// Where a step takes a piece: a corner trap to the nearest other corner on that side (a
// step within the corner's reach would leave it where it is), anything else to its
// middle moved by the step.
std::optional<Punto> destinoDePieza(const Pieza& pieza, const Recinto& r, const Punto& paso)
{
    if (pieza.tipo == Pieza::Tipo::nube)
        return pieza.centro ? std::optional(Punto{pieza.centro->x + paso.x, pieza.centro->y + paso.y}) : std::nullopt;
    const auto extremos = Blanco::extremosDePieza(pieza, r);
    if (!extremos)
        return std::nullopt;
    if (pieza.tipo != Pieza::Tipo::trampa)
        return Punto{(extremos->first.x + extremos->second.x) / 2 + paso.x, (extremos->first.y + extremos->second.y) / 2 + paso.y};
    const Punto desde = extremos->first;
    std::optional<Punto> mejor;
    for (const Punto& v : r.vertices) {
        const double dx = v.x - desde.x, dy = v.y - desde.y;
        if (dx * paso.x + dy * paso.y <= 1e-9)
            continue;
        if (!mejor || std::hypot(dx, dy) < std::hypot(mejor->x - desde.x, mejor->y - desde.y))
            mejor = v;
    }
    return mejor;
}

} // namespace

bool Plano::moverPiezaConTecla(const Punto& paso)
{
    const auto id = modelo.piezaElegida();
    const auto version = modelo.versionActiva();
    const Recinto* r = Blanco::recinto(modelo);
    if (!id || !version || !r || modelo.piezaArrastrada() || modelo.piezaEstirada())
        return false;
    const auto pieza = std::find_if(version->piezas.begin(), version->piezas.end(), [&](const Pieza& p) { return p.id == *id; });
    if (pieza == version->piezas.end())
        return false;
    const auto destino = destinoDePieza(*pieza, *r, paso);
    if (!destino)
        return true;
    // As a drag: moved, then let go; a place the rules refuse leaves no undo step.
    const Pieza antes = *pieza;
    modelo.ponerPiezaArrastrada(*id);
    modelo.moverPieza(*id, *destino);
    const auto ahora = modelo.versionActiva();
    const bool movida = ahora && std::any_of(ahora->piezas.begin(), ahora->piezas.end(),
                                             [&](const Pieza& p) { return p.id == *id && !(p == antes); });
    movida ? modelo.soltarPiezaArrastrada() : modelo.ponerPiezaArrastrada(std::nullopt);
    return true;
}
