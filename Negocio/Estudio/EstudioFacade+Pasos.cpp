// The steps of the active job and going to one of them.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Pasos/Pasos.h"
#include "Negocio/Ajustes/Ajustes.h"

std::vector<EstudioFacade::PasoConEstado> EstudioFacade::pasos() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    std::optional<qint64> trazando;
    if (trazo_)
        trazando = std::max<qint64>(0, static_cast<qint64>(trazo_->size()) - 1);
    qint64 tomasHechas = 0;
    if (!p->barridos.empty())
        for (const Toma& toma : p->barridos.back().tomas)
            if (std::find(toma.valida.begin(), toma.valida.end(), true) != toma.valida.end())
                ++tomasHechas;
    const Objetivo objetivo = Ajustes::compartidos().objetivo(*p, Acustica::volumen(p->recinto()));

    std::vector<PasoConEstado> lista;
    for (const Paso& paso : ::pasos(p->trabajo))
        lista.push_back({paso, Pasos::estado(paso, *p, trazando, tomasHechas, objetivo)});
    return lista;
}

void EstudioFacade::irAlPaso(const Paso& paso)
{
    ponerPasoActual(paso.clave);
    ponerVista(paso.vista);
    acomodarPaneles();
    if (paso.clave == Paso::Clave::recorrido)
        ponerHerramienta(Herramienta::recorrido);
    const Proyecto* p = proyecto();
    if (paso.clave == Paso::Clave::elemento && p && p->trabajo != Trabajo::prediccion)
        ponerSeleccion(Seleccion::de(Seleccion::Caso::elemento));
}

void EstudioFacade::irAlPaso(Vista vista)
{
    if (const Proyecto* p = proyecto()) {
        for (const Paso& paso : ::pasos(p->trabajo)) {
            if (paso.vista == vista) {
                irAlPaso(paso);
                return;
            }
        }
    }
    ponerVista(vista);
    acomodarPaneles();
}
