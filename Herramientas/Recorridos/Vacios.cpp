#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void vacios(Corrida&)
{
}

} // namespace Recorridos
