// Measurements and what hangs on them: findings know the sweep set they came from,
// deleting a sweep set leaves a history entry, deleting the noise leaves its view.

#include "Herramientas/Recorridos/RelacionesFases.h"

#include "Herramientas/EditarActivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Simulador/Simulador.h"

#include <QDateTime>

namespace Recorridos::Relaciones {

namespace {

// Also true when no project is open. A false answer therefore guarantees a project, which
// barridoParaProbar relies on when it dereferences proyecto().
bool sinPosiciones(const EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    return !p || p->plan.posiciones.empty();
}

} // namespace

// Makes sure the sample has a measurement plan, simulates a sweep set over it and appends that to
// the project. The next two phases work on what this one leaves behind.
void barridoParaProbar(Corrida& corrida, EstudioFacade& estudio)
{
    // A plan already in the sample is kept; planning happens just when there are no positions.
    if (sinPosiciones(estudio)) {
        estudio.planearLaMedicion();
        estudio.cambiarNivel(NivelISO::ingenieria);
        estudio.aceptarPlan();
        estudio.ponerMostrandoGuia(false);
    }
    // Asked again instead of using an else, because planning may have just supplied the positions.
    // If it did not, no sweep is simulated here.
    if (!sinPosiciones(estudio)) {
        Simulador::Respuestas respuestas;
        // The call returns the sweep set and fills respuestas with the impulse responses, which
        // travel separately.
        const Barrido barrido = Simulador::barrido(*estudio.proyecto(), QDateTime::currentDateTimeUtc(), std::nullopt,
                                                   respuestas);
        // Each response goes to the facade under its own key, before the sweep set is added to the
        // project.
        for (auto it = respuestas.begin(); it != respuestas.end(); ++it)
            estudio.ponerIr(it.key(), it.value());
        // Appended at the end, which is where the check below looks with back().
        Herramientas::editarActivo(estudio, [&barrido](Proyecto& p) { p.barridos.push_back(barrido); });
        estudio.cerrarBarrido();
    }
    const Proyecto* p = estudio.proyecto();
    corrida.comprobar(QStringLiteral("hay un barrido vigente para probar"),
                      p && !p->barridos.empty() && p->barridos.back().vigente);
}

// Needs the sweep set left by barridoParaProbar. Without findings it stops after the first check,
// since the others would have nothing to judge.
void hallazgosDelBarrido(Corrida& corrida, EstudioFacade& estudio)
{
    estudio.sacarHallazgos();
    const Proyecto* p = estudio.proyecto();
    const bool salen = p && !p->hallazgos.empty();
    corrida.comprobar(QStringLiteral("salen hallazgos del barrido"), salen);
    if (!salen)
        return;

    // Not merely some id: the one of the sweep set they were drawn from.
    const std::optional<Barrido> analizado = estudio.barridoEnAnalisis();
    // A copy, because the note in the project is overwritten further down and has to be put back
    // from here.
    const std::optional<QUuid> anotado = p->hallazgosDelBarrido;
    corrida.comprobar(QStringLiteral("los hallazgos anotan su barrido"),
                      anotado && analizado && *anotado == analizado->id);
    corrida.comprobar(QStringLiteral("recién sacados no están viejos"), !estudio.hallazgosViejos());

    if (!estudio.activo())
        return;
    // Rather than adding another sweep set, it changes the findings' note to a freshly made id
    // that matches none. That is enough for the findings to belong to a different set from the one
    // in force.
    Herramientas::editarActivo(estudio, [](Proyecto& q) { q.hallazgosDelBarrido = QUuid::createUuid(); });
    corrida.comprobar(QStringLiteral("con otro barrido vigente se dicen viejos"), estudio.hallazgosViejos());
    // Restores the true id, so the phases that follow do not inherit findings marked as old.
    Herramientas::editarActivo(estudio, [&anotado](Proyecto& q) { q.hallazgosDelBarrido = anotado; });
}

// Deletes the first sweep set and compares both counts with figures worked out beforehand: with 3
// sets and 4 history entries, it expects 2 and 5. The early return on an empty list also keeps the
// unsigned subtraction from wrapping round.
void borrarBarrido(Corrida& corrida, EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p || p->barridos.empty())
        return;
    // The id is copied out, since the element it belongs to is the one about to go.
    const QUuid primero = p->barridos.front().id;
    const size_t barridos = p->barridos.size() - 1;
    const size_t historial = p->historial.size() + 1;
    estudio.borrarBarrido(primero);
    p = estudio.proyecto();
    corrida.comprobar(QStringLiteral("borrar un barrido lo quita y lo anota"),
                      p && p->barridos.size() == barridos && p->historial.size() == historial);
}

void borrarRuido(Corrida& corrida, EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p)
        return;
    // The sample comes without a noise measurement; one is put in, with its view shown,
    // so that deleting has something to delete.
    if (p->ruidos.empty()) {
        // Eight falling levels, from 52 to 22 dB, and an nc of 30. The check does not depend on
        // these figures, just on there being a measurement.
        RuidoDeFondo ruido;
        ruido.dB = {52, 46, 40, 35, 31, 28, 25, 22};
        ruido.nc = 30;
        Herramientas::editarActivo(estudio, [&ruido](Proyecto& q) { q.ruidos.push_back(ruido); });
        estudio.ponerMostrandoRuido(true);
    }
    estudio.borrarRuidos();
    p = estudio.proyecto();
    // Removing the data is half of it: the noise view must also have closed, as it would have
    // nothing left to show.
    corrida.comprobar(QStringLiteral("borrar el ruido de fondo"), p && p->ruidos.empty() && !estudio.mostrandoRuido());
}

} // namespace Recorridos::Relaciones
