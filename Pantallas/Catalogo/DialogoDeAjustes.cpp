/*
 * `clave` and `crear` walk the same ladder of conditions over the facade, one naming the dialog
 * and the other building it. Their order must stay identical, or the key would stand for a dialog
 * other than the one built.
 */
#include "Pantallas/Catalogo/DialogoDeAjustes.h"

#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Catalogo/EditorDeMaterial.h"
#include "Pantallas/Catalogo/FichaDeProveedor.h"
#include "Pantallas/Catalogo/ModalCatalogoDeAjustes.h"
#include "Pantallas/Catalogo/ResumenDeImportacion.h"

namespace DialogoDeAjustes {

QString clave(const AjustesFacade& facade)
{
    // A price list waiting for the person's word comes before anything else open; a list
    // read after it replaces it.
    if (const auto& i = facade.importacion())
        return QStringLiteral("importacion ") + QString::number(i->numero);
    if (const auto m = facade.materialAbierto())
        return QStringLiteral("material ") + m->id;
    if (const auto p = facade.proveedorAbierto())
        return QStringLiteral("proveedor ") + p->id.toString(QUuid::WithoutBraces);
    // Last on the ladder: a material or supplier opened over the catalogue hides it, and closing
    // that brings the list back while the facade still asks for it.
    if (facade.mostrandoCatalogo())
        return QStringLiteral("catalogo");
    return {};
}

QWidget* crear(AjustesFacade& facade, QWidget* padre)
{
    if (const auto& i = facade.importacion())
        return new ResumenDeImportacion(facade, *i, padre);
    if (const auto m = facade.materialAbierto())
        return new EditorDeMaterial(facade, *m, padre);
    if (const auto p = facade.proveedorAbierto())
        return new FichaDeProveedor(facade, *p, padre);
    if (facade.mostrandoCatalogo())
        return new ModalCatalogoDeAjustes(facade, padre);
    // Matches the empty key of `clave`, so callers must expect null.
    return nullptr;
}

} // namespace DialogoDeAjustes
