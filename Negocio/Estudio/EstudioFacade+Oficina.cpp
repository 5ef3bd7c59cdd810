// Placing the open-plan office's speech source and path on the plan.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Dominio/Oficina/Recorrido.h"
#include "Negocio/Medicion/DeshacerOficina.h"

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
    const Abierto* actual = activo();
    if (!actual)
        return;
    Abierto tab = *actual;
    const std::optional<MedicionDeOficina> antes = tab.proyecto.oficina;
    Oficina::quitarPunto(tab.proyecto.oficina, indice);
    // One undo step brings the point back with its measurement.
    if (antes && antes->recorrido != tab.proyecto.oficina->recorrido) {
        pilas_.rehacer.clear();
        pilas_.deshacer.push_back({tab.proyecto.recinto(), Medicion::recordarOficina(antes), std::nullopt, std::nullopt});
    }
    tab.sucio = true;
    ponerActivo(tab);
    emit pilasCambio();
    programarGuardado();
}
