// The view, the selection, the plan canvas and the window's own dialogs.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"

// The signal goes out last, after alCambiarVista has settled selection, tool and microphone, so
// its listeners don't meet leftovers of the previous view. The previous view is passed along
// because vista_ already holds the new one when the follow-up runs.
void EstudioFacade::ponerVista(Vista vista)
{
    const Vista previa = vista_;
    const bool cambia = previa != vista;
    vista_ = vista;
    alCambiarVista(previa);
    if (cambia)
        emit vistaCambio();
}

void EstudioFacade::alCambiarVista(Vista previa)
{
    // The same view again changes nothing, the microphone included: the settings
    // window's meter or a take in progress may be using it.
    if (previa == vista_)
        return;
    // Leaving the room view ends the project's newborn mark and drops a trace or dimension line
    // that was still being drawn.
    if (previa == Vista::recinto) {
        // QSet::remove answers true only when the id was in the set, so the signal marks a real
        // removal.
        if (activoID_ && recienNacidos_.remove(*activoID_))
            emit recienNacidosCambio();
        // Letting go of the selection does not forget a closed card: alCambiarSeleccion does that
        // only for a real selection. Hence the separate call that follows.
        ponerSeleccion(Seleccion{});
        ponerTarjetaCerrada(std::nullopt);
        ponerTrazo(std::nullopt);
        ponerCotaEnCurso(std::nullopt);
    } else {
        ponerSeleccion(Seleccion{});
        ponerTarjetaCerrada(std::nullopt);
        // contenidoDelLienzo reads this flag in the measurement view; cleared here, the view shows
        // the plan when it is entered again.
        if (previa == Vista::medicion)
            ponerMostrandoRuido(false);
        if (previa == Vista::analisis)
            ponerMostrandoHallazgos(false);
    }
    ponerVariantesAbiertas(std::nullopt);

    // Without a project the tools offered are those of an acondicionamiento job.
    const auto p = proyecto();
    std::vector<Herramienta> ofrecidas;
    for (const Vista::Grupo& grupo : vista_.grupos(p ? p->trabajo : Trabajo::acondicionamiento))
        ofrecidas.insert(ofrecidas.end(), grupo.herramientas.begin(), grupo.herramientas.end());
    // vista_ is already the new view, so this is the tool remembered for it, or elegir when none
    // was stored.
    const Herramienta actual = herramienta();
    // A remembered tool that this job's view does not offer gives way to the first one offered. If
    // nothing was stored and the groups offer only sonda, elegir is not found and sonda becomes
    // the stored tool.
    if (std::find(ofrecidas.begin(), ofrecidas.end(), actual) == ofrecidas.end())
        ponerHerramienta(ofrecidas.empty() ? Herramienta(Herramienta::elegir) : ofrecidas.front());

    // Only leaving the measurement view lets the microphone go; another view change
    // leaves it to whoever opened it.
    if (vista_ == Vista::medicion)
        asegurarEscucha();
    else if (previa == Vista::medicion)
        soltarMicrofono();

    // The entry names the view just entered, not the one left, and is written only for a real
    // change with a project open.
    if (p && Ajustes::compartidos().d().versionAlCambiarDeVista)
        guardarVersion(Idioma::formato(QStringLiteral("al pasar a %@"),
                                       {Idioma::enMedioDeFrase(Idioma::traducir(vista_.nombre()))}));
}

// The follow-up runs for an equal selection too: picking the same object again brings back the
// card that was closed on it, although seleccionCambio stays silent.
void EstudioFacade::ponerSeleccion(const Seleccion& seleccion)
{
    const bool cambia = !(seleccion_ == seleccion);
    seleccion_ = seleccion;
    alCambiarSeleccion();
    if (cambia)
        emit seleccionCambio();
}

void EstudioFacade::alCambiarSeleccion()
{
    // Any assignment of the selection clears this mark, so code that wants it set must set it
    // after selecting.
    ponerJustoSolto(false);
    // A welcome card put away stays away while the person picks things and lets them go.
    const bool bienvenidaCerrada = tarjetaCerrada_ && tarjetaCerrada_->caso == Tarjeta::Tipo::Caso::recienAbierto;
    // Selecting something lets a closed card show again; selecting nothing leaves it closed.
    if (seleccion_.caso != Seleccion::Caso::ninguna && !bienvenidaCerrada)
        ponerTarjetaCerrada(std::nullopt);
}

