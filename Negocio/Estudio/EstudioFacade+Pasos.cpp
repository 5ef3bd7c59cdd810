// The steps of the active job and going to one of them.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/TomasHechas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Pasos.h"
#include "Dominio/Tratamiento/Cobertura.h"
#include "Dominio/Tratamiento/Freno.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Medicion/Barridos.h"
#include "Negocio/Medicion/CorrerToma.h"

// Lists the steps of the active job with their state and decides which one is current. Several
// steps may share a view, so the view alone does not settle it: the remembered step key does, and
// the first step of the view is the fallback. Going to a step sets that key, the view and the
// panels, in that order.
std::vector<EstudioFacade::PasoConEstado> EstudioFacade::pasos() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    std::optional<qint64> trazando;
    // The last point of the path is not counted, and the result stays at 0 or more: four points
    // give 3, one or none give 0.
    if (trazo_)
        trazando = std::max<qint64>(0, static_cast<qint64>(trazo_->size()) - 1);
    const qint64 tomasHechas = Medicion::tomasHechas(*p);
    const Objetivo objetivo = objetivoDe(*p);

    std::vector<PasoConEstado> lista;
    for (const Paso& paso : ::pasos(p->trabajo))
        lista.push_back({paso, Pasos::estado(paso, *p, trazando, tomasHechas, objetivo)});

    // A proposal that already covers more than is sane warns on the design step.
    if (p->trabajo == Trabajo::acondicionamiento) {
        const std::optional<Version> version = versionActiva();
        // Without a version the coverage is 0, which keeps the code below from reading the name of
        // a missing version.
        const double cubierta = version ? Tratamiento::cobertura(p->recinto(), version->piezas).absorcion : 0;
        if (std::isfinite(cubierta) && cubierta > Tratamiento::coberturaSana) {
            for (PasoConEstado& x : lista)
                if (x.paso.vista == Vista::diseno) {
                    // Keeps the part of the name before the first separator: "A · B" becomes "A",
                    // short enough for the step's line.
                    const QString corto = version->nombre.section(QStringLiteral(" · "), 0, 0);
                    x.estado = EstadoDePaso::aviso(corto + Idioma::traducir(QStringLiteral(" · se pasa del 60 %")));
                    break;
                }
        }
    }
    return lista;
}

bool EstudioFacade::esActual(const Paso& paso) const
{
    if (vista_ != paso.vista)
        return false;
    const Proyecto* p = proyecto();
    if (!p)
        return false;
    std::vector<Paso> enLaVista;
    for (const Paso& x : ::pasos(p->trabajo))
        if (x.vista == vista_)
            enLaVista.push_back(x);
    // The remembered key counts only if it belongs to a step of this view; one left over from
    // another view is ignored.
    if (pasoActual_ && std::any_of(enLaVista.begin(), enLaVista.end(), [&](const Paso& x) { return x.clave == *pasoActual_; }))
        return *pasoActual_ == paso.clave;
    return !enLaVista.empty() && enLaVista.front() == paso;
}

void EstudioFacade::irAlPaso(const Paso& paso)
{
    ponerPasoActual(paso.clave);
    ponerVista(paso.vista);
    acomodarPaneles();
    if (paso.clave == Paso::Clave::recorrido)
        ponerHerramienta(Herramienta::recorrido);
    const Proyecto* p = proyecto();
    // The element is selected only outside the prediction job.
    if (paso.clave == Paso::Clave::elemento && p && p->trabajo != Trabajo::prediccion)
        ponerSeleccion(Seleccion::de(Seleccion::Caso::elemento));
}

void EstudioFacade::irAlPaso(Vista vista)
{
    if (const Proyecto* p = proyecto()) {
        // A view the job has no step in stays closed: a prediction has no room plan to show.
        for (const Paso& paso : ::pasos(p->trabajo)) {
            // The first step with that view is taken, even if a later one shares it.
            if (paso.vista == vista) {
                irAlPaso(paso);
                return;
            }
        }
        return;
    }
    ponerVista(vista);
    acomodarPaneles();
}
