// The report handed to the client: its page list, the export to a chosen file, a copy in
// the package's "salidas" folder and the delivery record of insulation reports.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include "Dominio/Comun/DestinoDeEscritura.h"
#include "Dominio/Comun/EscrituraAtomica.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <exception>
#include <stdexcept>

namespace {

// Writes the bytes whole or leaves any earlier file untouched; the reason on failure.
std::optional<QString> escribir(const DestinoDeEscritura& destino, const QByteArray& datos)
{
    // A short write (a full disk) fails too, with the system's reason.
    if (QString motivo = escribirAtomico(destino, datos); !motivo.isEmpty())
        return motivo;
    // No value means success: escribirAtomico reports failure by returning a non-empty reason.
    return std::nullopt;
}

// For a path picked by the person. The copy inside the project does not go through here; it builds
// its destination with dentroDe, which can refuse.
std::optional<QString> escribir(const QString& ruta, const QByteArray& datos)
{
    return escribir(DestinoDeEscritura::elegido(ruta), datos);
}

} // namespace

// Sets the function that draws the whole report in one blocking call. guardarInforme uses it only
// when no preparer has been set.
void EstudioFacade::ponerRenderizador(Renderizador renderizador)
{
    renderizador_ = std::move(renderizador);
}

// Sets the two-stage way of drawing, which takes precedence over the renderer: the preparer runs
// at once in the caller's thread, and the function it returns draws later in a background thread.
void EstudioFacade::ponerPreparador(Preparador preparador)
{
    preparador_ = std::move(preparador);
}

// Sets what is called with the path of the exported report, as the last step of a successful
// export.
void EstudioFacade::ponerAlAbrirInforme(std::function<void(const QString&)> accion)
{
    alAbrirInforme_ = std::move(accion);
}

// Lists the pages of the report in printing order. Insulation and impact jobs have a fixed list
// that ignores the sections chosen in the settings; only the quotation page depends on there being
// one. Conditioning jobs, or no project at all, follow the settings.
QStringList EstudioFacade::paginasDelInforme() const
{
    const Proyecto* p = proyecto();
    const QStringList& secciones = Ajustes::compartidos().d().seccionesDelInforme;
    QStringList paginas;
    if (p && p->trabajo != Trabajo::acondicionamiento) {
        paginas << QStringLiteral("Portada") << QStringLiteral("Resultado") << QStringLiteral("Curva");
        if (cotizacion())
            paginas << QStringLiteral("Cotización");
        paginas << QStringLiteral("Anexo Pro");
        return paginas;
    }
    // The order comes from this list and the settings only decide presence: sections stored as
    // Plano, Portada still print Portada first.
    for (const char* nombre : {"Portada", "Resumen", "Plano", "Mediciones", "Propuesta", "Cotización"}) {
        const QString pagina = QString::fromUtf8(nombre);
        if (secciones.contains(pagina))
            paginas << pagina;
    }
    const QString anexo = QStringLiteral("Anexo ISO");
    // While the export dialog is open its own option decides about the annex; otherwise the
    // settings do.
    if (mostrandoExportar_ ? opcionesDelInforme_.anexo : secciones.contains(anexo))
        paginas << anexo;
    return paginas;
}

// Suggested file name: the project's name followed by the folio of the quotation shown, or by the
// word informe when there is none. The folio of an unsaved quotation is used without consuming it.
QString EstudioFacade::nombreDelInforme() const
{
    const Proyecto* p = proyecto();
    const std::optional<Cotizacion> c = cotizacion();
    const QString nombre = p ? Idioma::traducir(p->nombre) : QString();
    return nombre + QStringLiteral(" · ") + (c ? c->folio : QStringLiteral("informe")) + QStringLiteral(".pdf");
}

