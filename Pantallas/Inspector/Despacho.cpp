/*
 * Flattens the study model into one snapshot, then decides from it alone which section the
 * properties panel shows and what its footer offers. Content and footer are two separate cascades
 * of early returns in which the first matching rule wins, so the order of the tests is the
 * priority. Both test much the same states, so a mode added to one usually needs its counterpart
 * in the other. The selection is the fallback of both, reached when no mode or view has claimed
 * the panel.
 */
#include "Pantallas/Inspector/Despacho.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"

using Seccion = Contenido::Seccion;
using Caso = EstudioFacade::Seleccion::Caso;
using Que = AccionDelPie::Que;
using Estilo = Boton::Estilo;

EstadoDelInspector EstadoDelInspector::de(const EstudioFacade& modelo)
{
    EstadoDelInspector e;
    const Proyecto* proyecto = modelo.proyecto();
    e.hayProyecto = proyecto != nullptr;
    e.recienAbierto = modelo.recienAbierto();
    e.vista = modelo.vista();
    // An empty trace and no trace are different states: a trace without points gives 0, which
    // still counts as tracing, while no trace leaves the optional unset.
    if (modelo.trazo())
        e.puntosDelTrazo = int(modelo.trazo()->size());
    e.arrastrando = modelo.arrastre().has_value();
    e.justoSolto = modelo.justoSolto();
    e.herramienta = modelo.herramienta();
    e.hayBarridoEnAnalisis = modelo.barridoEnAnalisis().has_value();
    e.mostrandoRuido = modelo.mostrandoRuido();
    e.posicionArrastrada = modelo.posicionArrastrada();
    e.seleccion = modelo.seleccion();
    // The last cursor stands in when there is no live one. `Inspector::actuar` makes the same
    // choice when the key is pressed, so the point tested here and the point used there follow one
    // rule; change both together.
    e.puntoDelPuntero = modelo.cursor() ? modelo.cursor() : modelo.ultimoCursor();
    if (e.puntoDelPuntero && e.vista == Vista::recinto && e.herramienta == Herramienta::abertura)
        e.aberturaCabe = modelo.aberturaCabe(*e.puntoDelPuntero);
    e.puedeDeshacer = modelo.puedeDeshacer();
    e.mostrandoHallazgos = modelo.mostrandoHallazgos();
    e.pestana = modelo.pestanaDeAnalisis();
    if (e.vista == Vista::analisis) {
        e.hallazgosViejos = modelo.hallazgosViejos();
        // Set only when the set in analysis is not the current one. The date is filled along with
        // the id, so it means something only while `barridoNoVigente` has a value.
        if (const auto barrido = modelo.barridoEnAnalisis(); barrido && !barrido->vigente) {
            e.barridoNoVigente = barrido->id;
            e.fechaDelBarrido = barrido->fecha;
        }
    }
    // The measurement screen serves other cases too; only a noise one counts as listening.
    if (const auto& toma = modelo.pantallaDeToma(); toma && toma->caso == PantallaDeToma::Caso::ruido)
        e.escuchandoRuido = toma->avance;
    if (proyecto) {
        e.planConPosiciones = !proyecto->plan.posiciones.empty();
        e.planAceptado = proyecto->plan.aceptado;
        e.hayRuidos = !proyecto->ruidos.empty();
        // For a position, the selection's `indice` is the position's number, not its place in the
        // list, hence the search. If no number matches, the flag stays false and the footer offers
        // no way back.
        if (e.seleccion.caso == Caso::posicion)
            for (const Posicion& p : proyecto->plan.posiciones)
                if (p.numero == e.seleccion.indice) {
                    e.posicionElegidaMovida = p.origen == Posicion::Origen::movida;
                    break;
                }
    }
    return e;
}

