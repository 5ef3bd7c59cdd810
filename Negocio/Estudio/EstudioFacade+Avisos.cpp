// The notices on screen: replaced by title, at most three, some going by themselves.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Procedencia.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Medicion/Barridos.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

// A repeated title goes out first and comes back at the end, as the newest. With A, B and C
// showing, adding B leaves A, C, B, while adding D drops A. Erasing one is enough because a call
// adds just one.
void EstudioFacade::avisar(const Aviso& aviso, bool seVaSolo)
{
    std::erase_if(avisos_, [&](const Aviso& a) { return a.titulo == aviso.titulo; });
    avisos_.push_back(aviso);
    if (avisos_.size() > 3)
        avisos_.erase(avisos_.begin());
    emit avisosCambio();
    if (seVaSolo) {
        // The id is copied since the notice is a reference that may be gone when the timer fires.
        // Closing by id also means that a replacement with the same title but another id is not
        // closed by the earlier timer.
        const QUuid id = aviso.id;
        // `this` as context: the timer dies with the model.
        QTimer::singleShot(tiempos_.aviso, this, [this, id] { cerrarAviso(id); });
    }
}

void EstudioFacade::cerrarAviso(const QUuid& id)
{
    // Closing a notice that has already left is harmless and silent, which the timer in avisar
    // counts on.
    if (std::erase_if(avisos_, [&](const Aviso& a) { return a.id == id; }) > 0)
        emit avisosCambio();
}

void EstudioFacade::quitarAvisosConAccion(const QString& id)
{
    // The whole id is compared, so asking for "repetir" does not remove a notice whose action is
    // "repetir:3".
    const auto conAccion = [&](const Aviso& a) {
        return std::any_of(a.acciones.begin(), a.acciones.end(), [&](const Aviso::Accion& x) { return x.id == id; });
    };
    if (std::erase_if(avisos_, conAccion) > 0)
        emit avisosCambio();
}

