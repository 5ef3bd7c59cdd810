// The study window's movable furniture on a live study model: side panels torn off and
// docked again, the card floating and coming back, the band mixer's three presentations,
// a closed floating panel chosen again, everything brought home, and the mixer toggle.
// It creates and moves real floating windows, although no main window is shown.

#include "Herramientas/Recorridos/Paneles.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"

#include <algorithm>

namespace Recorridos {

namespace {

using Estado = EstudioFacade::EstadoDeMezcladora;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a panel is added. Until a case exists, the function falls through to an empty string and the
// checks lose the panel's name.
QString nombreDelPanel(Panel panel)
{
    switch (Panel::Caso(panel)) {
    case Panel::inspector: return QStringLiteral("Propiedades");
    case Panel::proyecto: return QStringLiteral("Proyecto");
    case Panel::capas: return QStringLiteral("Capas");
    case Panel::biblioteca: return QStringLiteral("Biblioteca");
    case Panel::historial: return QStringLiteral("Historial");
    }
    return {};
}

QString nombreDelEstado(Estado estado)
{
    switch (estado) {
    case Estado::tira: return QStringLiteral("tira");
    case Estado::abierta: return QStringLiteral("abierta");
    case Estado::suelta: return QStringLiteral("suelta");
    }
    return {};
}

// The list is kept in a local so that both iterators belong to the same vector.
bool enColumna(const EstudioFacade& estudio, Panel panel)
{
    const std::vector<Panel> lista = estudio.pestanasEnColumna();
    return std::find(lista.begin(), lista.end(), panel) != lista.end();
}

// With no tab chosen the answer is false for any panel. After a panel is torn off, the check
// therefore accepts another tab taking its place as well as no tab at all.
bool esLaPestana(const EstudioFacade& estudio, Panel panel)
{
    const std::optional<Panel> actual = estudio.pestanaDerecha();
    return actual && *actual == panel;
}

} // namespace

// The steps share one model and the shared floating windows, and each starts from what the one
// before left behind, so they can't be reordered freely. The run records five checks for each
// panel plus seven others: 32 for five panels.
void paneles(Corrida& corrida, EstudioFacade& estudio, const QString& n)
{
    VentanaDePaneles& ventanas = VentanaDePaneles::compartida();

    for (Panel panel : EstudioFacade::pestanas()) {
        const QString l = nombreDelPanel(panel);
        estudio.elegirPestana(panel);
        corrida.comprobar(n + QStringLiteral(": el panel ") + l + QStringLiteral(" se abre"), esLaPestana(estudio, panel));

        // The model changes first and the windows are then brought in line with it. The check
        // reads both, so without the synchronising call it would hold the new model against
        // windows that had not been told.
        estudio.soltarPanel(panel);
        ventanas.sincronizar(estudio);
        corrida.comprobar(n + QStringLiteral(": el panel ") + l + QStringLiteral(" sale a su ventana"),
                          ventanas.visible(panel) && !enColumna(estudio, panel) && !esLaPestana(estudio, panel));

        estudio.regresarPanel(panel);
        ventanas.sincronizar(estudio);
        // Being back in the column is not enough: the panel must also be the chosen tab again.
        corrida.comprobar(n + QStringLiteral(": y regresa a la columna"),
                          !ventanas.visible(panel) && esLaPestana(estudio, panel));
    }

    VentanaDeTarjeta::sacar(estudio, QPoint(200, 700));
    corrida.comprobar(n + QStringLiteral(": la tarjeta sale a su panel flotante"), estudio.tarjetaSuelta());
    VentanaDeTarjeta::anclar(estudio);
    corrida.comprobar(n + QStringLiteral(": y regresa a la ventana"), !estudio.tarjetaSuelta());

    estudio.ponerVista(Vista::analisis);
    VentanaDeBandas& bandas = VentanaDeBandas::compartida();
    // The floating state sits in the middle, so the window is checked hidden, then shown, then
    // hidden again. A window that never opened would fail the second pass, and one that never
    // closed the third.
    for (Estado estado : {Estado::tira, Estado::suelta, Estado::abierta}) {
        const bool suelta = estado == Estado::suelta;
        estudio.ponerMezcladora(estado);
        bandas.mostrar(suelta, estudio);
        corrida.comprobar(n + QStringLiteral(": la mezcladora ") + nombreDelEstado(estado),
                          estudio.estadoDeMezcladora() == estado && bandas.isVisible() == suelta);
    }
    // Even if the last check failed, no mixer window stays on the screen for the steps that
    // follow.
    bandas.hide();

    // These checks read only the model, so the windows are not synchronised on each turn but once,
    // after the loop.
    for (Panel panel : EstudioFacade::pestanas()) {
        const QString l = nombreDelPanel(panel);
        estudio.soltarPanel(panel);
        // As when the user closes the panel's floating window.
        estudio.cerrarSuelto(panel);
        corrida.comprobar(n + QStringLiteral(": ") + l + QStringLiteral(" cerrado ya no se ve"),
                          !estudio.panelVisible(panel));
        // The panel is chosen again only if closing took it out of the loose ones. Otherwise
        // nothing is done for it here, and the check below judges the state that closing left.
        if (!estudio.panelesSueltos().contains(panel))
            estudio.elegirPestana(panel);
        corrida.comprobar(n + QStringLiteral(": Ver \u25B8 ") + l + QStringLiteral(" lo regresa"),
                          estudio.panelVisible(panel) && esLaPestana(estudio, panel));
    }
    ventanas.sincronizar(estudio);

    // Each part that the homecoming must restore is disturbed first: a loose panel, a floating
    // mixer, a closed card and folded steps. Otherwise the check could pass with nothing having
    // been brought back.
    estudio.soltarPanel(Panel::capas);
    estudio.ponerMezcladora(Estado::suelta);
    const std::optional<Tarjeta> tarjeta = estudio.tarjeta();
    // With no current card, an empty value is passed instead of reading a type that isn't there.
    estudio.ponerTarjetaCerrada(tarjeta ? std::optional<Tarjeta::Tipo>(tarjeta->tipo) : std::nullopt);
    estudio.ponerPasosPlegados(true);
    estudio.regresarTodoALaVentana();
    ventanas.sincronizar(estudio);
    corrida.comprobar(n + QStringLiteral(": Regresar todo a la ventana"),
                      estudio.panelesSueltos().empty() && estudio.estadoDeMezcladora() == Estado::abierta
                          && estudio.tarjetaVisible() && !estudio.pasosPlegados());

    // Ctrl+J from the open bands folds them; from their own window it brings them back open.
    Mezcladora::alternar(estudio);
    // The state is copied before the next step overwrites it, since the check needs both outcomes.
    // The first toggle relies on the homecoming having left the mixer open; on a pass the detail
    // reads "tira · abierta".
    const Estado plegada = estudio.estadoDeMezcladora();
    estudio.ponerMezcladora(Estado::suelta);
    Mezcladora::alternar(estudio);
    const Estado deSuVentana = estudio.estadoDeMezcladora();
    corrida.comprobar(n + QStringLiteral(": Ctrl+J pliega las bandas"),
                      plegada == Estado::tira && deSuVentana == Estado::abierta,
                      nombreDelEstado(plegada) + QStringLiteral(" · ") + nombreDelEstado(deSuVentana));
}

} // namespace Recorridos
