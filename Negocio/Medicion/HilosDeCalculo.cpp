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

QThreadPool& hiloDeGuardado()
{
    static QThreadPool hilo;
    [[maybe_unused]] static const bool uno = (hilo.setMaxThreadCount(1), true);
    return hilo;
}

} // namespace Medicion
