#include "SistemaDeDiseno/Componentes/BotonQueEspera.h"

bool BotonQueEspera::focusNextPrevChild(bool siguiente)
{
    // Qt asks this of the widget it is turning off while it holds the focus; a key's Tab
    // never reaches a widget that is off.
    if (!isEnabled() && window()->focusWidget() == this && isVisibleTo(window()))
        return true;
    return Boton::focusNextPrevChild(siguiente);
}
