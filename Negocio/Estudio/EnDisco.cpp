#include "Negocio/Estudio/EnDisco.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Aparte.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDir>
#include <QFileInfo>

EnDisco& EnDisco::de(EstudioFacade& modelo)
{
    if (auto* enDisco = modelo.findChild<EnDisco*>(QString(), Qt::FindDirectChildrenOnly))
        return *enDisco;
    return *new EnDisco(&modelo);
}

void EnDisco::olvidar(const QUuid& id)
{
    procedencias.remove(id);
    cambiados.remove(id);
    anotarGuardado(id, true);
}

bool EnDisco::sinGuardar(const EstudioFacade& modelo, const QUuid& id)
{
    const auto* enDisco = modelo.findChild<const EnDisco*>(QString(), Qt::FindDirectChildrenOnly);
    return enDisco && enDisco->sinGuardar_.contains(id);
}

void EnDisco::anotarGuardado(const QUuid& id, bool guardado)
{
    if (guardado == !sinGuardar_.contains(id))
        return;
    if (guardado)
        sinGuardar_.remove(id);
    else
        sinGuardar_.insert(id);
    emit sinGuardarCambio();
}

std::vector<EnDisco::Apartado> EnDisco::apartarLoNoGuardado(const EstudioFacade& modelo)
{
    std::vector<Apartado> apartados;
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    for (const EstudioFacade::Abierto& tab : modelo.abiertos()) {
        if (!tab.sucio || !tab.archivo)
            continue;
        // Another project: the package may still hold its own version of this one, and
        // the two open side by side.
        Proyecto aparte = tab.proyecto;
        aparte.id = QUuid::createUuid();
        aparte.nombre = Idioma::formato(QStringLiteral("%@ (cambios sin guardar)"), {tab.proyecto.nombre});
        const std::vector<Archivo::Opciones> donde{
            {QFileInfo(QDir::cleanPath(*tab.archivo)).absolutePath(), d.nombreDelArchivo},
            {d.carpetaDeProyectos, d.nombreDelArchivo},
        };
        Apartado apartado{tab.proyecto.nombre, std::nullopt, QString()};
        try {
            apartado.paquete = Archivo::guardarAparte(aparte, *tab.archivo, donde);
            Recientes::anotar(*apartado.paquete);
        } catch (const Archivo::Error& e) {
            apartado.motivo = e.motivo;
        } catch (const Json::ErrorDeEscritura& e) {
            apartado.motivo = e.motivo;
        }
        apartados.push_back(std::move(apartado));
    }
    return apartados;
}
