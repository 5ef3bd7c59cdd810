// The catalogue overlays of the settings window. Their screens plug in here.

#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Catalogo/DialogoDeAjustes.h"

QWidget* crearOverlayDeAjustes(const QString&, AjustesFacade& facade)
{
    // The dialog follows the settings model (editor, else supplier card, else catalogue).
    return DialogoDeAjustes::crear(facade, nullptr);
}