void EstudioFacade::ponerJustoSolto(bool valor)
{
    asignar(justoSolto_, valor, &EstudioFacade::justoSoltoCambio);
}

// An empty cursor means the pointer is off the plan. ultimoCursor_ then keeps the last real point,
// and it is updated before cursorCambio goes out.
void EstudioFacade::ponerCursor(const std::optional<Punto>& cursor)
{
    const bool cambia = cursor_ != cursor;
    cursor_ = cursor;
    if (cursor_)
        asignar(ultimoCursor_, cursor_, &EstudioFacade::ultimoCursorCambio);
    if (cambia)
        emit cursorCambio();
}

// Multiplies the zoom by the factor. With a point given, the pan is moved too, so that what lies
// under that point stays there; without one only the zoom changes.
void EstudioFacade::acercar(double factor, const std::optional<QPointF>& en, QSizeF lienzo)
{
    // std::clamp would hand a NaN through, since its comparisons are false, and the zoom would
    // never recover from it.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const double z = zoomDelPlano_;
    // The zoom stays between 0.25 and 12: at 8, a factor of 2 gives 12, not 16.
    const double nuevo = std::clamp(factor * z, 0.25, 12.0);
    // A canvas of 0 × 0 has no usable centre, so the zoom changes without moving the pan.
    if (en && !(lienzo.width() == 0 && lienzo.height() == 0)) {
        // The pan is an offset from the canvas centre, so the point is measured from there as
        // well.
        const double px = en->x() - lienzo.width() / 2;
        const double py = en->y() - lienzo.height() / 2;
        const double dx = desplazamientoDelPlano_.width();
        const double dy = desplazamientoDelPlano_.height();
        // The ratio uses the clamped zoom. At a limit it is 1 and the pan stays put; with the raw
        // factor the plan would slide while its size no longer changed.
        const double r = nuevo / z;
        // On an 800 × 600 canvas with no pan, zooming from 1 to 2 at (600, 300) gives px = 200 and
        // a new pan of 200 − 2 · 200 = −200. The detail 200 from the centre then lands at −200 + 2
        // · 200 = 200, where it was.
        asignar(desplazamientoDelPlano_, QSizeF(px - r * (px - dx), py - r * (py - dy)),
                &EstudioFacade::desplazamientoDelPlanoCambio);
    }
    // Written after the pan: a listener of the pan signal still reads the old zoom, while one of
    // this signal finds both values new.
    asignar(zoomDelPlano_, nuevo, &EstudioFacade::zoomDelPlanoCambio);
}

void EstudioFacade::encuadrar()
{
    asignar(zoomDelPlano_, 1.0, &EstudioFacade::zoomDelPlanoCambio);
    asignar(desplazamientoDelPlano_, QSizeF(0, 0), &EstudioFacade::desplazamientoDelPlanoCambio);
}

void EstudioFacade::ponerDesplazamientoDelPlano(QSizeF desplazamiento)
{
    // acercar works out each new pan from the stored one, so a NaN kept here would spread to later
    // pans.
    if (!std::isfinite(desplazamiento.width()) || !std::isfinite(desplazamiento.height()))
        return;
    asignar(desplazamientoDelPlano_, desplazamiento, &EstudioFacade::desplazamientoDelPlanoCambio);
}

void EstudioFacade::ponerTarjetaDeObjetoAcoplada(bool valor)
{
    asignar(tarjetaDeObjetoAcoplada_, valor, &EstudioFacade::tarjetaDeObjetoAcopladaCambio);
}

// In the room view, contenidoDelLienzo turns this into the scheme (true) or the plan (false) for
// jobs other than acondicionamiento, prediccion and oficinaAbierta.
void EstudioFacade::ponerVerLosDosRecintos(bool valor)
{
    asignar(verLosDosRecintos_, valor, &EstudioFacade::verLosDosRecintosCambio);
}

void EstudioFacade::ponerCapasVisibles(std::set<Capa> capas)
{
    asignar(capasVisibles_, std::move(capas), &EstudioFacade::capasVisiblesCambio);
}

Herramienta EstudioFacade::herramienta() const
{
    // A lookup with find adds no entry, so reading the tool leaves the map as it was.
    const auto guardada = herramientaPorVista_.find(vista_);
    return guardada == herramientaPorVista_.end() ? Herramienta(Herramienta::elegir) : guardada->second;
}

