// Undo and redo of room edits, and the one path every room edit on the plan commits by.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/DeshacerOficina.h"

namespace {

// An office walk step carries the office record across with the room.
void cruzarOficina(EstudioFacade& estudio, const std::optional<QUuid>& paso)
{
    const EstudioFacade::Abierto* actual = estudio.activo();
    if (!actual)
        return;
    // The step works on a copy, which is put back only when the office record was in fact carried
    // across.
    EstudioFacade::Abierto tab = *actual;
    if (Medicion::cruzarOficina(paso, tab.proyecto))
        estudio.ponerActivo(tab);
}

} // namespace

const Recinto* EstudioFacade::recintoActivo() const
{
    const Proyecto* p = proyecto();
    return p ? &p->recinto() : nullptr;
}

void EstudioFacade::reemplazarRecintoEnVivo(const Recinto& nuevo)
{
    // Changes the room without an undo entry and without scheduling a save. A caller that wants
    // both follows it with registrar, as editarRecinto does.
    const Abierto* actual = activo();
    if (!actual)
        return;
    Abierto tab = *actual;
    Medicion::reemplazarRecinto(tab.proyecto, nuevo);
    tab.sucio = true;
    ponerActivo(tab);
}

void EstudioFacade::registrar(const Recinto& antes, const QString& titulo, const QString& detalle,
                              std::optional<Punto> desplazamiento)
{
    const Abierto* actual = activo();
    if (!actual) {
        // With no active tab the entry still reaches the stacks, but there is no project to mark
        // as changed or to save.
        Medicion::registrar(nullptr, pilas_, antes, titulo, detalle, desplazamiento);
        emit pilasCambio();
        return;
    }
    Abierto tab = *actual;
    if (desplazamiento)
        Medicion::desplazarConElRecinto(tab.proyecto, *desplazamiento);
    Medicion::registrar(&tab.proyecto, pilas_, antes, titulo, detalle, desplazamiento);
    tab.sucio = true;
    ponerActivo(tab);
    emit pilasCambio();
    programarGuardado();
}

bool EstudioFacade::editarRecinto(const Recinto& nuevo, const QString& titulo, const QString& detalle)
{
    const Recinto* actual = recintoActivo();
    // An identical room stops here, so it leaves no empty step among the undo entries.
    if (!actual || *actual == nuevo)
        return false;
    // Copied by value: the pointer leads into the active tab, which the next call replaces.
    const Recinto antes = *actual;
    reemplazarRecintoEnVivo(nuevo);
    registrar(antes, titulo, detalle);
    return true;
}

void EstudioFacade::deshacer()
{
    // While a trace is being drawn, undo takes back its last point and leaves the stacks alone: a
    // trace of three points becomes one of two.
    if (trazo_ && !trazo_->empty()) {
        std::vector<Punto> menos = *trazo_;
        menos.pop_back();
        ponerTrazo(std::move(menos));
        return;
    }
    if (!pilas_.deshacer.empty()) {
        // Read before the step is moved, since afterwards this entry is no longer the one to look
        // for at the back of the stack.
        const std::optional<QUuid> paso = pilas_.deshacer.back().evento;
        moverEntrePilas(&Medicion::deshacer);
        cruzarOficina(*this, paso);
    }
}

void EstudioFacade::rehacer()
{
    if (!pilas_.rehacer.empty()) {
        const std::optional<QUuid> paso = pilas_.rehacer.back().evento;
        moverEntrePilas(&Medicion::rehacer);
        cruzarOficina(*this, paso);
    }
}


void EstudioFacade::moverEntrePilas(bool (*paso)(Proyecto*, Medicion::PilasDeDeshacer&))
{
    const Abierto* actual = activo();
    std::optional<Abierto> tab = actual ? std::optional<Abierto>(*actual) : std::nullopt;
    // Without a project the step is dropped all the same.
    const bool hecho = paso(tab ? &tab->proyecto : nullptr, pilas_);
    // Sent before the result is looked at, because the stacks can change even when no project took
    // the step.
    emit pilasCambio();
    if (!hecho)
        return;
    tab->sucio = true;
    ponerActivo(tab);
    programarGuardado();
}

void EstudioFacade::olvidarEdicionesDelRecinto()
{
    // The signal goes out only if there was something to forget; the drag and trace state below is
    // cleared either way.
    if (!pilas_.deshacer.empty() || !pilas_.rehacer.empty()) {
        pilas_ = {};
        emit pilasCambio();
    }
    // A drag is abandoned: the live room keeps its last state, without an undo step.
    ponerArrastre(std::nullopt);
    recintoAntesDelArrastre_.reset();
    posicionesAntesDelArrastre_.reset();
    ponerRecintoAntesDelTrazo(std::nullopt);
}

bool EstudioFacade::puedeDeshacer() const
{
    return Medicion::puedeDeshacer(pilas_, trazo_);
}
