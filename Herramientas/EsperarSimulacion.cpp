#include "Herramientas/EsperarSimulacion.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

namespace Herramientas {

void esperarSimulacion()
{
    Medicion::hilosDeFondo().waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void medirMuestra(EstudioFacade& estudio)
{
    estudio.simularMediciones();
    esperarSimulacion();
}

} // namespace Herramientas
