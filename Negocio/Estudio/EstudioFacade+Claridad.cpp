// Clarity and intelligibility of the sweep set in analysis, and what the band mixer shows
// on the clarity and STI tabs.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Negocio/Resultados/MezclaDeClaridad.h"

namespace {

// Gathers the clarity figures of the sweep in analysis and turns them into what the band mixer
// shows. The path runs from the takes to claridadesDelBarrido, from there to the sweep, average
// and STI queries, and finally to mezclaDeClaridad, which picks the content by the open tab. The
// calculations are delegated to Resultados; the facade supplies the project's use, the chosen
// parameter and the takes, and comoMezcla copies the outcome into its own Mezcla type.
EstudioFacade::Mezcla comoMezcla(const Resultados::ContenidoDeMezcla& c)
{
    EstudioFacade::Mezcla m;
    for (const auto& canal : c.canales)
        m.bandas.push_back({canal.valor, canal.muerta, canal.fuera});
    m.objetivo = {0, 0};
    m.resumen = c.resumen;
    m.explicacion = c.explicacion;
    m.notaResumen = c.notaResumen;
    m.titulo = c.titulo;
    m.rotulos = std::vector<QString>(c.rotulos.begin(), c.rotulos.end());
    m.escala = c.escala;
    m.franja = c.franja;
    m.marca = c.marca;
    // The lambda owns the converted bytes, since asprintf needs them at every later call. The text
    // must hold a single conversion for a double: "%.1f" turns 3.14 into "3.1". Without a format
    // m.formato keeps its default.
    if (c.formato)
        m.formato = [formato = c.formato->toLatin1()](double v) { return QString::asprintf(formato.constData(), v); };
    m.unidad = c.unidad;
    m.etiquetaResumen = c.etiquetaResumen;
    return m;
}

} // namespace

void EstudioFacade::ponerParametroDeClaridad(std::optional<Claridad::Parametro> parametro)
{
    asignar(parametroDeClaridad_, std::move(parametro), &EstudioFacade::parametroDeClaridadCambio);
}

Claridad::Parametro EstudioFacade::parametroEnClaridad() const
{
    const Proyecto* p = proyecto();
    // The user's choice and the project's use travel together, either of which may be empty, and
    // Resultados settles which parameter applies.
    return Resultados::parametroEnClaridad(parametroDeClaridad_, p ? std::optional(p->uso) : std::nullopt);
}

std::optional<std::pair<double, double>> EstudioFacade::rangoDeClaridad(Claridad::Parametro parametro) const
{
    const Proyecto* p = proyecto();
    return Resultados::rangoDeClaridad(parametro, p ? std::optional(p->uso) : std::nullopt);
}

std::vector<std::optional<ClaridadDeToma>> EstudioFacade::claridadesDelBarrido() const
{
    // Keeps one entry per take, empty ones included, in the order of the takes. stiPorPosicion
    // passes this list beside barrido->tomas, so skipping an entry here would shift the pairing.
    std::vector<std::optional<ClaridadDeToma>> claridades;
    if (const auto barrido = barridoEnAnalisis())
        for (const Toma& t : barrido->tomas)
            claridades.push_back(claridad(t));
    return claridades;
}

std::vector<Claridad::PorBanda> EstudioFacade::claridadDelBarrido() const
{
    std::vector<ClaridadDeToma> conFiguras;
    // Takes without figures are dropped here, since no pairing with the takes is needed any more.
    // The list is a temporary that lives until the loop ends, so its elements can be moved out.
    for (auto& c : claridadesDelBarrido())
        if (c)
            conFiguras.push_back(std::move(*c));
    return Resultados::claridadDelBarrido(conFiguras);
}

std::optional<double> EstudioFacade::claridadMedia(Claridad::Parametro parametro) const
{
    return Resultados::claridadMedia(claridadDelBarrido(), parametro);
}

bool EstudioFacade::claridadEsTeorica() const
{
    const auto claridades = claridadesDelBarrido();
    // A single theoretical take marks the whole sweep; with no sweep the list is empty and the
    // answer is false.
    return std::any_of(claridades.begin(), claridades.end(), [](const auto& c) { return c && c->teorica; });
}

std::vector<EstudioFacade::StiDePosicion> EstudioFacade::stiPorPosicion() const
{
    const auto barrido = barridoEnAnalisis();
    return barrido ? Resultados::stiPorPosicion(barrido->tomas, claridadesDelBarrido()) : std::vector<StiDePosicion>{};
}

std::optional<EstudioFacade::Mezcla> EstudioFacade::mezclaDeClaridad() const
{
    const Proyecto* p = proyecto();
    if (!p || !pestanaDeAnalisis_ || !barridoEnAnalisis())
        return std::nullopt;
    // The STI tab may still have nothing to show, whereas the clarity tab gives a mixer whenever
    // there is a project and a sweep. Other tabs return empty.
    if (*pestanaDeAnalisis_ == PestanaDeAnalisis::sti) {
        const auto sti = Resultados::mezclaDeSti(stiPorPosicion(), p->uso);
        return sti ? std::optional(comoMezcla(*sti)) : std::nullopt;
    }
    if (*pestanaDeAnalisis_ != PestanaDeAnalisis::claridad)
        return std::nullopt;
    const Claridad::Parametro figura = parametroEnClaridad();
    return comoMezcla(Resultados::mezclaDeClaridad(figura, rangoDeClaridad(figura), claridadDelBarrido(), p->plan.nivel));
}
