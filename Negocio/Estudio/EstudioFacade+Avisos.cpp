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

void EstudioFacade::accionDeAviso(const Aviso& aviso, const Aviso::Accion& accion)
{
    cerrarAviso(aviso.id);
    const QStringList partes = accion.id.split(u':', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return;
    const QString& cual = partes.front();
    if (cual == QLatin1String("comparar")) {
        ponerVista(Vista::diseno);
        acomodarPaneles();
        ponerPestanaDeDiseno(PestanaDeDiseno::comparar);
    } else if (cual == QLatin1String("curva")) {
        ponerVista(Vista::medicion);
        acomodarPaneles();
        ponerMostrandoRuido(true);
    } else if (cual == QLatin1String("guardar")) {
        guardarAhora(true);
    } else if (cual == QLatin1String("cerrarSinGuardar") && partes.size() == 2) {
        const QUuid id = QUuid::fromString(partes.back());
        if (!id.isNull())
            cerrarSinGuardar(id);
    }
    // "repetir", "terminar" and "reintentar" drive the take workflow and join it there.
}
