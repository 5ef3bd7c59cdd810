// Open tabs, opening packages, renaming and colouring, closing, and writing to disk.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Dominio/Json/LecturaJson.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Procedencia.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Archivo/UnaLinea.h"
#include "Negocio/Estudio/AntesDeDejar.h"
#include "Negocio/Estudio/CopiaDeRespaldo.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace {

// Two spellings of one folder ("a/b.qlv/", "a/./b.qlv") name the same package.
QString normalizada(const QString& ruta)
{
    return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
}

bool mismoPaquete(const std::optional<QString>& a, const QString& b)
{
    return a && normalizada(*a) == normalizada(b);
}

QString nombreDeCarpeta(const QString& paquete)
{
    return QFileInfo(QDir::cleanPath(paquete)).fileName();
}

// Someone else saved the tab's package since it was read here: the person chooses which
// version stays (the actions run through accionDeAviso).
Aviso avisoDeCambioEnDisco(const EstudioFacade::Abierto& tab)
{
    const QString id = Json::textoDeUuid(tab.proyecto.id);
    Aviso aviso;
    aviso.tono = Aviso::Tono::mal;
    aviso.titulo = Idioma::formato(QStringLiteral("«%@» cambió en el disco"), {Nombres::delProyecto(tab.proyecto)});
    aviso.cuerpo = Idioma::formato(
        QStringLiteral("Otro programa guardó **%@** después de que lo abriste aquí. Elige qué versión se queda; "
                       "hasta entonces tus cambios no se guardan."),
        {Literal::enMarcas(tab.archivo ? nombreDeCarpeta(*tab.archivo) : Nombres::delProyecto(tab.proyecto))});
    aviso.acciones = {
        {Idioma::traducir(QStringLiteral("Guardar la mía")), true, QStringLiteral("sobrescribir:") + id},
        {Idioma::traducir(QStringLiteral("Abrir la del disco")), false, QStringLiteral("recargar:") + id},
    };
    return aviso;
}

} // namespace

void EstudioFacade::abrir(const Proyecto& proyecto, const std::optional<QString>& archivo)
{
    if (!tabDe(proyecto.id)) {
        abiertos_.push_back(Abierto{proyecto, archivo, false});
        emit abiertosCambio();
        if (archivo && !pesoDePaquetes_.contains(normalizada(*archivo)))
            medirPaquete(*archivo);
    }
    ponerActivoID(proyecto.id);
}

void EstudioFacade::abrirArchivo(const QString& paquete)
{
    for (const Abierto& tab : abiertos_) {
        if (mismoPaquete(tab.archivo, paquete)) {
            ponerActivoID(tab.proyecto.id);
            return;
        }
    }

    Archivo::Leido leido = Archivo::leer(paquete);

    // Another folder holding a project that is already open (a copy of the package):
    // showing the open tab would pass it off as this file, so the user is told instead.
    if (const Abierto* abierto = tabDe(leido.proyecto.id)) {
        Aviso aviso;
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::formato(QStringLiteral("«%@» ya está abierto"), {Nombres::delProyecto(abierto->proyecto)});
        aviso.cuerpo = Idioma::formato(
            QStringLiteral("**%@** es una copia del mismo proyecto, abierto desde **%@**. Cierra esa pestaña para abrir la copia."),
            {Literal::enMarcas(nombreDeCarpeta(paquete)),
             Literal::enMarcas(abierto->archivo ? nombreDeCarpeta(*abierto->archivo) : Nombres::delProyecto(abierto->proyecto))});
        avisar(aviso, false);
        return;
    }

    Archivo::quitarSobrantes(paquete);
    Archivo::podarAudio(paquete, static_cast<int>(std::clamp<qint64>(Ajustes::compartidos().d().diasDeAudioCrudo, -1, 1'000'000)));
    medirPaquete(paquete);
    // Kept for the saves, which read nothing back.
    EnDisco::de(*this).procedencias.insert(leido.proyecto.id, std::move(leido.procedencia));
    abrir(leido.proyecto, paquete);
    const QUuid id = leido.proyecto.id;
    recordarTextoDe(id, std::make_shared<const Proyecto>(std::move(leido.proyecto)));
    Recientes::anotar(paquete);
}

