// The floor of the active room: the free-hand trace, the room shapes, inserting and
// removing corners, emptying the room, the Delete key, and the step on to the
// measurement plan.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Medicion/Plan.h"
#include "Negocio/Medicion/Trazo.h"

// Changes the floor of the active room by having the Medicion functions build a new room, then
// storing it with editarRecinto() and moving the selection to something that still exists. A
// refused change sets the last error and leaves the room as it was. A free-hand trace begins in
// aplicarForma(), grows in clicDeTrazo() and ends in cerrarTrazo() or terminarTrazo(). It is open
// while trazo_ holds a value, even an empty list, and recintoAntesDelTrazo_ keeps the room to
// return to if it is abandoned.
void EstudioFacade::ponerRecintoAntesDelTrazo(std::optional<Recinto> recinto)
{
    asignar(recintoAntesDelTrazo_, std::move(recinto), &EstudioFacade::recintoAntesDelTrazoCambio);
}

void EstudioFacade::clicDeTrazo(const Punto& en, bool mayus)
{
    if (!trazo_)
        return;
    // Grid and angle snapping are settled in this call, which answers with closing the trace,
    // adding a corner or neither. In the last case the click changes nothing.
    const Medicion::ClicDeTrazo clic = Medicion::clicDeTrazo(*trazo_, en, mayus, {imanARejilla_, angulosDe15_});
    if (clic.cerrar) {
        cerrarTrazo(*trazo_);
    } else if (clic.agregar) {
        std::vector<Punto> mas = *trazo_;
        mas.push_back(*clic.agregar);
        ponerTrazo(std::move(mas));
    }
}

void EstudioFacade::terminarTrazo()
{
    if (!trazo_)
        return;
    // Three corners are the least that enclose a floor. With two the trace is abandoned, and the
    // room it replaced comes back if one was kept.
    if (Medicion::esquinasDelTrazo(*trazo_).size() >= 3) {
        cerrarTrazo(*trazo_);
        return;
    }
    ponerTrazo(std::nullopt);
    ponerHerramienta(Herramienta::elegir);
    if (recintoAntesDelTrazo_) {
        // The kept room is put back before it is cleared, because clearing it empties the value
        // being read here.
        reemplazarRecintoEnVivo(*recintoAntesDelTrazo_);
        ponerRecintoAntesDelTrazo(std::nullopt);
    }
}

void EstudioFacade::cerrarTrazo(const std::vector<Punto>& esquinas)
{
    const Recinto* recinto = recintoActivo();
    if (!recinto) {
        ponerRecintoAntesDelTrazo(std::nullopt);
        return;
    }
    // The result holds either the new room or the reason for refusing it, so nothing has been
    // changed yet when a refusal is handled.
    const auto cerrado = Medicion::cerrarTrazo(*recinto, esquinas, materialDeMuro_);
    if (const auto* rechazo = std::get_if<Medicion::Rechazo>(&cerrado)) {
        // The trace stays open: its corners can be undone one by one and placed again.
        ponerUltimoError(rechazo->motivo);
        return;
    }
    const Recinto& r = std::get<Recinto>(cerrado);
    ponerRecintoAntesDelTrazo(std::nullopt);
    // Both callers pass *trazo_ itself, so esquinas must not be read after this line. The new room
    // r lives in cerrado and is not affected.
    ponerTrazo(std::nullopt);
    ponerHerramienta(Herramienta::elegir);
    editarRecinto(r, Medicion::tituloDeTrazoCerrado(qint64(r.vertices.size())), Medicion::detalleDeTrazoCerrado(r));
    ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
}

void EstudioFacade::aplicarForma(FormaDelRecinto forma)
{
    const Recinto* recinto = recintoActivo();
    const std::optional<Recinto> nuevo =
        recinto ? Medicion::aplicarForma(*recinto, forma, materialDeMuro_) : std::nullopt;
    if (!nuevo)
        return;
    if (forma == FormaDelRecinto::aMano) {
        // Must come before editarRecinto() replaces the room. One with fewer than three corners is
        // not worth returning to, so nothing is kept and giving up the trace restores nothing.
        ponerRecintoAntesDelTrazo(recinto->vertices.size() >= 3 ? std::optional<Recinto>(*recinto) : std::nullopt);
        // An empty list, not an empty optional: the trace is open with no corners yet, and
        // clicDeTrazo() ignores clicks unless it is open.
        ponerTrazo(std::vector<Punto>{});
        ponerHerramienta(Herramienta::muro);
    }
    editarRecinto(*nuevo, Medicion::tituloDeForma(forma), QString::fromUtf8(Medicion::detalleDeRecinto));
}

