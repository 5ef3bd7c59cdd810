// Windows, doors, passages and skylights on the walls of the active room.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Negocio/Medicion/Aberturas.h"

// Checks, places, changes and removes openings on the active room. Medicion works out each change
// as a new room or a refusal; a new room goes to editarRecinto with its title and detail, while a
// refusal or no active room leaves everything as it was. The fit check and the drop pass the same
// new opening and magnet step, so both judge a point from the same inputs.
bool EstudioFacade::aberturaCabe(const Punto& en) const
{
    const Recinto* recinto = recintoActivo();
    return recinto && Medicion::aberturaCabe(*recinto, aberturaNueva_, en, Medicion::pasoDeImanes(imanAMuros_, imanARejilla_));
}

void EstudioFacade::soltarAbertura(const Punto& en)
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return;
    const auto puesta =
        Medicion::soltarAbertura(*recinto, aberturaNueva_, en, Medicion::pasoDeImanes(imanAMuros_, imanARejilla_));
    if (const auto* rechazo = std::get_if<Medicion::Rechazo>(&puesta)) {
        // No wall or no room for it: the canvas shows that already. A size that does not
        // fit the height is said.
        if (!rechazo->motivo.isEmpty())
            ponerUltimoError(rechazo->motivo);
        return;
    }
    const auto& hecha = std::get<Medicion::AberturaPuesta>(puesta);
    editarRecinto(hecha.recinto, hecha.titulo, hecha.detalle);
    // Selected after the edit, since the id belongs to an opening the room holds only from then
    // on.
    ponerSeleccion(Seleccion::deAbertura(hecha.abertura.id));
}

void EstudioFacade::cambiarAbertura(const QUuid& id, const QString& titulo, const std::function<void(Abertura&)>& cambio)
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return;
    const auto cambiado = Medicion::cambiarAbertura(*recinto, id, cambio);
    if (const auto* rechazo = std::get_if<Medicion::Rechazo>(&cambiado)) {
        if (!rechazo->motivo.isEmpty())
            ponerUltimoError(rechazo->motivo);
        return;
    }
    editarRecinto(std::get<Recinto>(cambiado), titulo, QString::fromUtf8(Medicion::detalleDeAbertura));
}

void EstudioFacade::quitarAbertura(const QUuid& id)
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return;
    // Points into the room as it stands before the edit; its type is read for the title once
    // quitarAbertura has returned a room, and before editarRecinto runs.
    const auto quitada = std::find_if(recinto->aberturas.begin(), recinto->aberturas.end(),
                                      [&](const Abertura& a) { return a.id == id; });
    const std::optional<Recinto> nuevo = Medicion::quitarAbertura(*recinto, id);
    if (!nuevo)
        return;
    editarRecinto(*nuevo, Medicion::tituloDeAberturaQuitada(quitada->tipo), QString::fromUtf8(Medicion::detalleDeAbertura));
    ponerSeleccion(Seleccion::de(Seleccion::Caso::superficies));
}
