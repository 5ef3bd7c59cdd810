// The notices on screen: replaced by title, at most three, some going by themselves.

#include "Negocio/Estudio/EstudioFacade.h"

#include <QTimer>

void EstudioFacade::avisar(const Aviso& aviso, bool seVaSolo)
{
    std::erase_if(avisos_, [&](const Aviso& a) { return a.titulo == aviso.titulo; });
    avisos_.push_back(aviso);
    if (avisos_.size() > 3)
        avisos_.erase(avisos_.begin());
    emit avisosCambio();
    if (seVaSolo) {
        const QUuid id = aviso.id;
        // `this` as context: the timer dies with the model.
        QTimer::singleShot(tiempos_.aviso, this, [this, id] { cerrarAviso(id); });
    }
}

void EstudioFacade::cerrarAviso(const QUuid& id)
{
    if (std::erase_if(avisos_, [&](const Aviso& a) { return a.id == id; }) > 0)
        emit avisosCambio();
}

void EstudioFacade::quitarAvisosConAccion(const QString& id)
{
    const auto conAccion = [&](const Aviso& a) {
        return std::any_of(a.acciones.begin(), a.acciones.end(), [&](const Aviso::Accion& x) { return x.id == id; });
    };
    if (std::erase_if(avisos_, conAccion) > 0)
        emit avisosCambio();
}
