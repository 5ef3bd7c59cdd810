#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QThreadPool>

namespace Medicion {

QThreadPool& hilosDeCalculo()
{
    // Made on first use; at exit it waits for the jobs under way, as the global pool does.
    static QThreadPool hilos;
    return hilos;
}

} // namespace Medicion
