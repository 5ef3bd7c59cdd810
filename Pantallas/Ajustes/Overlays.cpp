// The catalogue overlays of the settings window: the catalogue screens' settings dialogs.

#include "Pantallas/Ajustes/Paginas.h"

#include "Pantallas/Catalogo/DialogoDeAjustes.h"

QString claveDeOverlayDeAjustes(const AjustesFacade& modelo)
{
    return DialogoDeAjustes::clave(modelo);
}

QWidget* crearOverlayDeAjustes(const QString&, AjustesFacade& modelo)
{
    return DialogoDeAjustes::crear(modelo, nullptr);
}