namespace {

Contenido seccion(Seccion s)
{
    Contenido c;
    c.seccion = s;
    return c;
}

// Maps the selection to a section with the arguments that section needs. `indice` changes meaning
// with the case: the vertex index for `vertice`, the chosen point for `puntoDeCota`.
Contenido porSeleccion(const EstudioFacade::Seleccion& sel)
{
    Contenido c;
    switch (sel.caso) {
    case Caso::cara:
    case Caso::superficies: return seccion(Seccion::superficies);
    case Caso::abertura:
        c.seccion = Seccion::abertura;
        c.id = sel.id;
        return c;
    case Caso::posicion:
    case Caso::posiciones: return seccion(Seccion::posiciones);
    case Caso::bocina:
        c.seccion = Seccion::bocina;
        c.letra = sel.letra;
        return c;
    case Caso::vertice:
        c.seccion = Seccion::punto;
        c.numero = sel.indice;
        return c;
    case Caso::cota:
    case Caso::puntoDeCota:
        c.seccion = Seccion::cota;
        c.id = sel.id;
        // Left unset when the whole cota is selected, so that point 0 can be told from no point.
        if (sel.caso == Caso::puntoDeCota)
            c.punta = sel.indice;
        return c;
    case Caso::resumen: return seccion(Seccion::resumen);
    // These cases leave the switch and share the geometry section below, which is also what shows
    // with nothing selected.
    case Caso::ninguna:
    case Caso::geometria:
    case Caso::elemento: break;
    }
    return seccion(Seccion::geometria);
}

AccionDelPie boton(const QString& titulo, Estilo estilo, Que que, bool activo = true)
{
    return AccionDelPie{titulo, estilo, activo, que, {}, {}};
}

Pie unBoton(AccionDelPie accion)
{
    Pie p;
    p.botones = {std::move(accion)};
    return p;
}

// The measurement footer, from the most pressing state to the least: listening, the noise screen,
// a selected position, and last how far the plan has got.
Pie pieDeMedicion(const EstadoDelInspector& e)
{
    if (e.mostrandoRuido && e.escuchandoRuido) {
        Pie p;
        p.escuchando = e.escuchandoRuido;
        p.botones = {boton(QStringLiteral("Parar"), Estilo::linea, Que::pararRuido)};
        return p;
    }
    if (e.mostrandoRuido) {
        Pie p;
        // The accent marks the next step. Before the first noise measurement it is on measuring;
        // once there is one, it passes to going on with the plan and the measuring key becomes a
        // plain one.
        p.botones = {
            boton(e.hayRuidos ? QStringLiteral("Medir otra vez") : QStringLiteral("Medir el ruido"),
                  e.hayRuidos ? Estilo::linea : Estilo::acento, Que::medirRuido),
            boton(QStringLiteral("Seguir con el plan"), e.hayRuidos ? Estilo::acento : Estilo::linea,
                  Que::seguirConElPlan),
        };
        return p;
    }
    // A selected position gets a key only if it was moved by hand; otherwise the footer is empty.
    // During a drag this rule is skipped and the footer follows the plan.
    if (e.seleccion.caso == Caso::posicion && !e.posicionArrastrada) {
        if (e.posicionElegidaMovida)
            return unBoton(boton(QStringLiteral("Devolverla a su sitio"), Estilo::linea, Que::devolverPosicion));
        return {};
    }
    // An accepted plan without positions counts as no plan, so both flags are needed to offer the
    // guide.
    if (e.planConPosiciones && e.planAceptado)
        return unBoton(boton(QStringLiteral("¿Cómo se mide?"), Estilo::linea, Que::verGuia));
    if (e.planConPosiciones)
        return unBoton(boton(QStringLiteral("Usar estas y medir"), Estilo::acento, Que::aceptarPlan));
    return unBoton(boton(QStringLiteral("Calcular dónde se mide"), Estilo::acento, Que::proponerPosiciones));
}

Pie piePorSeleccion(const EstudioFacade::Seleccion& sel)
{
    switch (sel.caso) {
    case Caso::cara: {
        AccionDelPie a = boton(QStringLiteral("Cambiar el material"), Estilo::acento, Que::cambiarMaterial);
        a.icono = QStringLiteral("edit");
        return unBoton(a);
    }
    case Caso::abertura:
    case Caso::posicion:
    case Caso::superficies:
    case Caso::posiciones: return {};
    default: break;
    }
    return unBoton(boton(QStringLiteral("Ver la retícula de modos"), Estilo::linea, Que::ninguna, false));
}

} // namespace

// The missing project goes first because the other sections describe one.
Contenido contenido(const EstadoDelInspector& e)
{
    if (!e.hayProyecto)
        return seccion(Seccion::sinProyecto);
    if (e.recienAbierto)
        return seccion(Seccion::recienAbierto);
    const bool recinto = e.vista == Vista::recinto;
    const bool medicion = e.vista == Vista::medicion;
    // Tests that the optional is set, not its number: a trace with 0 points is already tracing.
    if (recinto && e.puntosDelTrazo)
        return seccion(Seccion::trazando);
    if (recinto && (e.arrastrando || e.justoSolto))
        return seccion(Seccion::alSoltar);
    // `nueva` tells the template of the next opening from a selected one, which `porSeleccion`
    // identifies by its id.
    if (recinto && e.herramienta == Herramienta::abertura) {
        Contenido c = seccion(Seccion::abertura);
        c.nueva = true;
        return c;
    }
    if (e.vista == Vista::analisis && e.hayBarridoEnAnalisis)
        return seccion(Seccion::analisis);
    if (e.vista == Vista::diseno)
        return seccion(Seccion::diseno);
    if (e.vista == Vista::salidas)
        return seccion(Seccion::salidas);
    if (medicion && e.mostrandoRuido)
        return seccion(Seccion::ruido);
    // The dragged position wins over the selected one: dragging 3 while 5 is selected shows 3.
    if (medicion && (e.posicionArrastrada || e.seleccion.caso == Caso::posicion)) {
        Contenido c = seccion(Seccion::posicion);
        c.numero = e.posicionArrastrada ? *e.posicionArrastrada : e.seleccion.indice;
        return c;
    }
    // In this view a plan with positions outranks whatever else is selected; the selection decides
    // only while there are none.
    if (medicion && e.planConPosiciones)
        return seccion(e.planAceptado ? Seccion::plan : Seccion::comoSeEligieron);
    return porSeleccion(e.seleccion);
}