void EstudioFacade::accionDeAviso(const Aviso& aviso, const Aviso::Accion& accion)
{
    // The notice closes whatever its action turns out to be, even with an empty id.
    cerrarAviso(aviso.id);
    // An action id is a verb with an optional argument after a colon: "repetir:3" becomes
    // "repetir" and "3". Verbs that need a project check for exactly two parts.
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
    } else if (cual == QLatin1String("repetir") || cual == QLatin1String("terminar") || cual == QLatin1String("reintentar")) {
        accionDeLaToma(partes);
    } else if (cual == QLatin1String("guardar")) {
        guardarAhora(true);
    } else if (cual == QLatin1String("cerrarSinGuardar") && partes.size() == 2) {
        // A malformed id parses to a null one, which is ignored.
        const QUuid id = QUuid::fromString(partes.back());
        if (!id.isNull())
            cerrarSinGuardar(id);
    } else if ((cual == QLatin1String("sobrescribir") || cual == QLatin1String("recargar")) && partes.size() == 2) {
        // The person chose which version of a package someone else saved stays.
        const QUuid id = QUuid::fromString(partes.back());
        EnDisco& enDisco = EnDisco::de(*this);
        Abierto* tab = tabDe(id);
        // The notice may have waited while things changed: the tab may be closed, or the package
        // may no longer be marked as changed. The choice then has no object.
        if (!tab || !tab->archivo || !enDisco.cambiados.contains(id))
            return;
        if (cual == QLatin1String("sobrescribir")) {
            // Theirs may now be replaced.
            enDisco.cambiados.remove(id);
            enDisco.procedencias[id].huella.reset();
            guardarAhora(false);
            return;
        }
        const QString paquete = *tab->archivo;
        const QString carpeta = QFileInfo(QDir::cleanPath(paquete)).fileName();
        // Reading comes before any change of state. If it fails, the tab, its edits and the mark
        // in cambiados stay as they were.
        std::optional<Archivo::Leido> leido;
        QString motivo;
        try {
            leido = Archivo::leer(paquete);
            // The package may now hold a project open in another tab, which this one
            // cannot become.
            if (leido->proyecto.id != id && tabDe(leido->proyecto.id)) {
                // Emptying the result sends this case through the same error path as a failed
                // read.
                leido.reset();
                motivo = Idioma::traducir(QStringLiteral("ese proyecto ya está abierto en otra pestaña."));
            }
        } catch (const Archivo::Error& e) {
            motivo = e.motivo;
        }
        if (!leido) {
            ponerUltimoError(Idioma::formato(QStringLiteral("No se pudo abrir %@: %@"), {carpeta, motivo}));
            return; // still waiting for a choice; the next save asks again
        }
        // The package may carry another project id than the tab had, so old entries are removed
        // under id and new ones stored under nuevo.
        const QUuid nuevo = leido->proyecto.id;
        // Goes before the insert because the two ids may be equal, and the new procedencia has to
        // survive.
        enDisco.olvidar(id);
        enDisco.procedencias.insert(nuevo, std::move(leido->procedencia));
        // Makes its own copy of the project, so it has to come before the project is moved into
        // the tab.
        recordarTextoDe(nuevo, std::make_shared<const Proyecto>(leido->proyecto));
        cierreRehusado_.remove(id);
        const bool eraElActivo = activoID_ == id;
        if (eraElActivo) {
            // Undo steps, a selection or a stroke of the old version mean nothing here.
            olvidarEdicionesDelRecinto();
            ponerTrazo(std::nullopt);
            ponerCotaEnCurso(std::nullopt);
            ponerSeleccion(Seleccion{});
        }
        tab->proyecto = std::move(leido->proyecto);
        tab->sucio = false;
        // Set once the tab holds the project, so the new id already belongs to an open tab when
        // the change is announced.
        if (eraElActivo && nuevo != id)
            ponerActivoID(nuevo);
        emit abiertosCambio();
        medirPaquete(paquete);
    } else {
        // Any other verb ends here, including the "cerrar" of the Seguir button, whose notice is
        // already closed by now.
        accionDeLaToma(partes);
    }
}

