// Loudspeakers, the listening point and the materials of the faces of the active room.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Negocio/Medicion/BocinasYEscucha.h"

#include <algorithm>

namespace {

// Edits the loudspeakers, listening point and face materials of the active room and answers
// questions about them. The edits share one path: fetch the active room, let Medicion work out the
// edited room with its title and detail, and hand those to editarRecinto; an empty result ends the
// method with nothing changed. The role and range chosen before a speaker exists wait in
// papelElegido_ and rangoNuevo_ until ponerBocina uses them. Without an active room the queries
// return empty values.
bool tieneSub(SistemaDeBocinas sistema)
{
    const std::vector<Bocina::Letra> roles = papeles(sistema);
    return std::find(roles.begin(), roles.end(), Bocina::Letra::sub) != roles.end();
}

} // namespace

void EstudioFacade::cambiarSistema(SistemaDeBocinas sistema)
{
    const Recinto* recinto = recintoActivo();
    const auto e = recinto ? Medicion::cambiarSistema(*recinto, sistema) : std::nullopt;
    if (!e)
        return;
    editarRecinto(e->recinto, e->titulo, e->detalle);
    // The role was picked under the previous system, so the choice is dropped once the change has
    // gone through.
    ponerPapelElegido(std::nullopt);
}

std::vector<Bocina::Letra> EstudioFacade::papelesQueFaltan() const
{
    const Recinto* recinto = recintoActivo();
    return recinto ? Medicion::papelesQueFaltan(*recinto) : std::vector<Bocina::Letra>{};
}

std::optional<Bocina::Letra> EstudioFacade::papelQueSigue() const
{
    const Recinto* recinto = recintoActivo();
    return recinto ? Medicion::papelQueSigue(*recinto, papelElegido_) : std::nullopt;
}

void EstudioFacade::ponerBocina(const Punto& en)
{
    const Recinto* recinto = recintoActivo();
    const auto puesta = recinto ? Medicion::ponerBocina(*recinto, en, papelElegido_, rangoNuevo_, imanARejilla_)
                                : std::nullopt;
    if (!puesta)
        return;
    editarRecinto(puesta->edicion.recinto, puesta->edicion.titulo, puesta->edicion.detalle);
    // The room is edited first so that the selection names a speaker that already exists. When
    // nueva is empty the edit still stands, but the chosen role, the range and the selection are
    // kept.
    if (puesta->nueva) {
        ponerPapelElegido(std::nullopt);
        ponerRangoNuevo(std::nullopt);
        ponerSeleccion(Seleccion::deBocina(*puesta->nueva));
    }
}

void EstudioFacade::ponerEnSuLugar(Bocina::Letra letra)
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return;
    std::optional<Punto> destino;
    // A sub that belongs to the system takes its place from subSugerido, which is cached; other
    // letters, and a sub in a system without one, go through lugarIdeal.
    if (letra == Bocina::Letra::sub && tieneSub(recinto->sistema)) {
        if (const auto sugerido = subSugerido())
            destino = sugerido->punto;
    } else {
        destino = Medicion::lugarIdeal(*recinto, letra);
    }
    if (!destino)
        return;
    const bool puesta = std::any_of(recinto->bocinas.begin(), recinto->bocinas.end(),
                                    [&](const Bocina& b) { return b.letra == letra; });
    // A speaker already in the room is moved by writing its coordinates directly. A missing one is
    // placed as if by hand: ponerBocina reads papelElegido_, so the role has to be set before the
    // call.
    if (puesta) {
        cambiarBocina(letra, Medicion::tituloDeLugarIdeal(letra), [&](Bocina& b) {
            b.x = destino->x;
            b.y = destino->y;
        });
    } else {
        ponerPapelElegido(letra);
        ponerBocina(*destino);
    }
}

void EstudioFacade::quitarBocina(Bocina::Letra letra)
{
    const Recinto* recinto = recintoActivo();
    const auto e = recinto ? Medicion::quitarBocina(*recinto, letra) : std::nullopt;
    if (!e)
        return;
    editarRecinto(e->recinto, e->titulo, e->detalle);
    // The selection may point at the speaker just removed, so it goes back to the summary.
    ponerSeleccion(Seleccion::de(Seleccion::Caso::resumen));
}

