// The catalogue overlays of the settings window. Their screens plug in here.

#include "Pantallas/Ajustes/Paginas.h"

QWidget* crearOverlayDeAjustes(const QString&, AjustesFacade&)
{
    return nullptr;
}