// Unlike `contenido`, there is no early exit without a project, so the rules that depend on one
// test `hayProyecto` themselves.
Pie pie(const EstadoDelInspector& e)
{
    if (e.recienAbierto && e.hayProyecto)
        return unBoton(boton(QStringLiteral("Empezar por las medidas"), Estilo::acento, Que::empezarPorLasMedidas));
    const bool recinto = e.vista == Vista::recinto;
    // The key stays visible but inactive at 0 points and becomes active from the first one.
    if (recinto && e.puntosDelTrazo)
        return unBoton(boton(QStringLiteral("Deshacer el último Ctrl+Z"), Estilo::linea, Que::deshacer,
                             *e.puntosDelTrazo > 0));
    if (recinto && (e.arrastrando || e.justoSolto))
        return unBoton(boton(QStringLiteral("Deshacer Ctrl+Z"), Estilo::linea, Que::deshacer, e.puedeDeshacer));
    // The key has three states: no known point and a point where the opening does not fit are both
    // inactive with their own title; only a point where it fits can be pressed.
    if (recinto && e.herramienta == Herramienta::abertura) {
        if (!e.puntoDelPuntero)
            return unBoton(boton(QStringLiteral("Pasa sobre un muro"), Estilo::acento, Que::soltarAbertura, false));
        return unBoton(boton(e.aberturaCabe ? QStringLiteral("Soltar aquí") : QStringLiteral("Aquí no cabe"),
                             Estilo::acento, Que::soltarAbertura, e.aberturaCabe));
    }
    if (recinto && e.seleccion.caso == Caso::resumen)
        return unBoton(boton(QStringLiteral("Planear la medición"), Estilo::acento, Que::planearLaMedicion));
    if (e.vista == Vista::analisis && e.hayBarridoEnAnalisis)
        return pieDeAnalisis(e);
    // `ajeno` with no buttons still counts as `vacio()`, so whoever builds the footer must look at
    // `ajeno` after finding it empty.
    if (e.vista == Vista::diseno || e.vista == Vista::salidas) {
        Pie p;
        p.ajeno = true;
        return p;
    }
    if (e.vista == Vista::medicion && e.hayProyecto)
        return pieDeMedicion(e);
    return piePorSeleccion(e.seleccion);
}

// The findings list outranks the probe tool, and the probe outranks the tab. With no tab chosen,
// `decaimiento` applies.
Pie pieDeAnalisis(const EstadoDelInspector& e)
{
    using P = EstudioFacade::PestanaDeAnalisis;
    if (e.mostrandoHallazgos) {
        Pie p;
        if (e.hallazgosViejos)
            p.aviso = QStringLiteral("Salieron de otro barrido: la medición vigente cambió.");
        // Old findings give this key the accent too, next to the notice that explains why.
        p.botones = {boton(QStringLiteral("Volver a sacarlos"), e.hallazgosViejos ? Estilo::acento : Estilo::linea,
                           Que::volverASacarlos),
                     boton(QStringLiteral("Proponer tratamiento"), Estilo::acento, Que::proponerTratamiento)};
        return p;
    }
    if (e.herramienta == Herramienta::sonda)
        return {};
    switch (e.pestana.value_or(P::decaimiento)) {
    case P::decaimiento: return unBoton(boton(QStringLiteral("Sacar los hallazgos"), Estilo::acento, Que::sacarHallazgos));
    case P::claridad:
    case P::sti: return unBoton(boton(QStringLiteral("Proponer tratamiento"), Estilo::acento, Que::proponerTratamiento));
    case P::cascada:
    case P::reflexiones:
        return unBoton(boton(QStringLiteral("Llevarlo a la propuesta"), Estilo::acento, Que::proponerTratamiento));
    case P::respuesta:
        return unBoton(boton(QStringLiteral("Ver el rebote en el plano"), Estilo::acento, Que::sacarHallazgos));
    case P::modos: return unBoton(boton(QStringLiteral("Verlos sobre el plano"), Estilo::acento, Que::verModosEnPlano));
    case P::comparar: {
        // The current set needs no key. For another one the action carries the set's id, so the
        // press does not have to look it up again.
        if (!e.barridoNoVigente)
            return {};
        AccionDelPie a = boton(Idioma::formato(QStringLiteral("Dejar vigente el del %@"), {Formato::fechaCorta(e.fechaDelBarrido)}),
                               Estilo::acento, Que::dejarVigente);
        a.barrido = *e.barridoNoVigente;
        return unBoton(a);
    }
    }
    return {};
}
