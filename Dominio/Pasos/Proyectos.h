#pragma once
// Values derived from a project on demand and never stored: its status, the insulation
// requirements it is judged against, its target, the loudspeakers that play and the
// open-plan office result.

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Oficina/OficinaAbierta.h"
#include "Dominio/Pasos/EstadoDelProyecto.h"
#include "Dominio/Proyecto/Bocina.h"

#include <map>
#include <optional>
#include <vector>

struct Proyecto;
struct Recinto;

namespace Proyectos {

// The first of the nine tests that holds, latest stage first.
EstadoDelProyecto estado(const Proyecto& proyecto);

// The rows of the built-in table the project chose (all of them when it chose nothing),
// in table order, then the project's own requirement.
std::vector<Exigencia> exigencias(const Proyecto& proyecto);

// The settings' target for the project's use and the active room's volume (`propios`
// keyed by the use's text value), with the project's own time in place of `t`.
Objetivo objetivo(const Proyecto& proyecto, const std::map<QString, Objetivo>& propios, bool ajustarAlVolumen);

// Letters of the active room's loudspeakers that belong to its layout, in the layout's
// order; A and B when none is placed. Never empty.
std::vector<Bocina::Letra> bocinasQueSuenan(const Proyecto& proyecto);

// The office result over the measured points in path order, each with the office's
// background; absent unless an office job has at least two measured points.
std::optional<OficinaAbierta::Resultado> resultadoOficina(const Proyecto& proyecto);

// Any single-number insulation result: DnT,w, L'nT,w, the office's r_D or a predicted R_w.
bool tieneResultadoPro(const Proyecto& proyecto);

// The quotation exists and has been marked as sent.
bool cotizacionEnviada(const Proyecto& proyecto);

// A room with an outline of at least three vertices and a height above 0.
bool dibujado(const Recinto& recinto);

} // namespace Proyectos
