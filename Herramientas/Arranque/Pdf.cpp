// "--pdf": the active project's report, annex included, written where the command line says.

#include "Herramientas/Arranque/Arranque.h"

#include "Dominio/Comun/EscrituraAtomica.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/Informe.h"
#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QDir>

namespace Arranque {

namespace {

// The report with its annex whatever sections the settings list.
QByteArray informeConAnexo(const EstudioFacade& estudio, const Proyecto& proyecto)
{
    const auto entrada = std::make_shared<const EntradaDelInforme>(Informe::entradaDe(estudio, proyecto));
    Informe::Opciones opciones = Informe::opcionesDe(estudio);
    opciones.anexo = true;
    const QStringList nombres = Informe::paginasDelInforme(proyecto.trabajo, entrada->ajustes.seccionesDelInforme,
                                                           entrada->cotizacion.has_value(), true);
    const QString papel = Informe::papelDe(estudio);
    return Informe::renderizar(Informe::paginas(entrada, nombres, opciones, papel), papel);
}

} // namespace

ResultadoDelPdf escribirPdf(const EstudioFacade& estudio, const QString& ruta)
{
    const auto fallo = [](const QString& motivo) { return ResultadoDelPdf{false, QStringLiteral("pdf falló: ") + motivo}; };
    const Proyecto* proyecto = estudio.proyecto();
    if (!proyecto)
        return fallo(QStringLiteral("no hay un proyecto abierto"));
    QByteArray datos;
    try {
        datos = informeConAnexo(estudio, *proyecto);
    } catch (const Informe::ErrorDeRenderizado& e) {
        return fallo(e.motivo);
    } catch (const std::exception& e) {
        return fallo(QString::fromUtf8(e.what()));
    }
    if (datos.isEmpty())
        return fallo(QStringLiteral("el informe salió vacío"));
    // Never in place of a device, a pipe or a folder: a run may be handed any path.
    if (const QString motivo = escribirAtomico(QDir::current().absoluteFilePath(ruta), datos); !motivo.isEmpty())
        return fallo(QStringLiteral("no se pudo escribir %1 (%2)").arg(ruta, motivo));
    return ResultadoDelPdf{true, QStringLiteral("pdf → ") + ruta};
}

} // namespace Arranque
