#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void pendientes(Corrida&)
{
}

} // namespace Recorridos
