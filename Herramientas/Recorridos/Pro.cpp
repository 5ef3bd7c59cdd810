#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void pro(Corrida&, Trabajo)
{
}

} // namespace Recorridos
