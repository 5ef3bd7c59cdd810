/*
 * Picks the sweep set under analysis from the project's stored list and narrows its takes by
 * position and loudspeaker letter. The set found by barridoEnAnalisisEn, or its copy, is handed to
 * the other functions as an optional, and an absent one gives them empty results. opcionesDeBocina
 * lists the filter's choices, letraAnalizada reduces filter and choices to one letter, and
 * tomasDeUnaBocina passes that letter back through tomasEnAnalisis.
 */
#include "Dominio/Tratamiento/EnAnalisis.h"

#include <algorithm>
#include <set>

namespace Tratamiento {

// The pointer aims into proyecto.barridos, so it holds only while that list is neither changed nor
// destroyed.
const Barrido* barridoEnAnalisisEn(const Proyecto& proyecto, const std::optional<QUuid>& abierto)
{
    if (abierto) {
        for (const Barrido& b : proyecto.barridos)
            if (b.id == *abierto)
                return &b;
    }
    // An opened identifier that matches no stored set also ends up here. The latest current set in
    // list order wins; dates are not consulted.
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (b->vigente)
            return &*b;
    return nullptr;
}

std::optional<Barrido> barridoEnAnalisis(const Proyecto& proyecto, const std::optional<QUuid>& abierto)
{
    const Barrido* b = barridoEnAnalisisEn(proyecto, abierto);
    return b ? std::optional(*b) : std::nullopt;
}

std::optional<Barrido> barridoAnterior(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis)
{
    if (!enAnalisis)
        return std::nullopt;
    const auto& lista = proyecto.barridos;
    const auto donde = std::find_if(lista.begin(), lista.end(), [&](const Barrido& b) { return b.id == enAnalisis->id; });
    if (donde == lista.end())
        return std::nullopt;
    // Order is that of the list: with sets X, Y, Z, analysing Z gives Y, while X, having none
    // before it, gives Y too.
    if (donde != lista.begin())
        return *(donde - 1);
    if (lista.size() >= 2)
        return lista[1];
    return std::nullopt;
}

std::vector<CualBocina> opcionesDeBocina(const std::optional<Barrido>& barrido,
                                         const std::vector<Bocina::Letra>& queSuenan)
{
    std::set<Bocina::Letra> conTomas;
    if (barrido)
        for (const Toma& t : barrido->tomas)
            conTomas.insert(t.bocina);
    std::vector<CualBocina> opciones;
    // Walking queSuenan rather than the set keeps the caller's order and drops letters that have
    // takes but no longer play.
    for (Bocina::Letra letra : queSuenan)
        if (conTomas.count(letra))
            opciones.push_back(CualBocina::de(letra));
    if (opciones.size() >= 2)
        opciones.push_back(CualBocina::todas());
    return opciones;
}

Bocina::Letra letraAnalizada(const CualBocina& filtro, const std::vector<CualBocina>& opciones)
{
    if (filtro.una)
        return *filtro.una;
    if (!opciones.empty() && opciones.front().una)
        return *opciones.front().una;
    return Bocina::Letra::a;
}

std::vector<Toma> tomasEnAnalisis(const std::optional<Barrido>& barrido, std::optional<qint64> posicion,
                                  const CualBocina& filtro)
{
    std::vector<Toma> tomas;
    if (!barrido)
        return tomas;
    for (const Toma& t : barrido->tomas)
        if ((!posicion || t.posicion == *posicion) && (!filtro.una || t.bocina == *filtro.una))
            tomas.push_back(t);
    return tomas;
}

std::vector<Toma> tomasDeUnaBocina(const std::optional<Barrido>& barrido, std::optional<qint64> posicion,
                                   const CualBocina& filtro, const std::vector<CualBocina>& opciones)
{
    return tomasEnAnalisis(barrido, posicion, CualBocina::de(letraAnalizada(filtro, opciones)));
}

} // namespace Tratamiento