void EstudioFacade::renombrar(const QUuid& id, const QString& nombre)
{
    Abierto* tab = tabDe(id);
    if (!tab)
        return;
    // A name is a line of the document: a longer one would lock the project out at the
    // next open.
    if (!cabeEnUnaLinea(QStringLiteral("No se cambió el nombre"), QStringLiteral("Nombre"), nombre))
        return;
    EventoDelHistorial evento;
    evento.tipo = EventoDelHistorial::Tipo::cambio;
    // Both names are in the line: two long ones are cut short there (the names themselves
    // stay whole).
    evento.titulo = Archivo::enUnaLinea(QStringLiteral("Cambió el nombre · «%@» → «%@»"),
                                        {Nombres::delProyecto(tab->proyecto), nombre});
    evento.detalle = QStringLiteral("proyecto");
    tab->proyecto.nombre = nombre;
    // A name the person typed is shown as typed.
    tab->proyecto.nombreDelPrograma = false;
    tab->proyecto.historial.push_back(evento);
    tab->sucio = true;
    emit abiertosCambio();
    programarGuardado();
}

void EstudioFacade::pintar(const QUuid& id, std::optional<ColorDeProyecto> color)
{
    Abierto* tab = tabDe(id);
    if (!tab || tab->proyecto.color == color)
        return;
    tab->proyecto.color = color;
    tab->sucio = true;
    emit abiertosCambio();
    programarGuardado();
}

void EstudioFacade::cerrarPestana(const QUuid& id)
{
    emit AntesDeDejar::de(*this).proyecto();
    guardarAhora(false);
    const Abierto* tab = tabDe(id);
    if (!tab)
        return;

    // Unsaved work is never dropped silently: the first close of a tab whose write failed
    // is refused with a notice; asking again closes it without saving.
    if (tab->sucio && tab->archivo && !cierreRehusado_.contains(id)) {
        cierreRehusado_.insert(id);
        Aviso aviso;
        aviso.tono = Aviso::Tono::mal;
        aviso.titulo = Idioma::formato(QStringLiteral("No se cerró «%@»"), {Nombres::delProyecto(tab->proyecto)});
        aviso.cuerpo = Idioma::traducir(QStringLiteral(
            "Sus cambios no se pudieron guardar. Vuelve a intentarlo, o ciérralo otra vez para **cerrarlo sin guardar**."));
        aviso.acciones = {
            {Idioma::traducir(QStringLiteral("Reintentar")), true, QStringLiteral("guardar")},
            {Idioma::traducir(QStringLiteral("Cerrar sin guardar")), false,
             QStringLiteral("cerrarSinGuardar:") + Json::textoDeUuid(id)},
        };
        avisar(aviso, false);
        return;
    }
    cerrarSinGuardar(id);
}

void EstudioFacade::cerrarSinGuardar(const QUuid& id)
{
    if (activoID_ == id)
        emit AntesDeDejar::de(*this).proyecto();
    const auto donde = std::find_if(abiertos_.begin(), abiertos_.end(),
                                    [&](const Abierto& tab) { return tab.proyecto.id == id; });
    if (donde == abiertos_.end())
        return;
    const auto posicion = static_cast<size_t>(donde - abiertos_.begin());
    cierreRehusado_.remove(id);
    EnDisco::de(*this).olvidar(id);
    abiertos_.erase(donde);
    emit abiertosCambio();

    if (activoID_ == id) {
        std::optional<QUuid> siguiente;
        if (posicion < abiertos_.size())
            siguiente = abiertos_[posicion].proyecto.id;
        else if (!abiertos_.empty())
            siguiente = abiertos_.back().proyecto.id;
        ponerActivoID(siguiente);
    }
    if (abiertos_.empty())
        alQuedarseSinProyectos_();
}

struct EstudioFacade::GuardadoEnDisco {
    QUuid id;
    Archivo::TextoAGuardar guardado;
    std::optional<Archivo::Huella> huella;
    std::optional<QString> motivo;  // why it did not reach the disk
};

