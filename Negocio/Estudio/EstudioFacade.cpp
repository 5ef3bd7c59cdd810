/*
 * Builds the study window's model and keeps its open tabs, the active project and the edits made
 * to it. The constructor ties the autosave timer, the quit hook, the pre-flight checklist and the
 * material chooser to signals, so the setters only store and announce. An edit goes through a copy
 * of the active tab, which replaces the tab of the same project id and schedules a save. A change
 * of active tab is announced while the old project is still in place, then the id is swapped, the
 * view state tied to the old project is cleared, and the change is signalled. Pointers handed out
 * by tabDe, activo and proyecto lead into the tab list and do not outlive a change to it.
 */
#include "Negocio/Estudio/EstudioFacade.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/AntesDeDejar.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "Nucleo/Audio/Tomador.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

// A new layer has to be added here and in valor: the constructor makes visible what this list
// holds, so a layer left out would start hidden.
const std::vector<EstudioFacade::Capa>& EstudioFacade::capas()
{
    static const std::vector<Capa> todas{
        Capa::muros,      Capa::aberturas,      Capa::cotas,         Capa::rejilla,
        Capa::bocinas,    Capa::reflexiones,    Capa::presionDelModo, Capa::posiciones,
        Capa::zonaPermitida, Capa::piezas,      Capa::cobertura,     Capa::fondo,
    };
    return todas;
}

QString EstudioFacade::valor(Capa capa)
{
    switch (capa) {
    case Capa::muros: return QStringLiteral("muros");
    case Capa::aberturas: return QStringLiteral("aberturas");
    case Capa::cotas: return QStringLiteral("cotas");
    case Capa::rejilla: return QStringLiteral("rejilla");
    case Capa::bocinas: return QStringLiteral("bocinas");
    case Capa::reflexiones: return QStringLiteral("reflexiones");
    case Capa::presionDelModo: return QStringLiteral("presionDelModo");
    case Capa::posiciones: return QStringLiteral("posiciones");
    case Capa::zonaPermitida: return QStringLiteral("zonaPermitida");
    case Capa::piezas: return QStringLiteral("piezas");
    case Capa::cobertura: return QStringLiteral("cobertura");
    case Capa::fondo: return QStringLiteral("fondo");
    }
    return {};
}

