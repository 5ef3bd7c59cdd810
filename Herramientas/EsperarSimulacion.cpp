#include "Herramientas/EsperarSimulacion.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

namespace Herramientas {

void esperarSimulacion()
{
    // The simulation runs on the background pool; a file read it set off may be on Qt's.
    Medicion::hilosDeFondo().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void medirMuestra(EstudioFacade& estudio)
{
    estudio.simularMediciones();
    esperarSimulacion();
}

} // namespace Herramientas
