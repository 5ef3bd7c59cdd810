#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void etapas(Corrida&)
{
}

} // namespace Recorridos
