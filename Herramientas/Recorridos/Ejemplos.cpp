#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void ejemplos(Corrida&)
{
}

} // namespace Recorridos
