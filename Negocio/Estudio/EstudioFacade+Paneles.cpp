// The side panels (right column, left slot, floating and folded panels) and the choices
// remembered per view, two of which survive restarts in the user's preferences.

#include "Negocio/Estudio/EstudioFacade.h"

#include <QSettings>
#include <QVariantMap>

namespace {

// Tracks where each side panel is (right column, left slot, floating, folded) and signals the
// moves. Choosing a tab makes it the only panel of the right column and unfolds the tabs; floating
// a panel takes it out of the column, and an available tab fills the gap. Layout and open-box
// choices are kept per view in two maps, which recordar writes out together and leerDistribuciones
// reads back.
const QString llaveDeDistribucion = QStringLiteral("distribucionPorVista");
const QString llaveDeCaja = QStringLiteral("cajaAbiertaPorVista");

// A stored dictionary is used only when every value is of the expected kind.
std::optional<QVariantMap> diccionario(const QVariant& guardado, QMetaType::Type tipo)
{
    // Covers the first run too: a key that was never stored gives an invalid value, and the caller
    // keeps its defaults.
    if (!guardado.isValid() || guardado.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap mapa = guardado.toMap();
    // One value of another type rejects the whole dictionary, not just that entry.
    for (const QVariant& valor : mapa)
        if (valor.typeId() != tipo)
            return std::nullopt;
    return mapa;
}

} // namespace

const std::vector<Panel>& EstudioFacade::pestanas()
{
    static const std::vector<Panel> lista{Panel::proyecto, Panel::capas, Panel::biblioteca, Panel::historial};
    return lista;
}

std::optional<Panel> EstudioFacade::pestanaDerecha() const
{
    for (Panel panel : panelesDerechos_)
        if (panel != Panel::inspector)
            return panel;
    return std::nullopt;
}

std::vector<Panel> EstudioFacade::pestanasDelTrabajo() const
{
    const auto p = proyecto();
    // With no project open the treatment job is assumed, so the four tabs are offered. A
    // prediction keeps only project and history; other jobs lose just the library.
    const Trabajo trabajo = p ? p->trabajo : Trabajo::acondicionamiento;
    std::vector<Panel> lista;
    for (Panel panel : pestanas()) {
        if (panel == Panel::capas && trabajo == Trabajo::prediccion)
            continue;
        if (panel == Panel::biblioteca && trabajo != Trabajo::acondicionamiento)
            continue;
        lista.push_back(panel);
    }
    return lista;
}

std::vector<Panel> EstudioFacade::pestanasEnColumna() const
{
    std::vector<Panel> lista;
    for (Panel panel : pestanasDelTrabajo())
        if (!panelesSueltos_.contains(panel))
            lista.push_back(panel);
    return lista;
}

void EstudioFacade::ponerPanelIzquierdo(std::optional<Panel> panel)
{
    // Both sides are reduced to the plain enum case before comparing, and the comparison comes
    // before the assignment that overwrites the old value.
    const auto caso = [](const std::optional<Panel>& p) { return p ? std::optional<Panel::Caso>(*p) : std::nullopt; };
    const bool cambia = caso(panelIzquierdo_) != caso(panel);
    panelIzquierdo_ = panel;
    if (cambia)
        emit panelIzquierdoCambio();
}

void EstudioFacade::ponerPanelesDerechos(std::vector<Panel> paneles)
{
    const auto casos = [](const std::vector<Panel>& l) { return std::vector<Panel::Caso>(l.begin(), l.end()); };
    // Compared before the move below, which leaves paneles without usable contents.
    const bool cambia = casos(panelesDerechos_) != casos(paneles);
    panelesDerechos_ = std::move(paneles);
    // Runs before the signal, so listeners that read the column on it do not find the inspector
    // there. Removing the inspector sends a signal of its own.
    quitarInspectorDeLaColumna();
    if (cambia)
        emit panelesDerechosCambio();
}

// The inspector is never kept in the right column.
void EstudioFacade::quitarInspectorDeLaColumna()
{
    if (std::erase_if(panelesDerechos_, [](Panel p) { return p == Panel::inspector; }) > 0)
        emit panelesDerechosCambio();
}

void EstudioFacade::sacarDePlegados(Panel panel)
{
    panelesPlegados_.erase(panel);
    emit panelesPlegadosCambio();
}

void EstudioFacade::acomodarPaneles()
{
    if (panelIzquierdo_)
        ponerPanelIzquierdo(std::nullopt);
    // Keeps only the first tab that is not the inspector: a column of project and layers becomes
    // project alone, and an empty one stays empty.
    const auto tab = pestanaDerecha();
    ponerPanelesDerechos(tab ? std::vector<Panel>{*tab} : std::vector<Panel>{});
}

void EstudioFacade::elegirPestana(Panel panel)
{
    // The column holds one tab at a time, so this replaces what was there. The loop below then
    // unfolds the other tabs, so none comes back folded when it is chosen later. The fold signal
    // goes out for each tab, even one that was not folded.
    ponerPanelesDerechos({panel});
    sacarDePlegados(panel);
    for (Panel otra : pestanas())
        if (otra != panel)
            sacarDePlegados(otra);
}

void EstudioFacade::poner(Panel panel, int)
{
    if (panel == Panel::inspector)
        sacarDePlegados(panel);
    else
        elegirPestana(panel);
}

void EstudioFacade::tocar(Panel panel)
{
    // The order of the cases matters. A floating panel goes back to the column, a folded one in
    // the column unfolds, and only then does a tab act as a switch: chosen if it is not the
    // current one, removed if it is.
    if (panelesSueltos_.contains(panel)) {
        regresarPanel(panel);
        return;
    }
    const bool enColumna = std::find(panelesDerechos_.begin(), panelesDerechos_.end(), panel) != panelesDerechos_.end();
    if (enColumna && panelesPlegados_.contains(panel)) {
        sacarDePlegados(panel);
        return;
    }
    if (panel != Panel::inspector) {
        const auto tab = pestanaDerecha();
        if (!tab || *tab != panel) {
            elegirPestana(panel);
            return;
        }
        std::erase_if(panelesDerechos_, [&](Panel p) { return p == panel; });
        emit panelesDerechosCambio();
        return;
    }
    // The inspector goes in and the column's rule takes it out again.
    panelesDerechos_.insert(panelesDerechos_.begin(), panel);
    quitarInspectorDeLaColumna();
}

void EstudioFacade::cerrar(Panel panel)
{
    // Does not touch the floating set; a caller that wants a floating panel gone must erase it
    // there first, as mostrarPanel does.
    std::erase_if(panelesDerechos_, [&](Panel p) { return p == panel; });
    emit panelesDerechosCambio();
    sacarDePlegados(panel);
}

void EstudioFacade::plegar(Panel panel)
{
    // erase returns how many it removed, so a folded panel unfolds here and one that was not
    // folded is inserted.
    if (!panelesPlegados_.erase(panel))
        panelesPlegados_.insert(panel);
    emit panelesPlegadosCambio();
}

void EstudioFacade::soltarPanel(Panel panel)
{
    if (panel == Panel::inspector)
        return;
    // Marked as floating first, because pestanasEnColumna below leaves floating panels out and
    // must not offer this one again.
    panelesSueltos_.insert(panel);
    emit panelesSueltosCambio();
    if (std::find(panelesDerechos_.begin(), panelesDerechos_.end(), panel) == panelesDerechos_.end())
        return;
    std::erase_if(panelesDerechos_, [&](Panel p) { return p == panel; });
    emit panelesDerechosCambio();
    // The first tab still available takes the empty place: floating the project tab of a treatment
    // job brings up layers if that is not floating too.
    const std::vector<Panel> quedan = pestanasEnColumna();
    if (!quedan.empty() && panelesDerechos_.empty())
        ponerPanelesDerechos({quedan.front()});
}

void EstudioFacade::regresarPanel(Panel panel)
{
    // Erased before choosing the tab, since elegirPestana does not change the floating set and the
    // panel would count as both.
    panelesSueltos_.erase(panel);
    emit panelesSueltosCambio();
    elegirPestana(panel);
}

EstudioFacade::DondeEsta EstudioFacade::donde(Panel panel) const
{
    if (std::find(panelesDerechos_.begin(), panelesDerechos_.end(), panel) != panelesDerechos_.end())
        return DondeEsta::aqui;
    if (panelIzquierdo_ && *panelIzquierdo_ == panel)
        return DondeEsta::otraOrilla;
    return DondeEsta::cerrado;
}

bool EstudioFacade::panelVisible(Panel panel) const
{
    // A panel in the left slot does not count as visible here; only the right column and the
    // floating set do.
    return donde(panel) == DondeEsta::aqui || panelesSueltos_.contains(panel);
}

void EstudioFacade::mostrarPanel(Panel panel, bool mostrar)
{
    if (mostrar) {
        // A panel that already floats is on screen, so it is left where it is and not pulled into
        // the column.
        if (!panelesSueltos_.contains(panel))
            elegirPestana(panel);
        return;
    }
    panelesSueltos_.erase(panel);
    emit panelesSueltosCambio();
    cerrar(panel);
}

bool EstudioFacade::cajaAbierta() const
{
    const auto guardada = cajaAbiertaPorVista_.find(vista_);
    // A view with no remembered choice counts as closed.
    return guardada != cajaAbiertaPorVista_.end() && guardada->second;
}

void EstudioFacade::ponerCajaAbierta(bool abierta)
{
    // Edited on a copy so that asignar can compare the new map with the stored one and signal only
    // a real change.
    auto nuevas = cajaAbiertaPorVista_;
    nuevas.insert_or_assign(vista_, abierta);
    asignar(cajaAbiertaPorVista_, std::move(nuevas), &EstudioFacade::cajaAbiertaPorVistaCambio);
    recordar();
}

void EstudioFacade::ponerDistribucion(Distribucion distribucion)
{
    auto nuevas = distribucionPorVista_;
    nuevas.insert_or_assign(vista_, distribucion);
    // Equal sizes mean the view already had an entry, since a new key would have made the copy
    // larger. The size test therefore has to come first: at() would throw for a missing view.
    const bool cambia = nuevas.size() != distribucionPorVista_.size()
                        || distribucionPorVista_.at(vista_) != distribucion;
    distribucionPorVista_ = std::move(nuevas);
    if (cambia)
        emit distribucionPorVistaCambio();
    // Done even when the layout is the same, so choosing it again also clears the left slot and
    // trims the right column.
    acomodarPaneles();
    recordar();
}

void EstudioFacade::recordar() const
{
    // Both maps are written in full each time, with views and layouts as their text values, the
    // form leerDistribuciones parses.
    QVariantMap distribuciones, cajas;
    for (const auto& [vista, distribucion] : distribucionPorVista_)
        distribuciones.insert(Vista(vista).valor(), distribucion.valor());
    for (const auto& [vista, abierta] : cajaAbiertaPorVista_)
        cajas.insert(Vista(vista).valor(), abierta);
    QSettings preferencias;
    preferencias.setValue(llaveDeDistribucion, distribuciones);
    preferencias.setValue(llaveDeCaja, cajas);
}

void EstudioFacade::leerDistribuciones()
{
    const QSettings preferencias;
    if (const auto mapa = diccionario(preferencias.value(llaveDeDistribucion), QMetaType::QString)) {
        for (auto it = mapa->begin(); it != mapa->end(); ++it) {
            const auto vista = Vista::deTexto(it.key());
            const auto distribucion = Distribucion::deTexto(it.value().toString());
            // An entry whose view or layout text is not recognised is skipped and the rest still
            // load. Loading sends no signals, unlike the setters.
            if (vista && distribucion)
                distribucionPorVista_.insert_or_assign(*vista, *distribucion);
        }
    }
    if (const auto mapa = diccionario(preferencias.value(llaveDeCaja), QMetaType::Bool)) {
        for (auto it = mapa->begin(); it != mapa->end(); ++it)
            if (const auto vista = Vista::deTexto(it.key()))
                cajaAbiertaPorVista_.insert_or_assign(*vista, it.value().toBool());
    }
}

void EstudioFacade::ponerPasosPlegados(bool valor)
{
    asignar(pasosPlegados_, valor, &EstudioFacade::pasosPlegadosCambio);
}

void EstudioFacade::regresarTodoALaVentana()
{
    // Iterates over a copy, because the loop erases from the real set. Each panel returned
    // replaces the one before it in the column, so the last in set order is the one left showing.
    const std::set<Panel::Caso> sueltos = panelesSueltos_;
    for (Panel::Caso panel : sueltos) {
        panelesSueltos_.erase(panel);
        emit panelesSueltosCambio();
        elegirPestana(panel);
    }
    ponerTarjetaSuelta(false);
    ponerTarjetaCerrada(std::nullopt);
    ponerTarjetaPlegada(false);
    if (estadoDeMezcladora() == EstadoDeMezcladora::suelta)
        ponerMezcladora(EstadoDeMezcladora::abierta);
    ponerPasosPlegados(false);
    // Asked only after the floating set has been emptied, so the tabs just returned count as
    // available. It matters when nothing was floating and the column was empty.
    const std::vector<Panel> enColumna = pestanasEnColumna();
    if (panelesDerechos_.empty() && !enColumna.empty())
        elegirPestana(enColumna.front());
}
