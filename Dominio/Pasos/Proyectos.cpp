/*
 * Derives a project's status, target, requirements, sounding loudspeakers and office result from
 * what the project holds at the moment of the call. Nothing is cached and the project is not
 * modified, so a change to it shows in the next call. The functions lean on each other: the status
 * uses the drawn-room and sent-quotation tests, and the insulation check feeds on the office
 * result.
 */
#include "Dominio/Pasos/Proyectos.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <algorithm>
#include <set>

namespace Proyectos {

bool dibujado(const Recinto& recinto)
{
    return recinto.vertices.size() >= 3 && recinto.alto > 0;
}

bool cotizacionEnviada(const Proyecto& proyecto)
{
    return proyecto.cotizacion && proyecto.cotizacion->enviada;
}

// Each test stands alone, so an installed project counts as such even if its findings or plan were
// later emptied.
EstadoDelProyecto estado(const Proyecto& p)
{
    using E = EstadoDelProyecto;
    if (p.verificacion)
        return E::verificado;
    if (p.instalado)
        return E::instalado;
    if (cotizacionEnviada(p))
        return E::cotizado;
    // A version without pieces is not yet a proposal.
    if (std::any_of(p.versiones.begin(), p.versiones.end(), [](const Version& v) { return !v.piezas.empty(); }))
        return E::propuesta;
    if (!p.hallazgos.empty())
        return E::diagnosticado;
    if (std::any_of(p.barridos.begin(), p.barridos.end(), [](const Barrido& b) { return b.vigente; }))
        return E::medido;
    if (!p.plan.posiciones.empty())
        return E::planListo;
    if (dibujado(p.recinto()))
        return E::recintoDibujado;
    return E::encargo;
}

std::vector<Exigencia> exigencias(const Proyecto& p)
{
    std::vector<Exigencia> lista;
    // No choice at all means the whole table, whereas an empty choice means none of its rows.
    if (!p.requisitos) {
        lista = Exigencia::todas();
    } else {
        // Walking the table rather than the choice keeps table order and ignores repeated or
        // unknown keys.
        const std::set<QString> elegidas(p.requisitos->begin(), p.requisitos->end());
        for (const Exigencia& e : Exigencia::todas())
            if (elegidas.count(e.clave()))
                lista.push_back(e);
    }
    if (p.requisitoPropio)
        lista.push_back(*p.requisitoPropio);
    return lista;
}

Objetivo objetivo(const Proyecto& p, const std::map<QString, Objetivo>& propios, bool ajustarAlVolumen)
{
    Objetivo o = Objetivos::para(Json::textoDeCaso(p.uso), propios, ajustarAlVolumen,
                                 Acustica::volumen(p.recinto()));
    // Applied last, so the project's own time is used as entered, with no volume adjustment.
    if (p.objetivoPropio)
        o.t = *p.objetivoPropio;
    return o;
}

std::vector<Bocina::Letra> bocinasQueSuenan(const Proyecto& p)
{
    const Recinto& r = p.recinto();
    std::vector<Bocina::Letra> suenan;
    // Walks the layout's letters, so a loudspeaker outside the layout is ignored.
    for (Bocina::Letra letra : papeles(r.sistema))
        if (std::any_of(r.bocinas.begin(), r.bocinas.end(), [letra](const Bocina& b) { return b.letra == letra; }))
            suenan.push_back(letra);
    if (suenan.empty())
        return {Bocina::Letra::a, Bocina::Letra::b};
    return suenan;
}

std::optional<OficinaAbierta::Resultado> resultadoOficina(const Proyecto& p)
{
    const auto evaluados = Aislamiento::puntosDeOficina(p);
    // With fewer than two points, or in another kind of job, there is no result.
    if (p.trabajo != Trabajo::oficinaAbierta || evaluados.size() < 2)
        return std::nullopt;
    std::vector<OficinaAbierta::Punto> puntos;
    for (const PuntoDeOficinaEvaluado& e : evaluados)
        puntos.push_back({e.distancia, e.sti, e.hablaA, e.fondoA});
    return OficinaAbierta::resultado(puntos);
}

bool tieneResultadoPro(const Proyecto& p)
{
    const auto oficina = resultadoOficina(p);
    // An office result may itself lack r_D, which is passed on as absent.
    return Aislamiento::tieneResultadoPro(p, oficina ? oficina->rD : std::nullopt);
}

} // namespace Proyectos