// Exports the report to the chosen path. With a preparer, the pages are drawn in a background
// thread and the file is written back in the interface; without one, everything happens in the
// interface thread. A second call while an export is running is ignored, and every way out after
// the flag is set must lower it again.
void EstudioFacade::guardarInforme(const QString& ruta)
{
    const Abierto* actual = activo();
    if (!actual || generandoPDF_ || ruta.isEmpty())
        return;
    // The report prints the quotation shown; it is stored only once the file is written,
    // so a failed export consumes no folio.
    Proyecto copia = actual->proyecto;
    if (const std::optional<Cotizacion> c = cotizacion())
        copia.cotizacion = *c;
    ponerGenerandoPDF(true);
    if (!preparador_) {
        // escribirInforme blocks this thread while it draws. The short delay returns to the event
        // loop first, so the busy state can be painted. With this as context, the timer does not
        // fire if the facade is destroyed.
        QTimer::singleShot(std::chrono::milliseconds(60), this, [this, copia, ruta] {
            escribirInforme(copia, ruta);
            ponerGenerandoPDF(false);
        });
        return;
    }

    // Everything the pages read is taken now, at the confirmation: closing the dialog
    // or changing its options while the pages are drawn leaves this export as it was.
    const QString prefijo = Idioma::traducir(QStringLiteral("No se pudo guardar el PDF: "));
    DibujoDelInforme dibujo;
    try {
        dibujo = preparador_(copia);
    } catch (const std::exception& e) {
        // A failure while preparing ends the export here, before any thread is started, so the
        // busy flag has to be lowered by hand.
        ponerUltimoError(prefijo + QString::fromUtf8(e.what()));
        ponerGenerandoPDF(false);
        return;
    }
    asignar(avanceDelPDF_, std::pair(0, 0), &EstudioFacade::avanceDelPDFCambio);
    QPointer<EstudioFacade> yo(this);
    Medicion::hilosDeFondo().start([yo, dibujo = std::move(dibujo), copia, ruta, prefijo] {
        // Queues work for the application object's thread. The worker itself does not use the
        // facade; it only passes the QPointer along, and the queued functions check it.
        const auto enLaInterfaz = [](auto&& hacer) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<decltype(hacer)>(hacer),
                                      Qt::QueuedConnection);
        };
        QByteArray datos;
        QString fallo;
        try {
            datos = dibujo ? dibujo([&](int hechas, int total) {
                enLaInterfaz([yo, hechas, total] {
                    // Progress that arrives once the export has ended is discarded, so it cannot
                    // bring the counter back after its reset.
                    if (yo && yo->generandoPDF_)
                        yo->asignar(yo->avanceDelPDF_, std::pair(hechas, total), &EstudioFacade::avanceDelPDFCambio);
                });
            })
                           : QByteArray();
            if (datos.isEmpty())
                fallo = Idioma::traducir(QStringLiteral("el informe salió vacío."));
        } catch (const std::exception& e) {
            fallo = QString::fromUtf8(e.what());
        }
        enLaInterfaz([yo, copia, ruta, datos, fallo, prefijo] {
            if (!yo)
                return;
            if (fallo.isEmpty()) {
                // Only a file written whole leads to terminarInforme, where the folio is consumed
                // and the delivery recorded.
                if (const std::optional<QString> motivo = escribir(ruta, datos))
                    yo->ponerUltimoError(prefijo + *motivo);
                else
                    yo->terminarInforme(copia, ruta, datos);
            } else {
                yo->ponerUltimoError(prefijo + fallo);
            }
            // Reached after success and failure alike, so the counter and the busy flag are ready
            // for the next export.
            yo->asignar(yo->avanceDelPDF_, std::pair(0, 0), &EstudioFacade::avanceDelPDFCambio);
            yo->ponerGenerandoPDF(false);
        });
    });
}

