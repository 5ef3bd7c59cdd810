#include "Pantallas/Catalogo/DialogoDeAjustes.h"

#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Catalogo/EditorDeMaterial.h"
#include "Pantallas/Catalogo/FichaDeProveedor.h"
#include "Pantallas/Catalogo/ModalCatalogoDeAjustes.h"

namespace DialogoDeAjustes {

QString clave(const AjustesFacade& facade)
{
    if (const auto m = facade.materialAbierto())
        return QStringLiteral("material ") + m->id;
    if (const auto p = facade.proveedorAbierto())
        return QStringLiteral("proveedor ") + p->id.toString(QUuid::WithoutBraces);
    if (facade.mostrandoCatalogo())
        return QStringLiteral("catalogo");
    return {};
}

QWidget* crear(AjustesFacade& facade, QWidget* padre)
{
    if (const auto m = facade.materialAbierto())
        return new EditorDeMaterial(facade, *m, padre);
    if (const auto p = facade.proveedorAbierto())
        return new FichaDeProveedor(facade, *p, padre);
    if (facade.mostrandoCatalogo())
        return new ModalCatalogoDeAjustes(facade, padre);
    return nullptr;
}

} // namespace DialogoDeAjustes