bool EstudioFacade::cambiarDeFormaPierde() const
{
    const Recinto* recinto = recintoActivo();
    return recinto && Medicion::cambiarDeFormaPierde(*recinto);
}

std::optional<qint64> EstudioFacade::agregarPunto(qint64 enMuro, const Punto& en)
{
    const Recinto* recinto = recintoActivo();
    const std::optional<Recinto> nuevo = recinto ? Medicion::agregarPunto(*recinto, enMuro, en) : std::nullopt;
    if (!nuevo)
        return std::nullopt;
    editarRecinto(*nuevo, Medicion::tituloDePuntoAgregado(qint64(nuevo->vertices.size())),
                  QString::fromUtf8(Medicion::detalleDeRecinto));
    // The new corner goes just after the one its wall starts from: splitting wall 2 creates corner
    // 3, which is selected and returned.
    ponerSeleccion(Seleccion::deVertice(int(enMuro + 1)));
    return enMuro + 1;
}

void EstudioFacade::quitarPunto(qint64 indice)
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return;
    const auto nuevo = Medicion::quitarPunto(*recinto, indice);
    if (const auto* rechazo = std::get_if<Medicion::Rechazo>(&nuevo)) {
        ponerUltimoError(rechazo->motivo);
        return;
    }
    const Recinto& r = std::get<Recinto>(nuevo);
    editarRecinto(r, Medicion::tituloDePuntoQuitado(qint64(r.vertices.size())), QString::fromUtf8(Medicion::detalleDeRecinto));
    // Removing a corner shifts the ones after it, so the old index could now name another corner.
    // The selection moves to the room's measures.
    ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
}

void EstudioFacade::borrarRecinto()
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return;
    editarRecinto(Medicion::borrarRecinto(*recinto), QString::fromUtf8(Medicion::tituloDeRecintoBorrado),
                  QString::fromUtf8(Medicion::detalleDeRecinto));
    // The selection may name an object of the room just emptied, so it is cleared.
    ponerSeleccion(Seleccion{});
}

bool EstudioFacade::borrarLoElegido()
{
    using Caso = Seleccion::Caso;
    if (vista_ == Vista::medicion && seleccion_.caso == Caso::posicion) {
        Aviso aviso;
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::traducir(QStringLiteral("Las posiciones no se borran"));
        aviso.cuerpo = Idioma::traducir(QStringLiteral(
            "Las calcula el plan según el nivel ISO. Arrástrala, devuélvela a su sitio o cambia el nivel."));
        avisar(aviso, true);
        // True means the key was dealt with, even though all it did was explain why nothing is
        // deleted.
        return true;
    }
    const Recinto* recinto = recintoActivo();
    if (vista_ != Vista::recinto || !recinto || recinto->vertices.size() < 3)
        return false;
    // Worked on as a copy because the removals change the selection themselves, as quitarPunto()
    // does, while these values are in use.
    const Seleccion elegida = seleccion_;
    switch (elegida.caso) {
    case Caso::abertura:
        quitarAbertura(elegida.id);
        return true;
    case Caso::bocina:
        quitarBocina(elegida.letra);
        return true;
    case Caso::vertice:
        quitarPunto(elegida.indice);
        // True even if quitarPunto() refused: the reason is already in the last error.
        return true;
    case Caso::cota:
        quitarCota(elegida.id);
        return true;
    case Caso::puntoDeCota:
        quitarPuntoDeCota(elegida.id, elegida.indice);
        return true;
    case Caso::resumen:
    case Caso::geometria:
        // Only raises the question; borrarRecinto() is what empties the room.
        ponerPidiendoBorrarRecinto(true);
        return true;
    default:
        return false;
    }
}

void EstudioFacade::planearLaMedicion()
{
    // A plan that already has positions is kept, so coming back here does not undo its changes.
    // The steps below run either way and lead to the measurement view with the positions row
    // selected.
    if (const Proyecto* p = proyecto(); p && p->plan.posiciones.empty()) {
        const auto& ajustes = Ajustes::compartidos().d();
        const Acustica::ReglasDePosicion reglas = reglasDePosicion();
        editar([&](Proyecto& q) { Medicion::prepararPlan(q, ajustes.nivelISO, ajustes.alturaDelMicrofono, reglas); });
    }
    ponerVista(Vista::medicion);
    acomodarPaneles();
    ponerHerramienta(Herramienta::posicion);
    ponerSeleccion(Seleccion::de(Seleccion::Caso::posiciones));
}
