#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void relaciones(Corrida&)
{
}

} // namespace Recorridos
