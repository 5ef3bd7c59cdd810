// The findings drawn from the sweep set in analysis, and the way from them to the design.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Medidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Resultados/Hallazgos.h"

// Gathers the evidence of the current analysis into one input, derives the findings from it and
// stores them in the project with the id of the sweep set they came from. The count of serious
// findings then reads that stored list. The last method leads from the findings to the design view
// and ends with the piece tool in hand.
void EstudioFacade::sacarHallazgos()
{
    const Proyecto* p = proyecto();
    if (!p)
        return;
    // Copied before the edit below replaces the list, because the notice at the end needs both the
    // old and the new one.
    const std::vector<Hallazgo> antes = p->hallazgos;

    Resultados::EntradaDeHallazgos entrada;
    entrada.picos = picosConModo();
    entrada.schroeder = schroederMedido();
    if (const auto curvas = respuestaEnAnalisis(6)) {
        entrada.f = curvas->f;
        entrada.principal = curvas->principal;
    }
    entrada.reflexiones = reflexionesEnAnalisis();
    entrada.recinto = p->recinto();
    if (!p->ruidos.empty())
        entrada.ncMedido = p->ruidos.back().nc;
    entrada.ncObjetivo = objetivoDe(*p).nc;
    const std::vector<Hallazgo> ahora = Resultados::hallazgos(entrada);

    const auto barrido = barridoEnAnalisis();
    editar([&](Proyecto& proyecto) {
        proyecto.hallazgos = ahora;
        // Written together with the list, so that no id of an earlier set stays behind when there
        // is no set in analysis.
        proyecto.hallazgosDelBarrido = barrido ? std::optional<QUuid>(barrido->id) : std::nullopt;
    });

    if (const auto aviso = Resultados::avisoDeHallazgos(antes, ahora)) {
        Aviso a;
        a.tono = Aviso::Tono::bien;
        a.titulo = aviso->titulo;
        a.cuerpo = aviso->cuerpo;
        avisar(a, true);
    }
}

int EstudioFacade::hallazgosGraves() const
{
    const Proyecto* p = proyecto();
    return p ? Resultados::hallazgosGraves(p->hallazgos) : 0;
}

bool EstudioFacade::hallazgosViejos() const
{
    const Proyecto* p = proyecto();
    return p && Resultados::hallazgosViejos(*p);
}

void EstudioFacade::proponerTratamiento()
{
    ponerMostrandoHallazgos(false);
    if (Herramienta::Caso(herramienta()) == Herramienta::sonda)
        ponerHerramienta(Herramienta::elegir);
    ponerVista(Vista::diseno);
    acomodarPaneles();
    ponerHerramienta(Herramienta::pieza);
    // A library already among the right panels is left as it is.
    if (std::find(panelesDerechos_.begin(), panelesDerechos_.end(), Panel(Panel::biblioteca)) == panelesDerechos_.end())
        tocar(Panel::biblioteca);
}
