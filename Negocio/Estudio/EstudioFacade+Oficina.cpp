// Placing the open-plan office's speech source and path on the plan.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Dominio/Oficina/Recorrido.h"

#include <cmath>

namespace {

// A point that is not a number never reaches the project.
bool enElPlano(const Punto& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

void EstudioFacade::ponerFuenteDeOficina(const Punto& p)
{
    if (!enElPlano(p))
        return;
    editar([&](Proyecto& proyecto) { Oficina::ponerFuente(proyecto.oficina, p); });
}

void EstudioFacade::agregarPuntoDelRecorrido(const Punto& p)
{
    if (!enElPlano(p))
        return;
    editar([&](Proyecto& proyecto) { Oficina::agregarPunto(proyecto.oficina, p); });
}

void EstudioFacade::quitarPuntoDelRecorrido(qint64 indice)
{
    editar([&](Proyecto& proyecto) { Oficina::quitarPunto(proyecto.oficina, indice); });
}
