// The back and forward history of places in the study window.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/Idioma.h"

namespace {

// Applied when a new place is noted. Going back or forward takes one entry from one list and adds
// one to the other, so those moves do not make the history longer.
constexpr size_t maximoDeLugares = 50;

} // namespace

EstudioFacade::LugarDelEstudio EstudioFacade::lugarActual() const
{
    // These fields decide whether two places count as the same and are what ir puts back. A field
    // added here needs its counterpart in ir, or going back would not restore it.
    LugarDelEstudio lugar;
    lugar.proyecto = activoID_;
    lugar.vista = vista_;
    lugar.pasoActual = pasoActual_;
    lugar.pestanaDeAnalisis = pestanaDeAnalisis_;
    lugar.pestanaDeDiseno = pestanaDeDiseno_;
    lugar.barridoAbierto = barridoAbierto_;
    lugar.mostrandoHallazgos = mostrandoHallazgos_;
    lugar.seleccion = seleccion_;
    return lugar;
}

void EstudioFacade::anotarLugar(const LugarDelEstudio& anterior)
{
    // The first call after a navigation is checked against the place that navigation reached. If
    // the window is still there, the call is an echo of the navigation and is not noted. The mark
    // serves once, whatever the outcome.
    if (llegadaDeNavegacion_) {
        const LugarDelEstudio llegada = *llegadaDeNavegacion_;
        llegadaDeNavegacion_.reset();
        if (lugarActual() == llegada)
            return;
    }
    // While ir runs, its setters pass through half-restored places, and the flag keeps those out
    // of the history.
    if (navegandoPorLugares_ || anterior == lugarActual())
        return;
    auto atras = lugaresAtras_;
    // The same place twice in a row would make one press of back appear to do nothing.
    if (atras.empty() || !(atras.back() == anterior))
        atras.push_back(anterior);
    if (atras.size() > maximoDeLugares)
        atras.erase(atras.begin());
    // Worked out before the lists are replaced, because it compares the new list with the old one.
    const bool cambia = atras != lugaresAtras_ || !lugaresAdelante_.empty();
    lugaresAtras_ = std::move(atras);
    lugaresAdelante_.clear();
    if (cambia)
        emit lugaresCambio();
}

void EstudioFacade::irAtras()
{
    if (lugaresAtras_.empty())
        return;
    const LugarDelEstudio lugar = lugaresAtras_.back();
    lugaresAtras_.pop_back();
    // The present place is saved before ir leaves it. With A and B behind and the window at C,
    // going back lands on B, leaves A behind and puts C ahead.
    lugaresAdelante_.push_back(lugarActual());
    emit lugaresCambio();
    ir(lugar);
}

void EstudioFacade::irAdelante()
{
    if (lugaresAdelante_.empty())
        return;
    const LugarDelEstudio lugar = lugaresAdelante_.back();
    lugaresAdelante_.pop_back();
    lugaresAtras_.push_back(lugarActual());
    emit lugaresCambio();
    ir(lugar);
}

void EstudioFacade::ir(const LugarDelEstudio& lugar)
{
    navegandoPorLugares_ = true;
    // If the project's tab has been closed, the active project stays and the rest of the place is
    // applied to it.
    if (lugar.proyecto && tabDe(*lugar.proyecto))
        ponerActivoID(lugar.proyecto);
    if (lugar.vista != vista_) {
        ponerVista(lugar.vista);
        acomodarPaneles();
    }
    ponerPasoActual(lugar.pasoActual);
    ponerPestanaDeAnalisis(lugar.pestanaDeAnalisis);
    ponerPestanaDeDiseno(lugar.pestanaDeDiseno);
    if (lugar.barridoAbierto) {
        // Looked up after the change of project, so the set is searched for in the project now
        // active. A set deleted in the meantime is not reopened.
        const Proyecto* p = proyecto();
        if (p && std::any_of(p->barridos.begin(), p->barridos.end(),
                             [&](const Barrido& b) { return b.id == *lugar.barridoAbierto; }))
            ponerBarridoAbierto(lugar.barridoAbierto);
    }
    ponerMostrandoHallazgos(lugar.mostrandoHallazgos);
    ponerSeleccion(lugar.seleccion);
    navegandoPorLugares_ = false;
    // Read back from the window and not copied from the request, since a closed project or a
    // deleted set can make the place reached differ from the one asked for.
    llegadaDeNavegacion_ = lugarActual();
}

QString EstudioFacade::descripcion(const std::optional<LugarDelEstudio>& lugar) const
{
    if (!lugar)
        return {};
    // Stays empty for a closed project, and the description is then the view's name alone.
    QString delProyecto;
    if (lugar->proyecto)
        if (const Abierto* tab = tabDe(*lugar->proyecto))
            delProyecto = Nombres::delProyecto(tab->proyecto);

    // Read in a tooltip and by a screen reader: in the interface language.
    QString deLaVista;
    switch (lugar->vista) {
    case Vista::recinto: deLaVista = Idioma::traducir(QStringLiteral("Recinto")); break;
    case Vista::medicion: deLaVista = Idioma::traducir(QStringLiteral("Medición")); break;
    case Vista::diseno: deLaVista = Idioma::traducir(QStringLiteral("Diseño")); break;
    case Vista::salidas: deLaVista = Idioma::traducir(QStringLiteral("Salidas")); break;
    case Vista::analisis:
        // The analysis view goes by the name of its tab when the place has one, and by its own
        // name otherwise.
        if (!lugar->pestanaDeAnalisis) {
            deLaVista = Idioma::traducir(QStringLiteral("Análisis"));
            break;
        }
        switch (*lugar->pestanaDeAnalisis) {
        case PestanaDeAnalisis::decaimiento: deLaVista = Idioma::traducir(QStringLiteral("Decaimiento")); break;
        case PestanaDeAnalisis::claridad: deLaVista = Idioma::traducir(QStringLiteral("Claridad")); break;
        case PestanaDeAnalisis::sti: deLaVista = QStringLiteral("STI"); break;
        case PestanaDeAnalisis::cascada: deLaVista = Idioma::traducir(QStringLiteral("Cascada")); break;
        case PestanaDeAnalisis::respuesta: deLaVista = Idioma::traducir(QStringLiteral("Respuesta")); break;
        case PestanaDeAnalisis::modos: deLaVista = Idioma::traducir(QStringLiteral("Modos")); break;
        case PestanaDeAnalisis::reflexiones: deLaVista = Idioma::traducir(QStringLiteral("Reflexiones")); break;
        case PestanaDeAnalisis::comparar: deLaVista = Idioma::traducir(QStringLiteral("Comparar")); break;
        }
        break;
    }
    return delProyecto.isEmpty() ? deLaVista : delProyecto + QStringLiteral(" · ") + deLaVista;
}
