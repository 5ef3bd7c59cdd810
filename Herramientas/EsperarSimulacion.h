#pragma once
// Simulated measurements are synthesised on a worker and handed back to the study model as
// a queued call. Picture states and walkthroughs need them in place before they go on.

class EstudioFacade;

namespace Herramientas {

// Waits for the workers and delivers their queued results, without turning the event
// loop (no timer fires meanwhile).
void esperarSimulacion();

// "--medido": the active sample measured (its sweep sets and noise in place, the findings
// taken) before any other start option is applied.
void medirMuestra(EstudioFacade& estudio);

} // namespace Herramientas
