/*
 * Connects the study model to the report pages: it collects the project's data, options, page
 * names and paper from the model or the settings, and passes them to the renderer. Two routes lead
 * there: renderizadorDe reads the model at the moment it draws, while preparadorDe reads it first
 * and returns a drawing that works on its own copies. conectar installs both in the model,
 * together with the sheet counter and the action that opens a finished report.
 */
#include "Pantallas/Informe/DelEstudio.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include <stdexcept>

namespace Informe {

EntradaDelInforme entradaDe(const EstudioFacade& estudio, const Proyecto& proyecto)
{
    EntradaDelInforme::Eleccion eleccion;
    const Proyecto* activo = estudio.proyecto();
    // The model's choices belong to its active project. For another one `eleccion` stays empty,
    // and EntradaDelInforme::desde picks the sweep and the version from the project itself.
    if (activo && activo->id == proyecto.id) {
        eleccion.barrido = estudio.barridoAbierto();
        eleccion.versionACotizar = estudio.versionACotizar();
    }
    return EntradaDelInforme::desde(proyecto, Ajustes::compartidos().d(), eleccion);
}

Opciones opcionesDe(const EstudioFacade& estudio)
{
    // While the export dialog is closed its choices do not count, and the settings decide.
    if (!estudio.mostrandoExportar())
        return Opciones::de(Ajustes::compartidos().d());
    const EstudioFacade::OpcionesDelInforme& o = estudio.opcionesDelInforme();
    Opciones opciones;
    opciones.paraQuien = o.paraQuien;
    opciones.anexo = o.anexo;
    opciones.firma = o.firma;
    return opciones;
}

QString papelDe(const EstudioFacade& estudio)
{
    return estudio.mostrandoExportar() ? estudio.opcionesDelInforme().papel : Ajustes::compartidos().d().papel;
}

QByteArray pdf(const EstudioFacade& estudio, const Proyecto& proyecto)
{
    const auto entrada = std::make_shared<const EntradaDelInforme>(entradaDe(estudio, proyecto));
    const Opciones opciones = opcionesDe(estudio);
    // The user may have switched tabs since the export began: the pages follow its project.
    const Proyecto* activo = estudio.proyecto();
    const QStringList nombres = activo && activo->id == proyecto.id
        ? estudio.paginasDelInforme()
        : paginasDelInforme(proyecto.trabajo, entrada->ajustes.seccionesDelInforme, entrada->cotizacion.has_value(),
                            opciones.anexo);
    const QString papel = papelDe(estudio);
    return renderizar(paginas(entrada, nombres, opciones, papel), papel);
}

EstudioFacade::Renderizador renderizadorDe(EstudioFacade& estudio)
{
    // The returned function may outlive the model; the guarded pointer then reads as null and the
    // result is an empty array.
    QPointer<EstudioFacade> yo(&estudio);
    return [yo](const Proyecto& proyecto) {
        if (!yo)
            return QByteArray();
        try {
            return pdf(*yo, proyecto);
        } catch (const ErrorDeRenderizado& e) {
            // Callers get a standard exception carrying the reason, so they need not know the
            // pages' own error type.
            throw std::runtime_error(e.motivo.toStdString());
        }
    };
}

EstudioFacade::Preparador preparadorDe(EstudioFacade& estudio)
{
    QPointer<EstudioFacade> yo(&estudio);
    return [yo](const Proyecto& proyecto) -> EstudioFacade::DibujoDelInforme {
        if (!yo)
            return {};
        // All reading of the model happens in this outer function, so it must run where the model
        // may be read.
        const auto entrada = std::make_shared<const EntradaDelInforme>(entradaDe(*yo, proyecto));
        const Opciones opciones = opcionesDe(*yo);
        const Proyecto* activo = yo->proyecto();
        const QStringList nombres = activo && activo->id == proyecto.id
            ? yo->paginasDelInforme()
            : paginasDelInforme(proyecto.trabajo, entrada->ajustes.seccionesDelInforme,
                                entrada->cotizacion.has_value(), opciones.anexo);
        const QString papel = papelDe(*yo);
        // Everything is captured by value, the input through a shared pointer to const, so later
        // changes in the model do not reach this drawing and `yo` is not needed here.
        return [entrada, nombres, opciones, papel](const EstudioFacade::Avance& avance) {
            try {
                return renderizar(paginas(entrada, nombres, opciones, papel), papel, avance);
            } catch (const ErrorDeRenderizado& e) {
                throw std::runtime_error(e.motivo.toStdString());
            }
        };
    };
}

void conectar(EstudioFacade& estudio)
{
    estudio.ponerRenderizador(renderizadorDe(estudio));
    // Lays out the report with the current options and paper and counts the resulting sheets,
    // which can outnumber the page names because a page may continue on several.
    Cifras::ponerContadorDeHojas(estudio, [](const EstudioFacade& e, const Proyecto& proyecto) {
        const auto entrada = std::make_shared<const EntradaDelInforme>(entradaDe(e, proyecto));
        return qint64(hojas(entrada, e.paginasDelInforme(), opcionesDe(e), papelDe(e)).size());
    });
    estudio.ponerPreparador(preparadorDe(estudio));
    estudio.ponerAlAbrirInforme([](const QString& ruta) { QDesktopServices::openUrl(QUrl::fromLocalFile(ruta)); });
}

} // namespace Informe
