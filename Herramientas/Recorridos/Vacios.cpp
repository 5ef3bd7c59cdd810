// The empty states: each view or tab with nothing to show yet says so, and the button it
// offers leads where its label says. One story on the house sample (no sweep, a plan, a
// simulated sweep, a single sweep to compare, a position without a take, a removed
// loudspeaker), then an empty wall prediction and a supplier list without cards.

#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Simulador/Simulador.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"

#include <QDateTime>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace Recorridos {

namespace {

using Pestana = EstudioFacade::PestanaDeAnalisis;

// Supplies the detail printed with a check; a dash means that nothing was reported missing.
QString textoDe(const std::optional<EstudioFacade::Falta>& falta)
{
    return falta ? falta->texto : QStringLiteral("—");
}

// The label must match exactly, so a change of wording on the button makes the check fail. Nothing
// missing also counts as a failure.
bool conBoton(const std::optional<EstudioFacade::Falta>& falta, const QString& boton)
{
    return falta && falta->boton == boton;
}

// The loudspeaker the analysis is about: the filter's letter, else the first sounding one.
Bocina::Letra bocinaEnAnalisis(const EstudioFacade& estudio)
{
    const EstudioFacade::CualBocina cual = estudio.bocinaEnAnalisis();
    if (!cual.todas)
        return cual.letra;
    // Reached when the filter covers the whole set of loudspeakers. Just the first option is
    // looked at: if there is none, or it is itself the one for the whole set, the answer falls
    // back to letter a.
    const auto opciones = estudio.opcionesDeBocina();
    if (!opciones.empty() && !opciones.front().todas)
        return opciones.front().letra;
    return Bocina::Letra::a;
}

// Opens the sweep set at the end of the list, the most recently appended, and does nothing when
// there is none.
void abrirElUltimo(EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (p && !p->barridos.empty())
        estudio.abrirMedicion(p->barridos.back().id);
}

// A single story on one facade: each step starts from the view, the sweep or the selection left by
// the previous one, so moving a step changes what the later ones prove. The inner blocks keep each
// project pointer from being used after the facade has changed.
void casa(Corrida& corrida)
{
    EstudioFacade estudio;
    estudio.abrir(Ejemplos::casaReforma(), std::nullopt);

    estudio.ponerVista(Vista::analisis);
    {
        const Proyecto* p = estudio.proyecto();
        corrida.comprobar(QStringLiteral("Análisis vacío: no hay barrido que abrir"),
                          p && p->barridos.empty() && !estudio.barridoEnAnalisis());
    }

    estudio.irAlPaso(Vista(Vista::medicion));
    corrida.comprobar(QStringLiteral("«Ir a medir» lleva a Medición"), estudio.vista() == Vista::medicion);

    // The positions proposed here are the ones accepted further down, before the simulated
    // measurement.
    estudio.planearLaMedicion();
    {
        const Proyecto* p = estudio.proyecto();
        corrida.comprobar(QStringLiteral("«Planear la medición» propone posiciones"),
                          p && !p->plan.posiciones.empty());
    }

    estudio.ponerVista(Vista::salidas);
    corrida.comprobar(QStringLiteral("Salidas vacía: no hay cotización"), !estudio.cotizacion());

    estudio.irAlPaso(Vista(Vista::diseno));
    corrida.comprobar(QStringLiteral("«Ir a Diseño» lleva a Diseño"), estudio.vista() == Vista::diseno);

    {
        // The design section of a proposal without pieces offers the button.
        const Herramienta antes = estudio.herramienta();
        // The section is built without showing it on screen, and the unique_ptr deletes it at the
        // end of the block.
        const std::unique_ptr<QWidget> seccion(
            estudio.proyecto() ? SeccionesDeDiseno::diseno(estudio, *estudio.proyecto()) : nullptr);
        const bool pulso = pulsar(seccion.get(), QStringLiteral("ponerUnPanel"));
        // The tool held beforehand must be a different one; otherwise finding the piece in hand
        // would not prove that the button put it there.
        corrida.comprobar(QStringLiteral("«Poner un panel» deja la pieza en la mano"),
                          pulso && antes != Herramienta::pieza && estudio.herramienta() == Herramienta::pieza,
                          pulso ? QString() : QStringLiteral("la sección de Diseño no ofrece el botón"));
    }

    estudio.aceptarPlan();
    estudio.ponerMostrandoGuia(false);
    // Kept so that the sweep opened later can be compared with this one by id.
    const std::optional<Barrido> simulado = medirSimulado(estudio);
    estudio.cerrarBarrido();
    // Empties the findings first, so that those seen afterwards can only come from sacarHallazgos.
    // The active tab is edited as a copy and takes effect when ponerActivo hands it back.
    if (const EstudioFacade::Abierto* abierto = estudio.activo()) {
        EstudioFacade::Abierto tab = *abierto;
        tab.proyecto.hallazgos.clear();
        estudio.ponerActivo(tab);
    }
    estudio.sacarHallazgos();
    {
        const Proyecto* p = estudio.proyecto();
        corrida.comprobar(QStringLiteral("«Sacar los hallazgos» los saca"), p && !p->hallazgos.empty());
    }

    estudio.ponerVista(Vista::analisis);
    // Clears the choice of sweep, so the check below depends on abrirElUltimo and not on one left
    // open earlier.
    estudio.ponerBarridoAbierto(std::nullopt);
    abrirElUltimo(estudio);
    {
        const auto abierto = estudio.barridoEnAnalisis();
        corrida.comprobar(QStringLiteral("«Abrir el barrido» lo abre"),
                          abierto && simulado && abierto->id == simulado->id);
    }

    // The project holds a single sweep at this point, so there is nothing to compare it with.
    estudio.ponerPestanaDeAnalisis(Pestana::comparar);
    {
        const auto falta = estudio.faltaEnAnalisis();
        corrida.comprobar(QStringLiteral("Comparar sin otro barrido lo dice con botón"),
                          conBoton(falta, QStringLiteral("Medir otra vez")), textoDe(falta));
        // Runs the action attached to the button directly, without building the widget that would
        // show it.
        if (falta)
            falta->hacer();
        corrida.comprobar(QStringLiteral("y lleva a Medición"), falta && estudio.vista() == Vista::medicion);
    }

    // The action above left the facade in Medición, so the view, the sweep and the tab are set
    // again.
    estudio.ponerVista(Vista::analisis);
    abrirElUltimo(estudio);
    estudio.ponerPestanaDeAnalisis(Pestana::respuesta);
    // Position 99 serves as one without a take. The number must also appear in the button's label.
    estudio.ponerPosicionEnAnalisis(99);
    {
        const auto falta = estudio.faltaEnAnalisis();
        corrida.comprobar(QStringLiteral("una posición sin toma ofrece medirla"),
                          conBoton(falta, QStringLiteral("Medir en la 99")), textoDe(falta));
    }

    // Without a take the position filter would be empty, and an empty filter shows nothing
    // missing whatever the cache holds: that proves nothing.
    if (simulado && !simulado->tomas.empty()) {
        // The first take's position is sure to have been measured, so the same tab must now report
        // nothing missing.
        estudio.ponerPosicionEnAnalisis(int(simulado->tomas.front().posicion));
        const auto falta = estudio.faltaEnAnalisis();
        corrida.comprobar(QStringLiteral("con toma y audio no estorba"), !falta,
                          falta ? falta->texto : QString());
    } else {
        estudio.ponerPosicionEnAnalisis(std::nullopt);
        corrida.comprobar(QStringLiteral("con toma y audio no estorba"), false,
                          QStringLiteral("el barrido simulado no tiene tomas"));
    }

    // Takes the analysed loudspeaker out of the room while its sweep stays, so the reflections tab
    // lacks something it needs.
    estudio.ponerPestanaDeAnalisis(Pestana::reflexiones);
    if (const EstudioFacade::Abierto* abierto = estudio.activo()) {
        // Worked out before the removal, while the loudspeaker is still in the room.
        const Bocina::Letra letra = bocinaEnAnalisis(estudio);
        EstudioFacade::Abierto tab = *abierto;
        std::erase_if(tab.proyecto.recinto().bocinas, [letra](const Bocina& b) { return b.letra == letra; });
        estudio.ponerActivo(tab);
    }
    {
        const auto falta = estudio.faltaEnAnalisis();
        corrida.comprobar(QStringLiteral("sin la bocina, ofrece ponerla"),
                          conBoton(falta, QStringLiteral("Poner la bocina")), textoDe(falta));
    }

    {
        // Asked again, since the removal may have changed which letter the analysis is about, and
        // asked before hacer() moves to another view. The role chosen there must be this letter.
        const Bocina::Letra letra = bocinaEnAnalisis(estudio);
        const auto falta = estudio.faltaEnAnalisis();
        if (falta)
            falta->hacer();
        corrida.comprobar(QStringLiteral("y lleva a Recinto con la Bocina en la mano"),
                          falta && estudio.vista() == Vista::recinto && estudio.herramienta() == Herramienta::bocina
                              && estudio.papelElegido() == letra);
    }
}

// Opens the prediction example with its wall taken out, then lets the facade put in a sample wall.
// Both check names are defined up front so that the same two checks are reported even when the
// example is missing.
void prediccion(Corrida& corrida)
{
    const QString vacia = QStringLiteral("predicción vacía: sin resultado");
    const QString conMuro = QStringLiteral("«Empezar con un muro de yeso» da un Rw");
    std::optional<Proyecto> ejemplo = EjemplosPro::de(QStringLiteral("prediccion"));
    if (!ejemplo) {
        corrida.comprobar(vacia, false, QStringLiteral("no hay ejemplo de predicción"));
        corrida.comprobar(conMuro, false, QStringLiteral("no hay ejemplo de predicción"));
        return;
    }
    EstudioFacade estudio;
    // The wall is removed from the local copy before opening, so the project starts empty instead
    // of being edited afterwards.
    ejemplo->muro = std::nullopt;
    estudio.abrir(*ejemplo, std::nullopt);

    const Proyecto* p = estudio.proyecto();
    corrida.comprobar(vacia, p && !Aislamiento::resultadoPrediccion(*p),
                      p ? QString() : QStringLiteral("no se abrió el ejemplo"));

    estudio.muroDeEjemplo();
    p = estudio.proyecto();
    const auto resultado = p ? Aislamiento::resultadoPrediccion(*p) : std::nullopt;
    // There are two levels to pass: a result may exist and still carry no rw. Either gap leaves
    // this empty and fails the check.
    const auto rw = resultado ? resultado->rw : std::nullopt;
    // The sample wall must have exactly three layers. The 0 in the detail stands for a missing
    // value, not for a computed one.
    corrida.comprobar(conMuro, p && p->muro && p->muro->capas.size() == 3 && rw,
                      QStringLiteral("Rw ") + QString::number(rw ? rw->valor : 0));
}

} // namespace

