#include "Herramientas/Recorridos/Lista.h"

namespace Recorridos {

void catalogo(Corrida&)
{
}

} // namespace Recorridos