namespace {

// One call's saves: its notice waits for the last of them.
struct Lote {
    bool avisando = false;
    bool fallo = false;
    bool repartiendo = true;  // saves are still being handed over
    int quedan = 0;
};

} // namespace

void EstudioFacade::guardarAhora(bool avisando, bool enSegundoPlano)
{
    if (avisando)
        asignar(ultimoError_, std::optional<QString>{}, &EstudioFacade::ultimoErrorCambio);

    EnDisco& enDisco = EnDisco::de(*this);
    // Saves of a tab reach its document in order: in the foreground, whatever is still on
    // its way lands first. Asked to save (Ctrl+S) a tab changed since the save still on its
    // way, that one lands first too, so that "Guardado" is said once the changes are on disk.
    const bool trasOtro = std::any_of(abiertos_.begin(), abiertos_.end(), [&](const Abierto& a) {
        return a.sucio && a.archivo && enDisco.enCamino.contains(a.proyecto.id);
    });
    if (!enSegundoPlano || (avisando && trasOtro))
        esperarGuardados();
    const auto lote = std::make_shared<Lote>();
    lote->avisando = avisando;
    for (size_t i = 0; i < abiertos_.size(); ++i) {
        if (!abiertos_[i].sucio || !abiertos_[i].archivo)
            continue;
        const QString paquete = *abiertos_[i].archivo;
        const QUuid id = abiertos_[i].proyecto.id;
        // A package someone else saved is not written until the person chooses; asked to
        // save, they are asked again.
        if (enDisco.cambiados.contains(id)) {
            lote->fallo = true;
            enDisco.anotarGuardado(id, false);
            // Shown again when asked to save, or when other notices pushed it out.
            const Aviso aviso = avisoDeCambioEnDisco(abiertos_[i]);
            const bool visto = std::any_of(avisos_.begin(), avisos_.end(),
                                           [&](const Aviso& a) { return a.acciones == aviso.acciones; });
            if (avisando || !visto)
                avisar(aviso, false);
            continue;
        }
        // The save before it is still on its way: this one follows once it lands.
        if (enDisco.enCamino.contains(id))
            continue;
        std::optional<QString> motivo;
        Archivo::TextoAGuardar guardado;
        try {
            guardado = Archivo::prepararGuardado(abiertos_[i].proyecto, paquete, enDisco.procedencias[id]);
        } catch (const Archivo::CambiadoEnDisco&) {
            lote->fallo = true;
            enDisco.cambiados.insert(id);
            enDisco.anotarGuardado(id, false);
            avisar(avisoDeCambioEnDisco(abiertos_[i]), false);
            continue;
        } catch (const Archivo::Error& e) {
            motivo = e.motivo;
        } catch (const Json::ErrorDeEscritura& e) {
            motivo = e.motivo;
        }
        if (motivo) {
            lote->fallo = true;
            enDisco.anotarGuardado(id, false);
            ponerUltimoError(Idioma::formato(QStringLiteral("No se pudo guardar %@: %@"), {nombreDeCarpeta(paquete), *motivo}));
            continue;
        }
        // Only the saved state changed, which no screen shows: a project signal here would
        // rebuild every screen (and take a half-typed entry with it) after each autosave.
        // An edit made while the document goes to disk marks the tab changed again.
        abiertos_[i].sucio = false;
        if (enDisco.enCamino.isEmpty())
            emit guardadoPendienteCambio();
        ++enDisco.enCamino[id];
        ++lote->quedan;
        // The disk's part runs on its own thread: a sync on a busy disk takes seconds. The
        // tab is reported saved only once its document is there.
        Medicion::hiloDeGuardado().start(
            [yo = QPointer<EstudioFacade>(this), hechos = enDisco.hechos, lote, id, guardado = std::move(guardado)]() mutable {
                GuardadoEnDisco hecho{id, std::move(guardado), std::nullopt, std::nullopt};
                try {
                    hecho.huella = Archivo::escribirGuardado(hecho.guardado);
                } catch (const Archivo::Error& e) {
                    hecho.motivo = e.motivo;
                }
                hechos->poner([yo, lote, hecho = std::move(hecho)]() mutable {
                    if (!yo)
                        return;
                    yo->tomarGuardado(std::move(hecho), lote->fallo);
                    if (--lote->quedan == 0 && !lote->repartiendo)
                        yo->avisarGuardado(lote->avisando, lote->fallo);
                });
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [yo, hechos] {
                        if (yo)
                            for (const auto& tomar : hechos->sacar())
                                tomar();
                    },
                    Qt::QueuedConnection);
            });
    }
    lote->repartiendo = false;
    // With saves on their way, the last of them to land gives the notice.
    if (lote->quedan == 0)
        avisarGuardado(avisando, lote->fallo);
    else if (!enSegundoPlano)
        esperarGuardados();
}