void EstudioFacade::cambiarBocina(Bocina::Letra letra, const QString& titulo, const std::function<void(Bocina&)>& cambio)
{
    const Recinto* recinto = recintoActivo();
    const auto e = recinto ? Medicion::cambiarBocina(*recinto, letra, titulo, cambio) : std::nullopt;
    if (e)
        editarRecinto(e->recinto, e->titulo, e->detalle);
}

std::optional<Bocina> EstudioFacade::bocinaElegida() const
{
    const Recinto* recinto = recintoActivo();
    if (!recinto || seleccion_.caso != Seleccion::Caso::bocina)
        return std::nullopt;
    // Returns a copy, which stays valid after the room is edited. A selection whose letter is no
    // longer in the room gives an empty result.
    for (const Bocina& b : recinto->bocinas)
        if (b.letra == seleccion_.letra)
            return b;
    return std::nullopt;
}

std::optional<Bocina::Rango> EstudioFacade::rangoEnFoco() const
{
    // The order is the precedence: the selected speaker's own range, then the range picked for the
    // next one, then the default of the role that comes next.
    if (const auto elegida = bocinaElegida())
        return elegida->rango;
    if (rangoNuevo_)
        return rangoNuevo_;
    if (const auto papel = papelQueSigue())
        return Medicion::rangoPorDefecto(*papel);
    return std::nullopt;
}

void EstudioFacade::elegirRangoDeBocina(Bocina::Rango rango)
{
    const auto elegida = bocinaElegida();
    if (!elegida) {
        ponerRangoNuevo(rango);
        ponerHerramienta(Herramienta::bocina);
        return;
    }
    // Dereferencing the room needs no check here, because bocinaElegida returns a value only when
    // there is an active room.
    const auto e = Medicion::cambiarRango(*recintoActivo(), elegida->letra, rango);
    if (e)
        editarRecinto(e->recinto, e->titulo, e->detalle);
}

std::optional<Colocacion::SubSugerido> EstudioFacade::subSugerido() const
{
    const Recinto* recinto = recintoActivo();
    if (!recinto || !tieneSub(recinto->sistema))
        return std::nullopt;
    // The cache holds a copy of the whole room and compares by value, so a room that no longer
    // equals the copy forces a new calculation.
    if (cacheDelSub_ && cacheDelSub_->recinto == *recinto)
        return cacheDelSub_->sugerido;
    cacheDelSub_ = CacheDelSub{*recinto, Colocacion::subSugerido(*recinto)};
    return cacheDelSub_->sugerido;
}

std::optional<double> EstudioFacade::gravesEnLaEscucha() const
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return std::nullopt;
    for (const Bocina& b : recinto->bocinas)
        if (b.letra == Bocina::Letra::sub)
            return Colocacion::graves(
                Punto{b.x, b.y}, *recinto,
                *modosDeLaCaja(recinto->largo(), recinto->ancho(), recinto->alto, Colocacion::kModosDeGravesHasta));
    return std::nullopt;
}

void EstudioFacade::ponerEscucha(const Punto& en)
{
    const Recinto* recinto = recintoActivo();
    const auto e = recinto ? Medicion::ponerEscucha(*recinto, en, imanARejilla_) : std::nullopt;
    if (e)
        editarRecinto(e->recinto, e->titulo, e->detalle);
}

void EstudioFacade::asignar(const QString& material, const QString& cara)
{
    const Recinto* recinto = recintoActivo();
    // Medicion takes the face before the material, the reverse of this method's parameters. This
    // overload is unrelated to the asignar that setters use with a field, a value and a signal.
    const auto e = recinto ? Medicion::asignarMaterial(*recinto, cara, material, Catalogo::material(material)) : std::nullopt;
    if (!e)
        return;
    editarRecinto(e->recinto, e->titulo, e->detalle);
    ponerCaraEnCatalogo(std::nullopt);
    ponerSeleccion(Seleccion::de(Seleccion::Caso::resumen));
}
