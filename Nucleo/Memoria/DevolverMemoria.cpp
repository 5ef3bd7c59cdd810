/*
 * Hands free heap pages back to the system under glibc; elsewhere both calls release nothing.
 */
#include "Nucleo/Memoria/DevolverMemoria.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memoria {

void devolverAhora()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void devolverAlSistema()
{
    QThreadPool::globalInstance()->start([] { devolverAhora(); });
}

} // namespace Memoria
