/*
 * Commits edits of the room or the measurement positions as steps on two stacks, and crosses those
 * steps in either direction. An edit is written to the project first and then registered, which
 * stores the state before it, appends a history entry and empties the redo stack. Undoing and
 * redoing share one scheme: pop a step, build its opposite from the project as it stands, push
 * that on the other stack, then restore the room and whatever the step carries. The history entry
 * stays in the list and only its mark changes.
 */
#include "Negocio/Medicion/Deshacer.h"

#include "Dominio/Geometria/Edicion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/UnaLinea.h"

#include <algorithm>
#include <cmath>

namespace Medicion {

namespace {

// The same faces on corners that all moved by one amount, or not at all: pieces on the
// walls keep their places along them (relocating to the nearest wall would slide them).
bool mismosMuros(const Recinto& a, const Recinto& b)
{
    if (a.vertices.size() != b.vertices.size() || a.caras.size() != b.caras.size())
        return false;
    for (std::size_t i = 0; i < a.caras.size(); ++i)
        if (a.caras[i].id != b.caras[i].id)
            return false;
    // Two rooms without corners count as equal here, which also keeps the indexing of the first
    // corner below in range.
    if (a.vertices.empty() || a.vertices == b.vertices)
        return true;
    // The first corner sets the shift the others must match within 1e-9. Corners (0,0), (4,0)
    // going to (1,2), (5,2) share the shift (1,2); had the second gone to (6,2), it would be off
    // by 1 and the walls count as changed.
    const double dx = b.vertices[0].x - a.vertices[0].x, dy = b.vertices[0].y - a.vertices[0].y;
    for (std::size_t i = 1; i < a.vertices.size(); ++i)
        if (std::abs(b.vertices[i].x - a.vertices[i].x - dx) > 1e-9 || std::abs(b.vertices[i].y - a.vertices[i].y - dy) > 1e-9)
            return false;
    return true;
}

void marcar(Proyecto& proyecto, const std::optional<QUuid>& evento, bool deshecho)
{
    if (!evento)
        return;
    // An identifier found in no entry changes nothing.
    for (EventoDelHistorial& e : proyecto.historial)
        if (e.id == *evento) {
            e.deshecho = deshecho;
            return;
        }
}

} // namespace

EventoDelHistorial eventoDeCambio(const Recinto& ahora, qint64 recintoActivo, const QString& titulo,
                                  const QString& detalle, const QDateTime& fecha)
{
    EventoDelHistorial evento;
    evento.tipo = EventoDelHistorial::Tipo::cambio;
    // Titles are put together from names: each stays within a line of the document.
    evento.titulo = Archivo::acortado(titulo);
    evento.detalle = Archivo::acortado(detalle);
    evento.fecha = fecha;
    evento.recinto = recintoActivo;
    // The snapshot is optional, so a failed encoding must not escape and stop the edit from being
    // registered.
    try {
        evento.instantanea = Archivo::textoDeRecinto(ahora);
    } catch (...) {
        // A room that cannot be written still gets its entry, without the snapshot.
        evento.instantanea = std::nullopt;
    }
    return evento;
}

void reemplazarRecinto(Proyecto& proyecto, const Recinto& nuevo)
{
    Recinto& viejo = proyecto.recinto();
    // Pieces are relocated before the old room is overwritten, because the move needs both rooms.
    // After a pure shift they are left alone here, and their centres are moved by
    // desplazarConElRecinto.
    if (!mismosMuros(viejo, nuevo))
        for (Version& version : proyecto.versiones)
            for (Pieza& pieza : version.piezas)
                pieza = Geometria::reubicar(pieza, viejo, nuevo);
    viejo = nuevo;
}

void desplazarConElRecinto(Proyecto& proyecto, const Punto& d)
{
    for (Posicion& posicion : proyecto.plan.posiciones) {
        posicion.x += d.x;
        posicion.y += d.y;
    }
    for (Version& version : proyecto.versiones)
        for (Pieza& pieza : version.piezas)
            if (pieza.centro) {
                pieza.centro->x += d.x;
                pieza.centro->y += d.y;
            }
}

BajoElTecho ponerAlto(Proyecto& proyecto, double alto)
{
    Recinto& recinto = proyecto.recinto();
    recinto = Geometria::conAlto(recinto, alto);
    BajoElTecho antes;
    // Only pieces that the lowering really changes are written and remembered, each as it stood
    // before.
    for (Version& version : proyecto.versiones)
        for (Pieza& pieza : version.piezas)
            if (Pieza bajada = Geometria::bajoElTecho(pieza, recinto); bajada != pieza) {
                antes.piezas.push_back(pieza);
                pieza = std::move(bajada);
            }
    // A copy of the whole list is kept because the heights are clamped in place. With `alto` 2.4,
    // a position at 2.6 drops to 2.4 and one at 1.2 stays; if none changes, no list is returned.
    const std::vector<Posicion> posiciones = proyecto.plan.posiciones;
    for (Posicion& posicion : proyecto.plan.posiciones)
        posicion.z = std::min(posicion.z, alto);
    if (proyecto.plan.posiciones != posiciones)
        antes.posiciones = posiciones;
    return antes;
}

std::optional<EventoDelHistorial> registrar(Proyecto* proyecto, PilasDeDeshacer& pilas, const Recinto& antes,
                                            const QString& titulo, const QString& detalle,
                                            std::optional<Punto> desplazamiento, const QDateTime& ahora)
{
    // A new edit makes the undone ones unreachable: their steps hold rooms that no longer follow
    // from the present one.
    pilas.rehacer.clear();
    if (!proyecto) {
        pilas.deshacer.push_back({antes, std::nullopt, desplazamiento, std::nullopt, {}});
        return std::nullopt;
    }
    // The entry's snapshot shows the room after the edit, while the step below keeps `antes`, the
    // room to return to.
    const EventoDelHistorial evento = eventoDeCambio(proyecto->recinto(), proyecto->recintoActivo, titulo, detalle, ahora);
    proyecto->historial.push_back(evento);
    pilas.deshacer.push_back({antes, evento.id, desplazamiento, std::nullopt, {}});
    return evento;
}

std::optional<EventoDelHistorial> registrarPosiciones(Proyecto* proyecto, PilasDeDeshacer& pilas,
                                                      std::vector<Posicion> antes, const QString& titulo,
                                                      const QString& detalle, const QDateTime& ahora)
{
    pilas.rehacer.clear();
    if (!proyecto) {
        pilas.deshacer.push_back({Recinto{}, std::nullopt, std::nullopt, std::move(antes), {}});
        return std::nullopt;
    }
    const EventoDelHistorial evento = eventoDeCambio(proyecto->recinto(), proyecto->recintoActivo, titulo, detalle, ahora);
    proyecto->historial.push_back(evento);
    // The room is stored as it stands, so crossing this step restores it along with the positions.
    pilas.deshacer.push_back({proyecto->recinto(), evento.id, std::nullopt, std::move(antes), {}});
    return evento;
}

namespace {

// The step that takes the project back across `paso`: the room and, for a positions
// edit, the positions as they stand now; the pieces it carries, as they stand now.
PasoDeDeshacer vuelta(const Proyecto& proyecto, const PasoDeDeshacer& paso)
{
    // Event and shift are copied unchanged, so the shift keeps the sign of the original edit in
    // both stacks; undoing negates it and redoing applies it as is.
    PasoDeDeshacer v{proyecto.recinto(), paso.evento, paso.desplazamiento, std::nullopt, {}};
    if (paso.posiciones)
        v.posiciones = proyecto.plan.posiciones;
    // Pieces are matched by identifier in every proposal, and one that has since been removed is
    // simply not carried into the opposite step.
    for (const Pieza& guardada : paso.piezas)
        for (const Version& version : proyecto.versiones)
            for (const Pieza& pieza : version.piezas)
                if (pieza.id == guardada.id)
                    v.piezas.push_back(pieza);
    return v;
}

void devolverPiezas(Proyecto& proyecto, const std::vector<Pieza>& piezas)
{
    for (const Pieza& guardada : piezas)
        for (Version& version : proyecto.versiones)
            for (Pieza& pieza : version.piezas)
                if (pieza.id == guardada.id)
                    pieza = guardada;
}

} // namespace

bool deshacer(Proyecto* proyecto, PilasDeDeshacer& pilas)
{
    if (pilas.deshacer.empty())
        return false;
    // The step leaves the stack before the project is checked, so without a project it is lost and
    // does not reach the redo stack.
    PasoDeDeshacer paso = std::move(pilas.deshacer.back());
    pilas.deshacer.pop_back();
    if (!proyecto)
        return false;
    // The opposite step must be taken before anything is restored, or it would record the state
    // being returned to and redoing would change nothing.
    pilas.rehacer.push_back(vuelta(*proyecto, paso));
    if (paso.posiciones)
        proyecto->plan.posiciones = *paso.posiciones;
    reemplazarRecinto(*proyecto, paso.recinto);
    // The stored pieces go in after the room, since replacing it may relocate them and would spoil
    // the exact places put back.
    devolverPiezas(*proyecto, paso.piezas);
    if (paso.desplazamiento)
        desplazarConElRecinto(*proyecto, Punto{-paso.desplazamiento->x, -paso.desplazamiento->y});
    marcar(*proyecto, paso.evento, true);
    return true;
}

bool rehacer(Proyecto* proyecto, PilasDeDeshacer& pilas)
{
    if (pilas.rehacer.empty())
        return false;
    PasoDeDeshacer paso = std::move(pilas.rehacer.back());
    pilas.rehacer.pop_back();
    if (!proyecto)
        return false;
    // Mirrors undoing: the state before the edit is captured here, so the step can be undone
    // again.
    pilas.deshacer.push_back(vuelta(*proyecto, paso));
    if (paso.posiciones)
        proyecto->plan.posiciones = *paso.posiciones;
    reemplazarRecinto(*proyecto, paso.recinto);
    devolverPiezas(*proyecto, paso.piezas);
    if (paso.desplazamiento)
        desplazarConElRecinto(*proyecto, *paso.desplazamiento);
    marcar(*proyecto, paso.evento, false);
    return true;
}

bool puedeDeshacer(const PilasDeDeshacer& pilas, const std::optional<std::vector<Punto>>& trazo)
{
    // A trace with at least one point is enough even when no edit has been committed.
    return !pilas.deshacer.empty() || (trazo && !trazo->empty());
}

} // namespace Medicion
