// The plan edited from the keyboard: a loudspeaker put down where its rules want it, and
// the selected object moved a step at a time through the same verbs a drag calls.

#include "Pantallas/Plano/Plano.h"

#include "Negocio/Medicion/BocinasYEscucha.h"
#include "Pantallas/Plano/Blanco.h"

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