// Runs the two stories, each on its own facade, and then checks the catalogue page with the
// supplier cards taken out of the shared settings. The cards must be put back at the end, as the
// settings outlive this walkthrough.
void vacios(Corrida& corrida)
{
    corrida.imprimir(QStringLiteral("Vacíos · cada uno con su botón"));
    casa(corrida);
    prediccion(corrida);

    Tomador tomador;
    AjustesFacade ajustes;
    ajustes.fijarTomador(&tomador);
    // With no supplier card the supplier table is still not empty: the factory's treatments
    // count, so it shows the row «Sin proveedor», which opens the catalogue, instead of the
    // empty line with «Agregar el primero».
    const auto proveedores = Ajustes::compartidos().d().proveedores;
    Ajustes::compartidos().asignar(&Ajustes::Datos::proveedores, std::vector<Catalogo::Proveedor>{});
    {
        // Starts with the catalogue hidden, so that finding it shown afterwards is the effect of
        // pressing the row.
        ajustes.fijarMostrandoCatalogo(false);
        const std::unique_ptr<QWidget> pagina(Paginas::catalogo(ajustes));
        // The button is found by its object name; its presence would mean that the table considers
        // itself empty.
        const bool lineaVacia = pagina->findChild<QWidget*>(QStringLiteral("agregarPrimero")) != nullptr;
        const bool pulso = pulsar(pagina.get(), QStringLiteral("Sin proveedor"));
        // The row must open the catalogue without opening a supplier's card. The detail tells
        // apart a table that claims to be empty from one that lacks the row.
        corrida.comprobar(QStringLiteral("sin fichas de proveedor, «Sin proveedor» abre el catálogo"),
                          !lineaVacia && pulso && ajustes.mostrandoCatalogo() && !ajustes.proveedorAbierto(),
                          lineaVacia ? QStringLiteral("la tabla se dice vacía")
                                     : (pulso ? QString() : QStringLiteral("la tabla no tiene el renglón")));
        ajustes.fijarMostrandoCatalogo(false);
    }
    Ajustes::compartidos().asignar(&Ajustes::Datos::proveedores, proveedores);
}

} // namespace Recorridos