// Stores the tool under the current view, so the view has to be changed first. Whether the view
// offers the tool is not checked here; alCambiarVista does that on entering a view.
void EstudioFacade::ponerHerramienta(Herramienta herramienta)
{
    auto nuevas = herramientaPorVista_;
    nuevas.insert_or_assign(vista_, herramienta);
    // Tools are compared by their case. The sizes go first because std::equal takes no end for the
    // second map and could run past it. Storing elegir in a view without an entry adds one and
    // signals, though herramienta() answered elegir before.
    const bool cambia = nuevas.size() != herramientaPorVista_.size()
                        || !std::equal(nuevas.begin(), nuevas.end(), herramientaPorVista_.begin(),
                                       [](const auto& a, const auto& b) {
                                           return a.first == b.first && Herramienta::Caso(a.second) == Herramienta::Caso(b.second);
                                       });
    herramientaPorVista_ = std::move(nuevas);
    if (cambia)
        emit herramientaPorVistaCambio();
}

void EstudioFacade::ponerVariantesAbiertas(std::optional<Herramienta> herramienta)
{
    const auto caso = [](const std::optional<Herramienta>& h) {
        return h ? std::optional<Herramienta::Caso>(*h) : std::nullopt;
    };
    const bool cambia = caso(variantesAbiertas_) != caso(herramienta);
    variantesAbiertas_ = herramienta;
    if (cambia)
        emit variantesAbiertasCambio();
}

// None and an empty list are different values here, so going from one to the other signals.
void EstudioFacade::ponerTrazo(std::optional<std::vector<Punto>> trazo)
{
    asignar(trazo_, std::move(trazo), &EstudioFacade::trazoCambio);
}

void EstudioFacade::ponerCotaEnCurso(std::optional<std::vector<Cota::Ancla>> cota)
{
    asignar(cotaEnCurso_, std::move(cota), &EstudioFacade::cotaEnCursoCambio);
}

void EstudioFacade::ponerTarjetaCerrada(std::optional<Tarjeta::Tipo> tipo)
{
    asignar(tarjetaCerrada_, std::move(tipo), &EstudioFacade::tarjetaCerradaCambio);
}

// The setters that share dialogosCambio do not say which dialog moved, so a listener has to read
// the flags again.
void EstudioFacade::ponerMostrandoDatos(bool valor) { asignar(mostrandoDatos_, valor, &EstudioFacade::dialogosCambio); }
void EstudioFacade::ponerMostrandoVerificacion(bool valor) { asignar(mostrandoVerificacion_, valor, &EstudioFacade::dialogosCambio); }
void EstudioFacade::ponerMostrandoCatalogo(bool valor) { asignar(mostrandoCatalogo_, valor, &EstudioFacade::dialogosCambio); }
void EstudioFacade::ponerMostrandoGuia(bool valor) { asignar(mostrandoGuia_, valor, &EstudioFacade::dialogosCambio); }
void EstudioFacade::ponerPidiendoNuevaForma(bool valor) { asignar(pidiendoNuevaForma_, valor, &EstudioFacade::dialogosCambio); }
void EstudioFacade::ponerPidiendoBorrarRecinto(bool valor) { asignar(pidiendoBorrarRecinto_, valor, &EstudioFacade::dialogosCambio); }
void EstudioFacade::ponerPidiendoOtraVersion(bool valor) { asignar(pidiendoOtraVersion_, valor, &EstudioFacade::dialogosCambio); }
// The id doubles as the open flag: holding one asks for confirmation on that version, and none
// closes the question.
void EstudioFacade::ponerPidiendoBorrarVersion(std::optional<QUuid> version)
{
    asignar(pidiendoBorrarVersion_, version, &EstudioFacade::dialogosCambio);
}
void EstudioFacade::ponerMostrandoRuido(bool valor) { asignar(mostrandoRuido_, valor, &EstudioFacade::mostrandoRuidoCambio); }
// While true, the analysis view shows the plan even without a sweep set, see contenidoDelLienzo.
void EstudioFacade::ponerMostrandoHallazgos(bool valor) { asignar(mostrandoHallazgos_, valor, &EstudioFacade::mostrandoHallazgosCambio); }
void EstudioFacade::ponerOpcionesDelInforme(const OpcionesDelInforme& opciones)
{
    asignar(opcionesDelInforme_, opciones, &EstudioFacade::opcionesDelInformeCambio);
}

