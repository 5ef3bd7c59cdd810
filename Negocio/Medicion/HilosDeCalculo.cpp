#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QThreadPool>

namespace Medicion {

// Made on first use; at exit each waits for the jobs under way, as the global pool does.
QThreadPool& hilosDeCalculo()
{
    static QThreadPool hilos;
    return hilos;
}

QThreadPool& hilosDeFondo()
{
    static QThreadPool hilos;
    return hilos;
}

} // namespace Medicion
