#include "Negocio/Estudio/CopiaDeRespaldo.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QPointer>

CopiaDeRespaldo& CopiaDeRespaldo::de(EstudioFacade& modelo)
{
    if (auto* copia = modelo.findChild<CopiaDeRespaldo*>(QString(), Qt::FindDirectChildrenOnly))
        return *copia;
    return *new CopiaDeRespaldo(modelo);
}

CopiaDeRespaldo::CopiaDeRespaldo(EstudioFacade& modelo) : QObject(&modelo)
{
    hilos_.setMaxThreadCount(1);
    ejecutor_ = [this](std::function<void()> tarea) { hilos_.start(std::move(tarea)); };
    // The save itself went well; while the copy is missing the user is told why, until a
    // later copy succeeds.
    QPointer<EstudioFacade> yo(&modelo);
    connect(this, &CopiaDeRespaldo::terminada, &modelo,
            [yo](const QString&, const std::optional<QString>& motivo, const QStringList& fuera) {
                if (!yo)
                    return;
                const QString sinCopia = Idioma::traducir(QStringLiteral("No se hizo la copia de respaldo"));
                const QString incompleta = Idioma::traducir(QStringLiteral("La copia de respaldo dejó archivos fuera"));
                // The notices of earlier copies go: this one says how things stand now.
                for (bool quedan = true; quedan;) {
                    const auto& avisos = yo->avisos();
                    const auto viejo = std::find_if(avisos.begin(), avisos.end(), [&](const Aviso& a) {
                        return a.titulo == sinCopia || a.titulo == incompleta;
                    });
                    quedan = viejo != avisos.end();
                    if (quedan)
                        yo->cerrarAviso(QUuid(viejo->id)); // a copy: the element goes away while it is compared
                }
                if (!motivo && fuera.isEmpty())
                    return;
                Aviso aviso;
                aviso.tono = Aviso::Tono::cuidado;
                aviso.titulo = motivo ? sinCopia : incompleta;
                aviso.cuerpo = Literal::enMarcas(motivo ? *motivo : fuera.join(QLatin1Char('\n')));
                yo->avisar(aviso, false);
            });
}

// A copy under way is finished before the model goes: a backup is never left half made.
CopiaDeRespaldo::~CopiaDeRespaldo()
{
    hilos_.waitForDone();
}

void CopiaDeRespaldo::pedir(const QString& paquete, const std::optional<QString>& carpetaDeCopia)
{
    if (!carpetaDeCopia)
        return;
    {
        const std::lock_guard cerrado(cerrojo_);
        if (!porEmpezar_.insert(paquete).second)
            return;
    }
    QPointer<CopiaDeRespaldo> yo(this);
    ejecutor_([this, yo, paquete, carpeta = *carpetaDeCopia] {
        {
            const std::lock_guard cerrado(cerrojo_);
            porEmpezar_.erase(paquete);
        }
        QStringList fuera;
        const std::optional<QString> motivo = Archivo::copiarAlRespaldo(paquete, carpeta, &fuera);
        QMetaObject::invokeMethod(
            this, [yo, paquete, motivo, fuera] {
                if (yo)
                    emit yo->terminada(paquete, motivo, fuera);
            },
            Qt::QueuedConnection);
    });
}