void EstudioFacade::ponerMostrandoExportar(bool valor)
{
    // Only the step from closed to open refills the options; assigning true again keeps what was
    // changed in the dialog.
    const bool abre = !mostrandoExportar_ && valor;
    const bool cambia = mostrandoExportar_ != valor;
    mostrandoExportar_ = valor;
    if (abre) {
        const auto& d = Ajustes::compartidos().d();
        OpcionesDelInforme opciones;
        opciones.paraQuien = d.informeParaQuien;
        // The annex is on when the settings list holds exactly this text, so both spellings must
        // stay the same.
        opciones.anexo = d.seccionesDelInforme.contains(QStringLiteral("Anexo ISO"));
        opciones.firma = d.conFirma;
        opciones.papel = d.papel;
        // Stored before dialogosCambio goes out, so a dialog shown on that signal already reads
        // the fresh options.
        ponerOpcionesDelInforme(opciones);
    }
    if (cambia)
        emit dialogosCambio();
}

// Worked out on each call with no signal of its own. Its answer depends on the project's job, the
// view, the tool, the noise and findings flags, the design tab, the two-rooms choice and whether
// there is a sweep set, so a screen must follow those.
EstudioFacade::ContenidoDelLienzo EstudioFacade::contenidoDelLienzo() const
{
    const auto p = proyecto();
    if (!p)
        return ContenidoDelLienzo::vacio;
    // The outputs view enters here whatever the job, because it shows the document for each of
    // them.
    if (p->trabajo == Trabajo::acondicionamiento || vista_ == Vista::salidas) {
        switch (vista_) {
        case Vista::recinto:
            return ContenidoDelLienzo::plano;
        case Vista::medicion:
            return mostrandoRuido_ ? ContenidoDelLienzo::grafica : ContenidoDelLienzo::plano;
        case Vista::analisis: {
            // Tested before the sweep set: the probe and the findings need the plan even when
            // there is nothing to chart.
            if (herramienta() == Herramienta::sonda || mostrandoHallazgos_)
                return ContenidoDelLienzo::plano;
            return hayBarridoEnAnalisis() ? ContenidoDelLienzo::grafica : ContenidoDelLienzo::vacio;
        }
        case Vista::diseno:
            return pestanaDeDiseno_ == PestanaDeDiseno::plano ? ContenidoDelLienzo::plano : ContenidoDelLienzo::grafica;
        case Vista::salidas:
            return ContenidoDelLienzo::documento;
        }
    }
    // Outputs were answered above, so a prediction job shows a chart in the remaining views.
    if (p->trabajo == Trabajo::prediccion)
        return ContenidoDelLienzo::grafica;
    switch (vista_) {
    case Vista::recinto:
        if (p->trabajo == Trabajo::oficinaAbierta)
            return ContenidoDelLienzo::plano;
        return verLosDosRecintos_ ? ContenidoDelLienzo::esquema : ContenidoDelLienzo::plano;
    case Vista::medicion:
        return p->trabajo == Trabajo::oficinaAbierta ? ContenidoDelLienzo::plano : ContenidoDelLienzo::esquema;
    case Vista::analisis:
        return ContenidoDelLienzo::grafica;
    case Vista::diseno:
    case Vista::salidas:
        return ContenidoDelLienzo::plano;
    }
    return ContenidoDelLienzo::vacio;
}

void EstudioFacade::ponerPestanaDeAnalisis(std::optional<PestanaDeAnalisis> pestana)
{
    asignar(pestanaDeAnalisis_, pestana, &EstudioFacade::pestanaDeAnalisisCambio);
}

void EstudioFacade::ponerPestanaDeDiseno(PestanaDeDiseno pestana)
{
    asignar(pestanaDeDiseno_, pestana, &EstudioFacade::pestanaDeDisenoCambio);
}

// The id is stored as given, without checking that such a sweep set exists.
void EstudioFacade::ponerBarridoAbierto(std::optional<QUuid> barrido)
{
    asignar(barridoAbierto_, barrido, &EstudioFacade::barridoAbiertoCambio);
}

// Only records the step; the view is left as it is.
void EstudioFacade::ponerPasoActual(std::optional<Paso::Clave> paso)
{
    asignar(pasoActual_, paso, &EstudioFacade::pasoActualCambio);
}