void EstudioFacade::avisarPosicionTerminada(qint64 posicion)
{
    const Proyecto* p = proyecto();
    if (!p)
        return;
    // With no sweep in progress, the last one in the list is used, so the position can still be
    // reported once its sweep is over.
    const Barrido* barrido = Medicion::barridoEnCurso(*p);
    if (!barrido && !p->barridos.empty())
        barrido = &p->barridos.back();
    if (!barrido)
        return;

    // A position can have several takes. The pointers lead into the project, which this function
    // does not change.
    std::vector<const Toma*> tomas;
    for (const Toma& t : barrido->tomas)
        if (t.posicion == posicion)
            tomas.push_back(&t);
    std::vector<int> invalidas;
    qint64 validas = 0;
    for (int b = 0; b < Bandas::cuantas; ++b) {
        // One valid take is enough for the band: rejected in the first and valid in the second
        // counts as valid. A take with a shorter list counts as not valid for the bands it lacks.
        const bool valida = std::any_of(tomas.begin(), tomas.end(), [&](const Toma* t) {
            return size_t(b) < t->valida.size() && t->valida[size_t(b)];
        });
        if (valida)
            ++validas;
        else
            invalidas.push_back(b);
    }

    QString cuerpo = validas == 0   ? Idioma::traducir(QStringLiteral("Ninguna banda válida."))
                     : validas == 1 ? Idioma::traducir(QStringLiteral("Una banda válida."))
                                    : Idioma::formato(QStringLiteral("%lld bandas válidas."), {validas});
    // Every rejected band with its reason, bands of one reason together: naming only the
    // lowest would hide the others.
    std::vector<std::pair<QString, std::vector<int>>> porMotivo;
    for (const int b : invalidas) {
        QString motivo = Idioma::traducir(QStringLiteral("no pasó la revisión"));
        // The first take that gives a reason for the band speaks for it; the general phrase stays
        // when none does.
        for (const Toma* t : tomas) {
            if (size_t(b) < t->motivo.size() && t->motivo[size_t(b)]) {
                motivo = Literal::enMarcas(*t->motivo[size_t(b)]);
                break;
            }
        }
        // Groups keep the order in which their reasons first appear. If bands 0, 1 and 3 share one
        // reason and band 2 has another, the result is {0, 1, 3} and then {2}.
        const auto grupo = std::find_if(porMotivo.begin(), porMotivo.end(), [&](const auto& g) { return g.first == motivo; });
        if (grupo == porMotivo.end())
            porMotivo.push_back({motivo, {b}});
        else
            grupo->second.push_back(b);
    }
    for (const auto& [motivo, bandas] : porMotivo)
        cuerpo += bandas.size() == 1
                      ? Idioma::formato(QStringLiteral(" **%@ se rechazó**: %@."), {Formato::hz(Bandas::centros[size_t(bandas.front())]), motivo})
                      : Idioma::formato(QStringLiteral(" **%@ se rechazaron**: %@."), {Bandas::lista(bandas), motivo});

    // One finished position speaks at a time: the earlier ones' notices would pile up
    // over the window while the run goes on.
    std::erase_if(avisos_, [](const Aviso& a) {
        // These notices are recognised by their repeat action, because their titles carry the
        // position number and avisar would not see them as the same. No signal is needed here:
        // avisar sends it below.
        return std::any_of(a.acciones.begin(), a.acciones.end(),
                           [](const Aviso::Accion& x) { return x.id.startsWith(QLatin1String("repetir:")); });
    });
    Aviso aviso;
    aviso.tono = invalidas.empty() ? Aviso::Tono::bien : Aviso::Tono::cuidado;
    aviso.titulo = Idioma::formato(QStringLiteral("La posición %lld quedó"), {posicion});
    aviso.cuerpo = cuerpo;
    // The id is built in the form that accionDeAviso splits, with the position after the colon.
    aviso.acciones.push_back({Idioma::formato(QStringLiteral("Repetir la %lld"), {posicion}), false,
                              QStringLiteral("repetir:") + QString::number(posicion)});
    // With positions left, the main button merely dismisses the notice; after the last one it
    // offers to finish.
    if (Medicion::siguientePosicion(*p))
        aviso.acciones.push_back({Idioma::traducir(QStringLiteral("Seguir")), true, QStringLiteral("cerrar")});
    else
        aviso.acciones.push_back({Idioma::traducir(QStringLiteral("Terminar")), true, QStringLiteral("terminar")});
    // Goes by itself just when every band is valid. With a rejected band it stays, so the reasons
    // can be read.
    avisar(aviso, invalidas.empty());
}

void EstudioFacade::avisarDesconexion()
{
    const QString nombre = Ajustes::compartidos().d().entradaNombre.value_or(Idioma::traducir(QStringLiteral("El micrófono")));
    QString cuerpo = Idioma::formato(
        QStringLiteral("%@ dejó de responder a mitad del barrido. La medición está en pausa y **no se perdió ninguna toma**"),
        {Literal::enMarcas(nombre)});
    const Proyecto* p = proyecto();
    const Barrido* enCurso = p ? Medicion::barridoEnCurso(*p) : nullptr;
    // Zero when there is no project or no sweep in progress; the text then leaves the count out
    // and ends with a full stop.
    const qint64 van = enCurso ? qint64(enCurso->tomas.size()) : 0;
    cuerpo += van > 0 ? Idioma::formato(QStringLiteral(" (van %lld)."), {van}) : QStringLiteral(".");
    Aviso aviso;
    aviso.tono = Aviso::Tono::mal;
    aviso.titulo = QStringLiteral("Se desconectó el micrófono");
    aviso.cuerpo = cuerpo;
    aviso.acciones = {{QStringLiteral("Reintentar"), true, QStringLiteral("reintentar")}};
    // Stays on screen, since the measurement waits for an answer.
    avisar(aviso, false);
}