// Layers start visible except reflexiones, which the user has to turn on.
EstudioFacade::EstudioFacade(QObject* padre)
    : QObject(padre)
    , tomador_(new Tomador(this))
    , temporizadorDeGuardado_(new QTimer(this))
{
    new AntesDeDejar(this);
    for (Capa capa : capas())
        if (capa != Capa::reflexiones)
            capasVisibles_.insert(capa);

    // The timer is a child: once the model is gone no save can fire.
    temporizadorDeGuardado_->setSingleShot(true);
    temporizadorDeGuardado_->setInterval(tiempos_.guardado);
    // The autosave does not wait for the disk: the window goes on while the document syncs.
    connect(temporizadorDeGuardado_, &QTimer::timeout, this, [this] { guardarAhora(false, true); });

    // Quitting writes what changed since the last save, like closing a tab does.
    if (QCoreApplication* aplicacion = QCoreApplication::instance())
        connect(aplicacion, &QCoreApplication::aboutToQuit, this, [this] {
            // Whatever its listeners store in the project is still caught by the save below. That
            // save runs without the background flag, so it returns once the documents are written,
            // before the program ends.
            emit AntesDeDejar::de(*this).proyecto();
            guardarAhora(false);
        });

    // The pre-flight checklist follows its sources while it shows.
    for (auto senal : {&EstudioFacade::pantallaDeTomaCambio, &EstudioFacade::entradasConectadasCambio,
                       &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(this, senal, this, &EstudioFacade::revisarSiSeMuestra);
    for (auto senal : {&Tomador::entradaIDCambio, &Tomador::salidaIDCambio, &Tomador::topeDeSalidaCambio})
        connect(tomador_, senal, this, &EstudioFacade::revisarSiSeMuestra);
    // The settings object is shared and is not owned by this model; passing this as the receiver
    // makes Qt drop the connection when the model goes.
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &EstudioFacade::revisarSiSeMuestra);

    leerDistribuciones();
    acomodarPaneles();

    // A face can be lost through an edit of the room or a change of tab, and the chooser itself
    // can be set to another one, so three signals lead to the same check.
    connect(this, &EstudioFacade::abiertosCambio, this, &EstudioFacade::olvidarCaraPerdida);
    connect(this, &EstudioFacade::activoIDCambio, this, &EstudioFacade::olvidarCaraPerdida);
    connect(this, &EstudioFacade::opcionesDeDibujoCambio, this, &EstudioFacade::olvidarCaraPerdida);
}

EstudioFacade::~EstudioFacade()
{
    // A document on its way to the disk gets there before the program goes.
    Medicion::hiloDeGuardado().waitForDone();
}

void EstudioFacade::ponerTiempos(Tiempos tiempos)
{
    tiempos_ = tiempos;
    // On a running QTimer this starts the wait over with the new length.
    temporizadorDeGuardado_->setInterval(tiempos_.guardado);
}

EstudioFacade::Abierto* EstudioFacade::tabDe(const QUuid& id)
{
    for (Abierto& abierto : abiertos_)
        if (abierto.proyecto.id == id)
            return &abierto;
    return nullptr;
}

// Shares the search of the other overload; the cast changes nothing, as the result goes out as
// const again.
const EstudioFacade::Abierto* EstudioFacade::tabDe(const QUuid& id) const
{
    return const_cast<EstudioFacade*>(this)->tabDe(id);
}

// Null also when the id is set but its tab is no longer in the list.
const EstudioFacade::Abierto* EstudioFacade::activo() const
{
    return activoID_ ? tabDe(*activoID_) : nullptr;
}

void EstudioFacade::ponerActivo(const std::optional<Abierto>& abierto)
{
    if (!abierto)
        return;
    // Matched by project id, not by activoID_, so a tab in the background can be written this way
    // too.
    Abierto* tab = tabDe(abierto->proyecto.id);
    if (!tab)
        return;
    *tab = *abierto;
    emit abiertosCambio();
}

const Proyecto* EstudioFacade::proyecto() const
{
    const Abierto* tab = activo();
    return tab ? &tab->proyecto : nullptr;
}

// The active id is not touched: if its tab is missing from the new list, activo() answers null
// until another id is set.
void EstudioFacade::ponerAbiertos(std::vector<Abierto> abiertos)
{
    asignar(abiertos_, std::move(abiertos), &EstudioFacade::abiertosCambio);
}

void EstudioFacade::ponerActivoID(std::optional<QUuid> id)
{
    const std::optional<QUuid> previo = activoID_;
    const bool cambia = previo != id;
    if (cambia)
        emit AntesDeDejar::de(*this).proyecto();
    // The listeners above ran with the old id, so an edit they made through editar went to the
    // project being left. From this line on proyecto() answers the new one.
    activoID_ = id;
    alCambiarActivo(previo);
    if (cambia)
        emit activoIDCambio();
}

void EstudioFacade::anotarRecienNacido(const QUuid& id)
{
    recienNacidos_.insert(id);
    emit recienNacidosCambio();
}

// The mark lasts until the room view is left, where alCambiarVista removes it.
bool EstudioFacade::recienAbierto() const
{
    return activoID_ && recienNacidos_.contains(*activoID_);
}

void EstudioFacade::ponerAlQuedarseSinProyectos(std::function<void()> accion)
{
    // Calling an empty std::function throws, so an empty action is replaced by one that does
    // nothing and callers need no check.
    alQuedarseSinProyectos_ = accion ? std::move(accion) : [] {};
    emit alQuedarseSinProyectosCambio();
}

void EstudioFacade::ponerMidiendoPro(std::optional<MidiendoPro> valor)
{
    // MidiendoPro has no equality operator, so asignar cannot be used here.
    midiendoPro_ = std::move(valor);
    emit midiendoProCambio();
}

bool EstudioFacade::editar(const std::function<void(Proyecto&)>& cambio)
{
    const Abierto* actual = activo();
    if (!actual)
        return false;
    // The change works on a copy: while it runs, proyecto() still answers the state before the
    // edit, and if it throws nothing is stored.
    Abierto tab = *actual;
    cambio(tab.proyecto);
    // Set before the copy is written back, and set even when the change altered nothing.
    tab.sucio = true;
    ponerActivo(tab);
    programarGuardado();
    return true;
}

void EstudioFacade::alCambiarActivo(const std::optional<QUuid>& previo)
{
    if (previo == activoID_)
        return;
    // Undo steps hold rooms of the previous project; applied to this one they would overwrite its
    // room.
    olvidarEdicionesDelRecinto();
    ponerTrazo(std::nullopt);
    quitarAvisosConAccion(QStringLiteral("reintentar"));
    ponerMostrandoRuido(false);
    ponerMostrandoHallazgos(false);
    ponerSeleccion(Seleccion{});
    ponerCotaEnCurso(std::nullopt);
    ponerVariantesAbiertas(std::nullopt);

    std::vector<Panel> columna;
    // activoID_ is already the new one, so these are the tabs the new project's job offers.
    const std::vector<Panel> ofrecidas = pestanasDelTrabajo();
    for (Panel panel : panelesDerechos_)
        if (std::find(ofrecidas.begin(), ofrecidas.end(), panel) != ofrecidas.end())
            columna.push_back(panel);
    // The column falls back to the project panel: if it held one panel and the new job does not
    // offer it, the result is just proyecto. It stays empty only while that panel floats.
    if (columna.empty() && !panelesSueltos_.contains(Panel::proyecto))
        columna.push_back(Panel::proyecto);
    ponerPanelesDerechos(std::move(columna));

    if (const Proyecto* p = proyecto()) {
        // The global function gives the job's plain steps; the member pasos() used below adds the
        // state of each.
        const std::vector<Paso> delTrabajo = ::pasos(p->trabajo);
        const bool usaLaVista = std::any_of(delTrabajo.begin(), delTrabajo.end(),
                                            [&](const Paso& paso) { return paso.vista == vista_; });
        if (!usaLaVista) {
            const auto lista = pasos();
            // Goes to the first step under way or missing, or to the first of the list when none
            // is. With states done, missing, missing it is the second.
            const auto pendiente = std::find_if(lista.begin(), lista.end(), [](const PasoConEstado& x) {
                return x.estado.caso == EstadoDePaso::Caso::curso || x.estado.caso == EstadoDePaso::Caso::falta;
            });
            if (pendiente != lista.end())
                irAlPaso(pendiente->paso);
            else if (!lista.empty())
                irAlPaso(lista.front().paso);
        }
    }
    // Comes last because the step chosen above may have changed the view, and the view decides
    // whether the microphone is needed.
    asegurarEscucha();
}
