// The window's dialogs: which one is on top, and closing it.

#include "Negocio/Estudio/EstudioFacade.h"

// Reduces the separate members that hold each dialog's state to a single dialog on top, and closes
// that one through its own setter. modalEncima sets the priority, and cerrarModalAbierto relies on
// it, so both must know every Modal value, as must the text mapping here. The face dialog hangs on
// a stored id that is looked up again each time, and olvidarCaraPerdida drops the id once it no
// longer resolves.
QString EstudioFacade::valor(Modal modal)
{
    switch (modal) {
    case Modal::buscar: return QStringLiteral("buscar");
    case Modal::forma: return QStringLiteral("forma");
    case Modal::borrar: return QStringLiteral("borrar");
    case Modal::version: return QStringLiteral("version");
    case Modal::borrarVersion: return QStringLiteral("borrarVersion");
    case Modal::cara: return QStringLiteral("cara");
    case Modal::guia: return QStringLiteral("guia");
    case Modal::ruido: return QStringLiteral("ruido");
    case Modal::catalogo: return QStringLiteral("catalogo");
    case Modal::exportar: return QStringLiteral("exportar");
    case Modal::verificacion: return QStringLiteral("verificacion");
    case Modal::datos: return QStringLiteral("datos");
    }
    return {};
}

std::optional<Cara> EstudioFacade::caraDelCatalogo() const
{
    const Proyecto* p = proyecto();
    // recinto() is reached only with a project that holds at least one room.
    if (!caraEnCatalogo_ || !p || p->recintos.empty())
        return std::nullopt;
    for (const Cara& cara : p->recinto().caras)
        if (cara.id == *caraEnCatalogo_)
            return cara;
    return std::nullopt;
}

// The order of the tests is the stacking order: with search and the catalogue both open, search is
// returned.
std::optional<EstudioFacade::Modal> EstudioFacade::modalEncima() const
{
    if (mostrandoBuscar_) return Modal::buscar;
    if (pidiendoNuevaForma_) return Modal::forma;
    if (pidiendoBorrarRecinto_) return Modal::borrar;
    if (pidiendoOtraVersion_) return Modal::version;
    if (pidiendoBorrarVersion_) return Modal::borrarVersion;
    // Tests the face found, not the stored id, so an id whose face is gone does not hide the
    // dialogs below it.
    if (caraDelCatalogo()) return Modal::cara;
    if (mostrandoGuia_) return Modal::guia;
    // Only the ruidoNoDa case of the take screen counts as a dialog; its other cases fall through
    // to the next tests.
    if (pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::ruidoNoDa) return Modal::ruido;
    if (mostrandoCatalogo_) return Modal::catalogo;
    if (mostrandoExportar_) return Modal::exportar;
    if (mostrandoVerificacion_) return Modal::verificacion;
    if (mostrandoDatos_) return Modal::datos;
    return std::nullopt;
}

// Closes at most one dialog per call and returns false when there was none, so a caller can tell
// whether the request was used up.
bool EstudioFacade::cerrarModalAbierto()
{
    const auto encima = modalEncima();
    if (!encima)
        return false;
    switch (*encima) {
    case Modal::buscar: ponerMostrandoBuscar(false); break;
    case Modal::forma: ponerPidiendoNuevaForma(false); break;
    case Modal::borrar: ponerPidiendoBorrarRecinto(false); break;
    case Modal::version: ponerPidiendoOtraVersion(false); break;
    case Modal::borrarVersion: ponerPidiendoBorrarVersion(std::nullopt); break;
    case Modal::cara: ponerCaraEnCatalogo(std::nullopt); break;
    case Modal::guia: ponerMostrandoGuia(false); break;
    case Modal::ruido: ponerPantallaDeToma(std::nullopt); break;
    case Modal::catalogo: ponerMostrandoCatalogo(false); break;
    case Modal::exportar: ponerMostrandoExportar(false); break;
    case Modal::verificacion: ponerMostrandoVerificacion(false); break;
    case Modal::datos: ponerMostrandoDatos(false); break;
    }
    return true;
}

void EstudioFacade::olvidarCaraPerdida()
{
    // Left in place, a lost id would bring the dialog back as soon as the active room held that
    // face again.
    if (caraEnCatalogo_ && !caraDelCatalogo())
        ponerCaraEnCatalogo(std::nullopt);
}