void EstudioFacade::esperarGuardados()
{
    EnDisco& enDisco = EnDisco::de(*this);
    while (!enDisco.enCamino.isEmpty()) {
        Medicion::hiloDeGuardado().waitForDone();
        const auto hechos = enDisco.hechos->sacar();
        if (hechos.empty())
            break;
        for (const auto& tomar : hechos)
            tomar();
    }
}

void EstudioFacade::tomarGuardado(GuardadoEnDisco hecho, bool& fallo)
{
    EnDisco& enDisco = EnDisco::de(*this);
    if (const auto camino = enDisco.enCamino.find(hecho.id); camino != enDisco.enCamino.end() && --*camino <= 0) {
        enDisco.enCamino.erase(camino);
        if (enDisco.enCamino.isEmpty())
            emit guardadoPendienteCambio();
    }
    Abierto* tab = tabDe(hecho.id);
    const auto procedencia = enDisco.procedencias.find(hecho.id);
    // A tab closed meanwhile, or read again from disk, has nothing to take.
    if (!tab || procedencia == enDisco.procedencias.end())
        return;
    const QString& paquete = hecho.guardado.paquete;
    if (hecho.motivo) {
        fallo = true;
        tab->sucio = true;
        enDisco.anotarGuardado(hecho.id, false);
        ponerUltimoError(Idioma::formato(QStringLiteral("No se pudo guardar %@: %@"), {nombreDeCarpeta(paquete), *hecho.motivo}));
        return;
    }
    Archivo::tomarGuardado(*procedencia, hecho.guardado, hecho.huella);
    cierreRehusado_.remove(hecho.id);
    enDisco.anotarGuardado(hecho.id, true);
    CopiaDeRespaldo::de(*this).pedir(paquete, Ajustes::compartidos().d().carpetaDeCopia);
    medirPaquete(paquete);
    // Changed again while its document was on its way, or left for it: the next save.
    if (tab->sucio && !temporizadorDeGuardado_->isActive())
        programarGuardado();
}

void EstudioFacade::avisarGuardado(bool avisando, bool fallo)
{
    if (!avisando || fallo)
        return;
    Aviso aviso;
    const auto tab = activo();
    if (tab && tab->archivo) {
        aviso.tono = Aviso::Tono::bien;
        aviso.titulo = Idioma::traducir(QStringLiteral("Guardado"));
    } else {
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::traducir(QStringLiteral("Este proyecto no tiene archivo"));
        aviso.cuerpo = Idioma::traducir(QStringLiteral("Es un ejemplo: no se guarda."));
    }
    avisar(aviso, true);
}

void EstudioFacade::programarGuardado()
{
    temporizadorDeGuardado_->start();
    emit guardadoPendienteCambio();
}

bool EstudioFacade::guardadoPendiente() const
{
    const auto* enDisco = findChild<const EnDisco*>(QString(), Qt::FindDirectChildrenOnly);
    return temporizadorDeGuardado_->isActive() || (enDisco && !enDisco->enCamino.isEmpty());
}

void EstudioFacade::ponerUltimoError(std::optional<QString> texto)
{
    asignar(ultimoError_, texto, &EstudioFacade::ultimoErrorCambio);
    if (!texto)
        return;
    Aviso aviso;
    aviso.tono = Aviso::Tono::mal;
    aviso.titulo = *texto;
    avisar(aviso, true);
}