// Draws, writes and finishes the export in the calling thread. Each failure sets the last error
// and returns before terminarInforme, which leaves the project and the folio counter as they were.
void EstudioFacade::escribirInforme(const Proyecto& proyecto, const QString& ruta)
{
    const QString prefijo = Idioma::traducir(QStringLiteral("No se pudo guardar el PDF: "));
    QByteArray datos;
    try {
        // Thrown so that a missing renderer is reported through the same catch as a drawing that
        // fails.
        if (!renderizador_)
            throw std::runtime_error("no hay con qué dibujar el informe");
        datos = renderizador_(proyecto);
    } catch (const std::exception& e) {
        ponerUltimoError(prefijo + QString::fromUtf8(e.what()));
        return;
    }
    if (datos.isEmpty()) {
        ponerUltimoError(prefijo + Idioma::traducir(QStringLiteral("el informe salió vacío.")));
        return;
    }
    if (const std::optional<QString> motivo = escribir(ruta, datos)) {
        ponerUltimoError(prefijo + *motivo);
        return;
    }

    terminarInforme(proyecto, ruta, datos);
}

// Finishes an export whose file is already written: stores the printed quotation, copies the PDF
// into the package and records the delivery. If the project's tab was closed meanwhile, those
// steps are skipped, but the dialog is still closed and the report handed on.
void EstudioFacade::terminarInforme(const Proyecto& proyecto, const QString& ruta, const QByteArray& datos)
{
    // Everything below belongs to the exported project, whichever tab is active now.
    const Abierto* exportado = tabDe(proyecto.id);
    if (exportado) {
        Abierto tab = *exportado;
        bool cambia = false;
        const auto& guardada = tab.proyecto.cotizacion;
        // True when the printed quotation has no stored counterpart for its version. One stored
        // while the pages were being drawn is kept, not overwritten with the printed copy. It must
        // be worked out before the assignment below, which changes what guardada refers to.
        const bool cotizacionNueva = proyecto.cotizacion && (!guardada || guardada->version != proyecto.cotizacion->version);
        if (cotizacionNueva) {
            tab.proyecto.cotizacion = proyecto.cotizacion;
            Ajustes& ajustes = Ajustes::compartidos();
            // Consumes the folio as cambiarCotizacion does: printing folio 007 moves the counter
            // to 8, and exporting again finds the quotation stored and leaves it at 8.
            ajustes.asignar(&Ajustes::Datos::siguienteFolio, ajustes.d().siguienteFolio + 1);
            cambia = true;
        }
        const QString nombre = QFileInfo(ruta).fileName();
        if (tab.archivo) {
            // A package from elsewhere may hold links: the copy never goes through one.
            const DestinoDeEscritura copia = DestinoDeEscritura::dentroDe(*tab.archivo, QStringLiteral("salidas/") + nombre);
            // A refused destination and a failed write are treated alike. Both end in a notice
            // only, because the file the person asked for already exists.
            const std::optional<QString> motivo = copia.rehusado() ? std::optional(copia.motivo()) : escribir(copia, datos);
            if (motivo) {
                Aviso aviso;
                aviso.tono = Aviso::Tono::cuidado;
                aviso.titulo = Idioma::traducir(QStringLiteral("El PDF no se copió al proyecto"));
                aviso.cuerpo = Idioma::formato(QStringLiteral("Quedó en %@, pero no en «salidas»: %@"), {Literal::enMarcas(ruta), Literal::enMarcas(*motivo)});
                avisar(aviso, false);
            }
        }
        // Jobs other than conditioning keep a delivery time and a history entry, so each export of
        // theirs changes the project.
        if (proyecto.trabajo != Trabajo::acondicionamiento) {
            tab.proyecto.informeEntregado = Json::ahora();
            EventoDelHistorial e;
            e.tipo = EventoDelHistorial::Tipo::cambio;
            e.titulo = Idioma::traducir(QStringLiteral("Informe entregado"));
            e.detalle = nombre;
            tab.proyecto.historial.push_back(e);
            cambia = true;
        }
        // Exporting a conditioning job whose quotation was already stored changes nothing in the
        // project, so it is neither marked as unsaved nor scheduled for saving.
        if (cambia) {
            tab.sucio = true;
            ponerActivo(tab);
            programarGuardado();
        }
    }
    ponerMostrandoExportar(false);
    if (alAbrirInforme_)
        alAbrirInforme_(ruta);
}
