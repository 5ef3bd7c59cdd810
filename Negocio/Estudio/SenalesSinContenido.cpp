#include "Negocio/Estudio/SenalesSinContenido.h"

#include "Negocio/Estudio/EstudioFacade.h"

namespace Estudio {

const std::vector<QMetaMethod>& senalesSinContenido()
{
    static const std::vector<QMetaMethod> senales{
        QMetaMethod::fromSignal(&EstudioFacade::cursorCambio),
        QMetaMethod::fromSignal(&EstudioFacade::ultimoCursorCambio),
        QMetaMethod::fromSignal(&EstudioFacade::desplazamientoDelPlanoCambio),
        QMetaMethod::fromSignal(&EstudioFacade::zoomDelPlanoCambio),
        QMetaMethod::fromSignal(&EstudioFacade::tarjetaDeObjetoAcopladaCambio),
        QMetaMethod::fromSignal(&EstudioFacade::guardadoPendienteCambio),
        QMetaMethod::fromSignal(&EstudioFacade::pesoDelArchivoCambio),
        QMetaMethod::fromSignal(&EstudioFacade::avanceDelPDFCambio),
        // The search palette's query, scope and choice: the palette follows them itself,
        // and a key typed there rebuilds nothing behind it.
        QMetaMethod::fromSignal(&EstudioFacade::busquedaCambio),
        // The take window paints the sweep's live curve itself.
        QMetaMethod::fromSignal(&EstudioFacade::curvaEnVivoCambio)};
    return senales;
}

} // namespace Estudio
